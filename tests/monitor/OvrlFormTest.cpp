#include "editors/frmLogf.h"
#include "monitor/frmOvrl.h"
#include "monitor/MonrRpt.h"
#include "monitor/MonrUtil.h"
#include "platform/PrntSink.h"
#include "tests/monitor/MonrTestEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {
frmOvrl *OvrlOpen()
{
    return qobject_cast<frmOvrl *>(FormOpen(FormName::frmOvrl));
}

QLineEdit *Txt(QWidget *w, const char *pKey, int i)
{
    return Ctl<QLineEdit>(w, QStringLiteral("txt%1(%2)").arg(QLatin1String(pKey)).arg(i));
}

bool Shown(QWidget *w, const QString &sName)
{
    QWidget *p = Ctl<QWidget>(w, sName);
    return p && p->isVisibleTo(w);
}

class OvrlForm : public MonrTest {
protected:
    void SetUp() override
    {
        MonrTest::SetUp();
        MainOpen();
    }
};

// The colours of a tag box: background and text.
std::pair<QColor, QColor> Look(QWidget *p)
{
    return {p->palette().color(QPalette::Base), p->palette().color(QPalette::Text)};
}
} // namespace

TEST_F(OvrlForm, SelectorShowsTwoColumnsWithinTheMeterCount)
{
    PjctOf(1771, 11, 0x207);
    {
        frmOvrl *w = OvrlOpen();
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(Shown(w, "pnlMetr"));
        EXPECT_TRUE(Shown(w, "pnlPvbl(1)"));
        EXPECT_FALSE(Shown(w, "pnlPvbl(2)"));
        EXPECT_EQ(Ctl<QLabel>(w, "lblMtag")->text(), "Meter Tag");
        w->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    PjctOf(1756, 164, 0x207);
    frmOvrl *w = OvrlOpen();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Shown(w, "pnlMetr"));
    EXPECT_EQ(Ctl<QLabel>(w, "lblMtag")->text(), "Meter Tag & Active Strm");
    Entr(w, "txtMetr", "15");
    EXPECT_EQ(w->LeftMetr(), 15);
    for (int i = 1; i <= 16; ++i)
        EXPECT_EQ(Shown(w, QStringLiteral("pnlPvbl(%1)").arg(i)), i >= 15) << i;
    // Up at the last pair, by the arrow key and by the spin button, changes nothing.
    QTest::keyClick(Ctl<QLineEdit>(w, "txtMetr"), Qt::Key_Up);
    Ctl<QScrollBar>(w, "spnMetr")->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->LeftMetr(), 15);
    QTest::keyClick(Ctl<QLineEdit>(w, "txtMetr"), Qt::Key_Down);
    EXPECT_EQ(w->LeftMetr(), 14);
    EXPECT_TRUE(Shown(w, "pnlPvbl(14)"));
    EXPECT_FALSE(Shown(w, "pnlPvbl(16)"));
    MsgBoxRec box;
    Entr(w, "txtMetr", "16");
    EXPECT_EQ(box.Prompts(), QStringList{"Value must lie between 1 and 15."});
    EXPECT_EQ(w->LeftMetr(), 14);
    QTest::keyClick(Ctl<QLineEdit>(w, "txtMetr"), Qt::Key_Escape);
    EXPECT_EQ(Ctl<QLineEdit>(w, "txtMetr")->text(), "14");
}

TEST_F(OvrlForm, ColumnsFollowTheMeterKind)
{
    struct Case {
        int32_t nFirm;
        int16_t nClss, nGrup;
        bool bEnrg, bLiqd, bDifP;
        const char *sTemp, *sPres, *sDifP, *sDens;
    };
    const Case cases[] = {
        {0x207, 0, 0, true, false, true, "°C", "kPag", "kPa", nullptr},
        {0x207, ClssUs, 0, true, false, true, "°F", "psig", "hw", nullptr},
        {0x207, ClssRd, 2, false, true, true, "°C", "kPag", "kPa", "Rd/60"},
        {0x204, ClssLinr, 2, false, true, false, "°C", "kPag", nullptr, "kg/m3"},
        {0x205, ClssLinr, 2, false, true, true, "°C", "kPag", "Hz", "kg/m3"},
        {0x205, ClssLinr | ClssUs | ClssApi, 6, false, true, true, "°F", "psig", "Hz", "°API"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.nFirm << " " << c.nClss << " " << c.nGrup);
        PjctOf(1756, 164, c.nFirm);
        MetrKind(1, c.nClss, c.nGrup, QStringLiteral("FT-1"));
        frmOvrl *w = OvrlOpen();
        ASSERT_NE(w, nullptr);
        for (const char *k : {"AcmE", "RatE"})
            EXPECT_EQ(Shown(w, QStringLiteral("pnl%1(1)").arg(QLatin1String(k))), c.bEnrg) << k;
        for (const char *k : {"AcmS", "RatS", "DFlw", "Watr"})
            EXPECT_EQ(Shown(w, QStringLiteral("pnl%1(1)").arg(QLatin1String(k))), c.bLiqd) << k;
        EXPECT_EQ(Shown(w, "txtDifP(1)"), c.bDifP);
        EXPECT_EQ(Ctl<QLabel>(w, "lblUnTemp(1)")->text(), QString::fromUtf8(c.sTemp));
        EXPECT_EQ(Ctl<QLabel>(w, "lblUnPres(1)")->text(), QString::fromUtf8(c.sPres));
        if (c.sDifP) {
            EXPECT_EQ(Ctl<QLabel>(w, "lblUnDifP(1)")->text(), QString::fromUtf8(c.sDifP));
        }
        if (c.sDens) {
            EXPECT_EQ(Ctl<QLabel>(w, "lblUnDFlw(1)")->text(), QString::fromUtf8(c.sDens));
        }
        EXPECT_EQ(Txt(w, "Mtag", 1)->text(), "FT-1");
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

namespace {
class OvrlLink : public MonrLink {
protected:
    // The 1769 four-meter four-stream type, meters 1 and 3 enabled in the module: meter 1 a liquid
    // group 4 linear frequency meter, meter 2 a gas orifice meter.
    void Four(bool bOnSim = true)
    {
        Start(1769, 44, 0x207);
        MetrKind(1, ClssLinr | ClssIntg, 4, QStringLiteral("Crude in"));
        MetrKind(2, 0, 0, QStringLiteral("Gas out"), false);
        MetrKind(3, 0, 2, QStringLiteral("Spare 3"));
        MetrKind(4, ClssLinr, 1, QStringLiteral("Spare 4"), false);
        if (!bOnSim)
            return;
        for (int m = 1; m <= 4; ++m) {
            SimMonrRec r;
            r.CtrlOpts = (m == 1 || m == 3) ? 0x8000 : 0;
            r.ActvIndx = m - 1;
            r.StrmBits = 0x0F;
            r.Acum[3].Totl = m == 1 ? 3000000000u : uint32_t(100 * m + 3);
            r.Rate = {1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f};
            r.PinpScal = {15.25f, 101.5f, 12.75f, 850.5f, 0.25f};
            r.PulsFreq = 123.5f;
            r.AlrmWord = m == 3 ? 0x0081 : 0;
            SimMonrSet(m_sim, m, r);
        }
    }
    static bool Poll(frmOvrl *w)
    {
        Click(w->Poll()->cmdPoll);
        return Wait([w] { return !w->Poll()->bPolling; });
    }
};
} // namespace

TEST_F(OvrlLink, ReadPollsEveryMeterAutoTheEnabledOnes)
{
    Four();
    frmOvrl *w = OvrlOpen();
    ASSERT_NE(w, nullptr);
    // Before any data: plain tags, Log and Print disabled.
    const auto plain = Look(Txt(w, "Mtag", 1));
    EXPECT_FALSE(Ctl<QPushButton>(w, "cmdLogf")->isEnabled());
    ASSERT_TRUE(Poll(w));
    const QList<MonrReq> a = Reqs();
    QList<MonrReq> aFrst;
    for (const MonrReq &r : a)
        if (r.nQnty == 28)
            aFrst.append(r);
    EXPECT_EQ(aFrst, (QList<MonrReq>{{3, 8000, 28}, {3, 10000, 28}, {3, 12000, 28}, {3, 14000, 28}}));
    EXPECT_EQ(w->PollMask(), 0x5u);
    EXPECT_TRUE(Ctl<QPushButton>(w, "cmdLogf")->isEnabled());
    EXPECT_EQ(Txt(w, "AcmG", 1)->text(), "3000000000");
    EXPECT_EQ(Txt(w, "StmA", 1)->text(), "1");
    EXPECT_EQ(Txt(w, "DifP", 1)->text(), "12.75");
    // Tags: green without an alarm, white on black disabled; meter 3 on red with its alarm.
    EXPECT_NE(Look(Txt(w, "Mtag", 1)), plain);
    EXPECT_EQ(Look(Txt(w, "Mtag", 1)).first, QColor(0, 128, 0));
    EXPECT_EQ(Look(Txt(w, "Mtag", 2)), std::make_pair(QColor(0, 0, 0), QColor(255, 255, 255)));
    Entr(w, "txtMetr", "3");
    EXPECT_EQ(Look(Txt(w, "Mtag", 3)).first, QColor(255, 0, 0));

    // Auto: the first tick reads every meter again, the later ones meters 1 and 3 only.
    m_sim.LogClr();
    Entr(w, "txtPoll", "0.05");
    Click(w->Poll()->optPoll[1]);
    EXPECT_TRUE(w->Poll()->Auto());
    const auto Count = [this](int nStrt) {
        int n = 0;
        for (const ModSimTran &t : m_sim.Log())
            n += t.nQnty == 28 && t.nStrt == nStrt;
        return n;
    };
    // Three rounds of every enabled meter: generous, for a loaded machine.
    ASSERT_TRUE(Wait([&] { return Count(8000) >= 3; }, 60000));
    Click(w->Poll()->optPoll[0]);
    Wait([w] { return !w->Poll()->bPolling; });
    EXPECT_EQ(Count(10000), 1);
    EXPECT_EQ(Count(14000), 1);
    EXPECT_GE(Count(12000), 3);

    // Every meter disabled: the poll empties the mask and ends Auto.
    SimMonrDsbl(m_sim, 1);
    SimMonrDsbl(m_sim, 3);
    Click(w->Poll()->optPoll[1]);
    ASSERT_TRUE(Wait([w] { return !w->Poll()->Auto(); }));
    EXPECT_EQ(w->PollMask(), 0u);
    EXPECT_TRUE(w->Poll()->optPoll[0]->isChecked());
}

TEST_F(OvrlLink, ATickDuringAPollOrAnotherTransactionReturnsAtOnce)
{
    Four();
    frmOvrl *w = OvrlOpen();
    ASSERT_NE(w, nullptr);
    // A tick while this window polls: nothing more is sent, and the tick returns at once: the
    // event loop does not run within it (an event posted before it is still waiting after it).
    // The tick comes while the module holds the answer to a transaction of the poll, however
    // slowly the poll got there; then the answer goes.
    const auto Waited = [] {
        auto pRan = std::make_shared<bool>(false);
        QTimer::singleShot(0, [pRan] { *pRan = true; });
        return pRan;
    };
    m_sim.FaltSet(3, 10846, ModSimFalt::Gate());
    Click(w->Poll()->optPoll[1]);
    bool bTickd = false;
    QTimer tmr;
    tmr.setInterval(5);
    QObject::connect(&tmr, &QTimer::timeout, [&] {
        if (bTickd || !w->Poll()->bPolling || !Ocx()->Busy() || !m_sim.GateHeld())
            return;
        bTickd = true;
        tmr.stop();
        const int n = m_sim.Log().size();
        const auto pRan = Waited();
        w->Poll()->Tick();
        EXPECT_FALSE(*pRan);
        EXPECT_EQ(m_sim.Log().size(), n);
        m_sim.FaltClr();
        m_sim.GateOpen();
    });
    tmr.start();
    Click(w->Poll()->cmdPoll);
    Click(w->Poll()->optPoll[0]);
    ASSERT_TRUE(Wait([w] { return !w->Poll()->bPolling; }));
    tmr.stop();
    EXPECT_TRUE(bTickd);

    // A tick while another window's transaction is in flight: no poll starts, nothing waits.
    m_sim.FaltSet(3, 0, ModSimFalt::Gate());
    MbusTranSet(Ocx(), 3, 0, 2);
    MbusRfsh(nullptr, QString());
    ASSERT_TRUE(Ocx()->Busy());
    Click(w->Poll()->optPoll[1]);
    m_sim.LogClr();
    const auto pRan = Waited();
    w->Poll()->Tick();
    EXPECT_FALSE(*pRan);
    EXPECT_EQ(Ctl<QLabel>(w, "lblMbusStat")->text(), "Please wait for I/O to complete.");
    Click(w->Poll()->optPoll[0]);
    m_sim.GateOpen();
    MbusWait(Ocx());
    EXPECT_TRUE(Reqs(1).size() == 1);
}

// Disconnect Module while an Auto poll waits on meter 2: the poll ends at its next transaction,
// Auto with it, and nothing opens the port again behind the user's back.
TEST_F(OvrlLink, DisconnectEndsThePollAndNothingReconnects)
{
    Four();
    frmOvrl *w = OvrlOpen();
    ASSERT_NE(w, nullptr);
    Entr(w, "txtPoll", "0.05");
    m_sim.FaltSet(3, 10000, ModSimFalt::Gate());
    MsgBoxRec box;
    ModalScript modal;
    qsizetype nAtDscn = -1;
    QTimer tmr;
    tmr.setInterval(5);
    QObject::connect(&tmr, &QTimer::timeout, [&] {
        if (!m_sim.GateHeld())
            return;
        tmr.stop();
        nAtDscn = m_sim.Log().size();
        m_sim.FaltClr();
        m_sim.GateOpen();
        CommDscn();
    });
    tmr.start();
    Click(w->Poll()->optPoll[1]);
    Click(w->Poll()->cmdPoll);
    ASSERT_TRUE(Wait([w] { return !w->Poll()->bPolling; }));
    ASSERT_GE(nAtDscn, 0) << "the poll never reached meter 2";
    EXPECT_EQ(box.Prompts(), QStringList{QStringLiteral("Disconnect link to module.\r\nContinue?")});
    // Ticks that would come now find Manual selected.
    QTest::qWait(200);
    EXPECT_FALSE(w->Poll()->Auto());
    EXPECT_EQ(PortLocl.CnctLvl, CnctLvlNone);
    EXPECT_EQ(Ocx()->Adapter(), MbusCtrl::AdptRlse) << "the port was opened again";
    EXPECT_EQ(Ctl<QLabel>(w, "lblMbusStat")->text(), "Control termination requested.");
    // Only the transaction under way at the disconnect reached the module.
    const QList<ModSimTran> aLog = m_sim.Log();
    for (qsizetype i = nAtDscn; i < aLog.size(); ++i)
        EXPECT_EQ(aLog[i].nStrt, 10000) << aLog[i].nFctn << " " << aLog[i].nStrt;
    EXPECT_EQ(modal.nStray, 0) << modal.aSeen.join(QLatin1Char(' ')).toStdString();
}

// Disconnect between two reads of Auto polling: the poll is not under way to be stopped, so Auto
// itself ends, and no later tick connects again behind the user's back.
TEST_F(OvrlLink, DisconnectBetweenAutoPollsEndsAuto)
{
    Four();
    frmOvrl *w = OvrlOpen();
    ASSERT_NE(w, nullptr);
    Entr(w, "txtPoll", "0.05");
    MsgBoxRec box;
    ModalScript modal;
    Click(w->Poll()->optPoll[1]);
    Click(w->Poll()->cmdPoll);
    ASSERT_TRUE(Wait([w] { return !w->Poll()->bPolling; }));
    ASSERT_TRUE(w->Poll()->Auto());
    const qsizetype nAtDscn = m_sim.Log().size();
    CommDscn();
    EXPECT_FALSE(w->Poll()->Auto());
    QTest::qWait(200);
    EXPECT_EQ(PortLocl.CnctLvl, CnctLvlNone);
    EXPECT_EQ(Ocx()->Adapter(), MbusCtrl::AdptRlse) << "the port was opened again";
    // The logout at most: no read of the module after the disconnect.
    for (qsizetype i = nAtDscn; i < m_sim.Log().size(); ++i)
        EXPECT_NE(m_sim.Log()[i].nFctn, 3) << m_sim.Log()[i].nStrt;
    EXPECT_EQ(modal.nStray, 0) << modal.aSeen.join(QLatin1Char(' ')).toStdString();
}

TEST_F(OvrlLink, ThreePollsThenACsvLogGiveThreeBlocks)
{
    Four();
    frmOvrl *w = OvrlOpen();
    ASSERT_NE(w, nullptr);
    Ctl<QLineEdit>(w, "txtSnam")->setText(QStringLiteral("Typed site"));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Poll(w));
    // The typed name reached the first report only; the box shows the module's again.
    EXPECT_EQ(Ctl<QLineEdit>(w, "txtSnam")->text(), "North Terminal");
    EXPECT_EQ(LogfCsv.count(QStringLiteral("Site Name: ")), 3);
    EXPECT_TRUE(LogfCsv.startsWith(PrntTitl(MonrRptTitl) + ",Date:,"));
    EXPECT_EQ(LogfCsv.count(QStringLiteral("\"Typed site\"")), 1);

    QTemporaryDir tmp;
    const QString sCwd = QDir::currentPath();
    QDir::setCurrent(tmp.path());
    ModalScript script;
    script.Add(FormName::frmLogf, [](QWidget *dlg) {
        auto *cbo = Ctl<QComboBox>(dlg, "cboFtyp");
        cbo->setCurrentIndex(1);
        emit cbo->activated(1);
        Ctl<QLineEdit>(dlg, "txtFnam")->setText(QStringLiteral("night"));
        Click(dlg, "cmdLogf");
    });
    Click(w, "cmdLogf");
    QDir::setCurrent(sCwd);
    EXPECT_TRUE(script.Done());
    QFile f(tmp.path() + "/night.csv");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), LogfCsv + "\r\n");
    EXPECT_EQ(Ctl<QLabel>(w, "lblNote")->text(), "Data has been logged to " + QDir(tmp.path()).absolutePath() + "/night.csv");
    EXPECT_TRUE(LogfDone);
    Golden(LogfText, "OvrlPoll.txt");
}

// The log texts are the program's: the overall monitor empties them when it loads and when it
// closes, and at every poll replaces the text and adds the poll's block to whatever the CSV holds.
TEST_F(OvrlLink, EveryPollFillsTheProgramsLogTexts)
{
    Four();
    LogfText = LogfCsv = QStringLiteral("left by another window\r\n");
    frmOvrl *w = OvrlOpen();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(LogfText.isEmpty());
    EXPECT_TRUE(LogfCsv.isEmpty());
    const QString sHead = PrntTitl(MonrRptTitl) + ",Date:,";
    ASSERT_TRUE(Poll(w));
    const QString sText = LogfText;
    EXPECT_TRUE(sText.contains(QStringLiteral("Crude in")));
    EXPECT_TRUE(LogfCsv.startsWith(sHead));
    EXPECT_EQ(LogfCsv.count(sHead), 1);

    const QString sLeft = QStringLiteral("left by another window\r\n");
    LogfText = LogfCsv = sLeft;
    ASSERT_TRUE(Poll(w));
    EXPECT_EQ(LogfText.count(QStringLiteral("\r\n")), sText.count(QStringLiteral("\r\n")));
    EXPECT_FALSE(LogfText.contains(sLeft));
    EXPECT_TRUE(LogfCsv.startsWith(sLeft + sHead));
    EXPECT_EQ(LogfCsv.count(sHead), 1);
    w->close();
    EXPECT_TRUE(LogfText.isEmpty());
    EXPECT_TRUE(LogfCsv.isEmpty());
}

TEST_F(OvrlLink, PrintPaginatesAndAFailedJobIsReported)
{
    Start(1756, 164, 0x207);
    for (int m = 1; m <= 16; ++m) {
        MetrKind(m, 0, 0, QStringLiteral("FT-%1").arg(m));
        SimMonrSet(m_sim, m, SimMonrRec{});
    }
    frmOvrl *w = OvrlOpen();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(Poll(w));
    // The job's lines go to a recording sink the test keeps.
    PrntSinkRec rec;
    PrntSinkHookSet([&rec]() -> std::unique_ptr<PrntSink> { return std::make_unique<PrntSinkFwd>(rec); });
    Click(w, "cmdPrnt");
    EXPECT_TRUE(rec.Ended);
    EXPECT_GE(rec.Page(), 3);
    ASSERT_FALSE(rec.Lines.empty());
    EXPECT_EQ(rec.Lines.front().Text, LogfText.section(QStringLiteral("\r\n"), 0, 0));
    EXPECT_EQ(int(rec.Lines.size()), LogfText.count(QStringLiteral("\r\n")) + 1);

    PrntSinkRec fail;
    fail.FailAt = 10;
    PrntSinkHookSet([&fail]() -> std::unique_ptr<PrntSink> { return std::make_unique<PrntSinkFwd>(fail); });
    MsgBoxRec box;
    Click(w, "cmdPrnt");
    EXPECT_EQ(box.Prompts(), QStringList{"The report could not be printed."});
    PrntSinkHookSet(nullptr);
}
