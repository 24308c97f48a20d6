/*
 * Tests the detail windows of the meter monitor and the checksum-alarm window: which rows they
 * show, how they print values and what they write to the module. DetlForm fills the global images
 * by hand and needs no link, while DetlLink works against the simulated module and checks its
 * request log. What a window shows depends on the current meter, so the module type is set first,
 * since that resets the meters, then kinds and live values; the window is opened or refreshed
 * after that. In DetlLink, Detl has to come before Poll, because it opens the monitor whose poll
 * button is clicked.
 */
#include "forms/FormSlct.h"
#include "monitor/frmAcma.h"
#include "monitor/frmCkAl.h"
#include "monitor/frmMtrd.h"
#include "monitor/frmPvin.h"
#include "monitor/MonrUtil.h"
#include "monitor/MtrdDetl.h"
#include "tests/monitor/MonrTestEnv.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <algorithm>

namespace {
// Reads a label or a box by name, trying labels first. A box that can't be found gives an empty
// string, the same as an empty box.
QString Text(QWidget *w, const QString &sName)
{
    if (auto *p = w->findChild<QLabel *>(sName))
        return p->text();
    auto *p = Ctl<QLineEdit>(w, sName);
    return p ? p->text() : QString();
}

// Asks whether the control would show if w itself were shown, so the answer doesn't depend on the
// state of w or its parents. A missing control counts as hidden.
bool Shown(QWidget *w, const QString &sName)
{
    QWidget *p = Ctl<QWidget>(w, sName);
    return p && p->isVisibleTo(w);
}

// Deferred deletions are sent explicitly because processEvents alone may leave them pending. The
// next FormOpen in a loop then starts with a new window instead of the old one. The pointer must
// not be used after this call.
void CloseAll(QWidget *w)
{
    w->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class DetlForm : public MonrTest {
protected:
    void SetUp() override
    {
        MonrTest::SetUp();
        MainOpen();
        // MainOpen registers the editors and monitors; the detail windows and the checksum window
        // are registered separately, before FormOpen is asked for them.
        MtrdDetlFormReg();
        CkAlFormReg();
    }
};
} // namespace

TEST_F(DetlForm, ProcessInputRowsFollowTheMeterKind)
{
    struct Case {
        int32_t nFirm;
        int16_t nClss, nGrup;
        QStringList aLabl;
        // The row where calibration bit 3, density, is shown, or -1 for a gas meter without that
        // row.
        int nBit3Row;
    };
    // The last two cases put density in different rows: row 3 below differential pressure, but row
    // 2 for a linear meter that has no primary input row.
    const Case cases[] = {
        {0x204, ClssLinr, 0, {"Temperature", "Pressure"}, -1},
        {0x207, ClssUs, 2, {"Temperature", "Pressure", "Differential pressure", "Density", "Water content"}, 3},
        {0x204, ClssLinr, 2, {"Temperature", "Pressure", "Density", "Water content"}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.aLabl.join(",").toStdString());
        PjctOf(1756, 164, c.nFirm);
        MetrKind(1, c.nClss, c.nGrup, QStringLiteral("FT-1"));
        OnlnData[0].Vald = -1;
        auto *w = qobject_cast<frmPvin *>(FormOpen(FormName::frmPvin));
        ASSERT_NE(w, nullptr);
        QStringList a;
        // Collects the visible rows from top to bottom, so the comparison covers their order as
        // well.
        for (int i = 0; i < 5; ++i)
            if (Shown(w, QStringLiteral("lblPvbl(%1)").arg(i)))
                a << Text(w, QStringLiteral("lblPvbl(%1)").arg(i));
        EXPECT_EQ(a, c.aLabl);
        if (c.nClss & ClssUs) {
            EXPECT_EQ(Text(w, "lblUnit(2)"), "(hw)");
        }
        if (c.nBit3Row >= 0) {
            // The box is found by its row but sets the bit of its variable: row 2 and row 3 both
            // give 0x08. A second click restores the original word, so nothing is pending, the
            // button reads Close again and Apply is disabled.
            Click(Ctl<QCheckBox>(w, QStringLiteral("chkCalb(%1)").arg(c.nBit3Row)));
            EXPECT_EQ(w->WorkWord(), 0x08u);
            EXPECT_EQ(Ctl<QPushButton>(w, "cmdClos")->text(), "&Reset");
            Click(Ctl<QCheckBox>(w, QStringLiteral("chkCalb(%1)").arg(c.nBit3Row)));
            EXPECT_EQ(Ctl<QPushButton>(w, "cmdClos")->text(), "&Close");
            EXPECT_FALSE(Ctl<QPushButton>(w, "cmdAply")->isEnabled());
        }
        CloseAll(w);
    }
}

TEST_F(DetlForm, RawTemperatureFollowsThePlatform)
{
    // The same raw word 0xFFF6 is shown signed on the first module type, 65526 - 65536 = -10, and
    // unsigned on the second.
    for (const auto &[nCode1, nCode2, sWant] : {std::tuple{1746, 81, "-10"}, std::tuple{1756, 161, "65526"}}) {
        PjctOf(int16_t(nCode1), int16_t(nCode2), 0x207);
        MetrKind(1, 0, 0, QStringLiteral("FT-1"));
        MetrOnln[0].Iscl[0].RawFmat = 0;
        OnlnData[0].Vald = -1;
        OnlnData[0].PinpRaw[0] = 0x0000FFF6;
        auto *w = FormOpen(FormName::frmPvin);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Text(w, "txtPvin(0)"), QLatin1String(sWant));
        CloseAll(w);
    }
}

TEST_F(DetlForm, AccumulatorRowsAndResettables)
{
    PjctOf(1756, 161, 0x207);
    MetrKind(1, 0, 0, QStringLiteral("FT-1"));
    MetrOnln[0].RaslSlct = {0, 0, 0, 0};
    MetrKind(2, 0, 6, QStringLiteral("FT-2"));
    // An entry of 4 gives a Gross resettable, 3 a Net one and 0 none. The row label carries the
    // position of the entry, hence (1) and (3) with no (2).
    MetrOnln[1].RaslSlct = {4, 0, 3, 0};
    OnlnData[1].Vald = -1;
    // Index 3 is the gross total, shown in row 0. 4000000000 doesn't fit a signed 32-bit number,
    // so it must be printed unsigned.
    OnlnData[1].Acum[3] = {4000000000u, 0.125f};
    auto *w = qobject_cast<frmAcma *>(FormOpen(FormName::frmAcma));
    ASSERT_NE(w, nullptr);
    const auto Labls = [w] {
        QStringList a;
        // Keeps the first word of an ordinary label and the first two of a resettable one, whose
        // first word is its number in brackets.
        for (const frmAcma::Item &r : w->Rows())
            a << r.Labl.section(u' ', 0, r.Rset ? 1 : 0);
        return a;
    };
    EXPECT_EQ(Labls(), (QStringList{"Gross", "Net", "Energy", "Mass"}));
    // Without resettables there is nothing to reset, so the Apply button is hidden; it appears for
    // meter 2.
    EXPECT_FALSE(Shown(w, "cmdAply"));
    EXPECT_FALSE(Shown(w, "pnlStrm"));
    EXPECT_EQ(w->windowTitle(), "Accumulators"); // one stream: no ", Meter" or ", Stream n"
    MetrSlct(2, false);
    // No meter monitor is open in this test, so the window is refreshed by hand after the change
    // of meter.
    w->Form_Rfsh(false);
    EXPECT_EQ(Labls(), (QStringList{"Gross", "Gross", "Net", "Mass", "Water", "(1) Gross", "(3) Net"}));
    EXPECT_TRUE(Shown(w, "cmdAply"));
    EXPECT_EQ(Text(w, "txtTotl(0)"), "4000000000");
    EXPECT_EQ(Text(w, "txtRsdu(0)"), "0.1250000");
    CloseAll(w);
}

TEST_F(DetlForm, ValueWindowsFollowTheMeter)
{
    PjctOf(1756, 164, 0x205);
    MetrKind(1, 0, 4, QStringLiteral("FT-1"));
    MetrKind(2, 0, 2, QStringLiteral("FT-2"));
    MetrKind(3, 0, 5, QStringLiteral("FT-3"));
    for (int m = 1; m <= 3; ++m)
        OnlnData[m - 1].Vald = -1;
    auto *f = qobject_cast<frmFlow *>(FormOpen(FormName::frmFlow));
    ASSERT_NE(f, nullptr);
    QStringList a;
    for (int i = 0; i < f->RowCount(); ++i)
        a << Text(f, QStringLiteral("lblRate(%1)").arg(i));
    EXPECT_EQ(a, (QStringList{"Gross (m3/h)", "Gross clean oil (m3/h)", "Net (m3/h)", "Mass (kg/h)", "Water (m3/h)"}));
    // A refresh with the same meter must not lay the rows out again, so the count stays as it was.
    const int n = f->LayoCount();
    f->Form_Rfsh(false);
    EXPECT_EQ(f->LayoCount(), n);
    ASSERT_NE(FormOpen(FormName::frmPuls), nullptr);

    // Gives the suffixes of the visible factor panels, in the fixed order of the list.
    const auto Rows = [](QWidget *w) {
        QStringList r;
        for (const char *s : {"Alfa", "CtlC", "CplA", "CplB", "CplF", "CplC", "CtpC", "CswF"})
            if (Shown(w, QStringLiteral("pnl%1").arg(QLatin1String(s))))
                r << QLatin1String(s);
        return r;
    };
    auto *v = FormOpen(FormName::frmCtpw);
    ASSERT_NE(FormIf(v), nullptr);
    MetrSlct(2, false);
    FormIf(v)->Form_Rfsh(false);
    // Group 2 shows Alfa and leaves out CplA and CplB; group 5, below, does the opposite.
    EXPECT_EQ(Rows(v), (QStringList{"Alfa", "CtlC", "CplF", "CplC", "CtpC", "CswF"}));
    MetrSlct(3, false);
    FormIf(v)->Form_Rfsh(false);
    EXPECT_EQ(Rows(v), (QStringList{"CtlC", "CplA", "CplB", "CplF", "CplC", "CtpC", "CswF"}));
    // Changes the global firmware version alone, without a new project, so meters and window stay
    // as they are. Below 2.05 the CtpC panel goes away.
    FirmVrsn = 0x204;
    FormIf(v)->Form_Rfsh(false);
    EXPECT_EQ(Rows(v), (QStringList{"CtlC", "CplA", "CplB", "CplF", "CplC", "CswF"}));
}

// A pulse count is a signed 32-bit integer: past 2^31 - 1 as the module counts it, it shows negative.
TEST_F(DetlForm, PulseCountsAreSignedDecimal)
{
    struct Case {
        const char *sBox;
        // A pointer to member, so one loop can fill all four counts and another can check them.
        int32_t OnlnDataRec::*pCnt;
        uint32_t nMdul; // the count as the module's two words hold it
        const char *sText;
    };
    // The values sit on both sides of the sign change: 2^31 - 1 is the last positive one and 2^31
    // shows as -2^31. Above that the shown value is the count less 2^32: 3000000000 - 4294967296 =
    // -1294967296.
    const Case aCase[] = {
        {"txtPlsP", &OnlnDataRec::PrevPuls, 2147483647u, "2147483647"},
        {"txtPlsM", &OnlnDataRec::MstrPuls, 2147483648u, "-2147483648"},
        {"txtPlsS", &OnlnDataRec::StrtPuls, 3000000000u, "-1294967296"},
        {"txtPlsC", &OnlnDataRec::CurrPuls, 4294967295u, "-1"},
    };
    PjctOf(1769, 44, 0x205);
    MetrKind(1, ClssLinr, 2, QStringLiteral("FT-1"));
    OnlnData[0].Vald = -1;
    for (const Case &c : aCase)
        OnlnData[0].*c.pCnt = int32_t(c.nMdul);
    QWidget *p = FormOpen(FormName::frmPuls);
    ASSERT_NE(p, nullptr);
    for (const Case &c : aCase)
        EXPECT_EQ(Text(p, c.sBox), c.sText) << c.sBox;
    CloseAll(p);
}

TEST_F(DetlForm, ChecksumGridBeforeAnyConnection)
{
    PjctOf(1746, 41, 0x206);
    auto *w = qobject_cast<frmCkAl *>(FormOpen(FormName::frmCkAl));
    ASSERT_NE(w, nullptr);
    auto *g = Ctl<QTableWidget>(w, "grdCkAl");
    // Row 0 is the heading, row 1 the site, and rows 2 to 5 the four meters of this module.
    EXPECT_EQ(g->rowCount(), 6);
    EXPECT_EQ(g->item(1, 0)->text(), "Site");
    EXPECT_EQ(g->item(5, 0)->text(), "Meter 4");
    // Column 0 holds the names and columns 1 to 16 the bits 0 to 15. With nothing read yet no cell
    // is marked, and there is nothing to clear.
    for (int r = 1; r < 6; ++r)
        for (int c = 1; c <= 16; ++c)
            EXPECT_TRUE(g->item(r, c)->text().isEmpty());
    EXPECT_FALSE(Ctl<QPushButton>(w, "cmdCler")->isEnabled());
    EXPECT_EQ(w->SiteDesc()[8], "[reserved]");
    EXPECT_EQ(w->SiteDesc()[9], "[reserved]");
    EXPECT_EQ(w->MetrDesc()[4], "[reserved]");
    // Row 4 is meter 3 and column 13 is bit 12; moving to the cell puts the description of that
    // bit in the note.
    g->setCurrentCell(4, 13);
    EXPECT_EQ(Text(w, "lblNote"), "Meter archive detail, hourly");
    EXPECT_FALSE(g->item(0, 3)->flags() & Qt::ItemIsSelectable);
}

TEST_F(DetlForm, FactorAndPulseWindowsFollowTheMonitorsLayout)
{
    PjctOf(1756, 164, 0x207);
    MetrKind(1, ClssLinr, 0, QStringLiteral("FT-1"));
    MetrKind(2, 0, 2, QStringLiteral("FT-2"));
    MetrKind(3, ClssLinr, 2, QStringLiteral("FT-3"));
    MetrKind(4, ClssLinr | ClssIntg, 0, QStringLiteral("FT-4"));
    // Starts on the linear gas meter, whose boxes can open both detail windows.
    MetrSlct(1, false);
    auto *w = qobject_cast<frmMtrd *>(FormOpen(FormName::frmMtrd));
    ASSERT_NE(w, nullptr);
    Click(Ctl<QLineEdit>(w, "txtI3cf"));
    Click(Ctl<QLineEdit>(w, "txtPuls"));
    ASSERT_TRUE(FormIsOpen(FormName::frmTPfc) && FormIsOpen(FormName::frmPuls));
    // T&P factors shows for a linear gas meter only; Pulse Counts takes what the last linear meter
    // left of its frame, since a differential meter does not touch that frame.
    struct Step {
        int16_t m;
        bool bTPfc, bPuls;
    };
    // The order of the steps matters. Meter 2 comes twice with different results: after meter 4
    // Pulse Counts is hidden and stays so, after meter 3 it is shown and stays so.
    for (const Step &s : {Step{4, true, false}, Step{2, false, false}, Step{3, false, true}, Step{2, false, true},
                          Step{1, true, true}}) {
        SCOPED_TRACE(s.m);
        MetrSlct(s.m, false);
        // A window that doesn't apply is hidden but still open, so FormFind finds it at every
        // step.
        EXPECT_EQ(FormFind(FormName::frmTPfc)->isVisible(), s.bTPfc);
        EXPECT_EQ(FormFind(FormName::frmPuls)->isVisible(), s.bPuls);
    }
    // Closing the monitor takes its detail windows with it.
    CloseAll(w);
    EXPECT_FALSE(FormIsOpen(FormName::frmTPfc) || FormIsOpen(FormName::frmPuls));
}

namespace {
class DetlLink : public MonrLink {
protected:
    void SetUp() override
    {
        MonrLink::SetUp();
        MtrdDetlFormReg();
        CkAlFormReg();
    }
    // The meter monitor on meter m after one poll, and the detail window its box sBox opens.
    QWidget *Detl(int16_t m, const char *pBox, const QString &sName)
    {
        // Selects the meter first, because Poll looks up the live record through CurrMetr.
        MetrSlct(m, false);
        m_pMtrd = qobject_cast<frmMtrd *>(FormOpen(FormName::frmMtrd));
        if (!m_pMtrd || !Poll())
            return nullptr;
        Click(Ctl<QLineEdit>(m_pMtrd, QLatin1String(pBox)));
        return FormFind(sName);
    }
    bool Poll()
    {
        Click(m_pMtrd->Poll()->cmdPoll);
        // False if the poll is still running when Wait gives up, or if it left the live values
        // marked as not valid.
        return Wait([this] { return !m_pMtrd->Poll()->bPolling; }) && OnlnData[CurrMetr - 1].Vald;
    }
    // Set by Detl and used by Poll, so Poll can't be called before Detl has opened the monitor.
    frmMtrd *m_pMtrd = nullptr;
};
} // namespace

TEST_F(DetlLink, ChecksumClearWritesTheCommandAndPollsAgain)
{
    Start(1746, 41, 0x207);
    // The alarm words are planted before the link goes on line, since the window is opened
    // afterwards without a poll. Here it is bit 2 of the site; next comes bit 7 of meter 2.
    m_sim.HoldSet(201, 0x0004);
    m_sim.HoldSet(SimMonrAddr(2) + 304, 0x0080);
    // Start leaves the link at the polling level; lowering it makes the connection manager really
    // go on line and read the module.
    PortLocl.CnctLvl = CnctLvlPort;
    ASSERT_TRUE(CommCnctNeed(nullptr, CnctLvlPoll, MdlTCurr.MdlTIndx));
    SiteCnfg.PjctName = SiteImage.PjctName;
    auto *w = qobject_cast<frmCkAl *>(FormOpen(FormName::frmCkAl));
    ASSERT_NE(w, nullptr);
    auto *g = Ctl<QTableWidget>(w, "grdCkAl");
    // Lists the marked cells as row name and bit number, so "Meter 2 7" is meter 2, bit 7.
    const auto Xs = [g] {
        QStringList a;
        for (int r = 1; r < g->rowCount(); ++r)
            for (int c = 1; c <= 16; ++c)
                if (g->item(r, c)->text() == "X")
                    a << g->item(r, 0)->text() + " " + QString::number(c - 1);
        return a;
    };
    EXPECT_EQ(Xs(), (QStringList{"Site 2", "Meter 2 7"}));
    EXPECT_EQ(g->item(5, 0)->text(), "Meter 4");
    QPushButton *cmdCler = Ctl<QPushButton>(w, "cmdCler");
    EXPECT_TRUE(cmdCler->isEnabled());

    MsgBoxRec box;
    box.Answer(vbNo);
    m_sim.LogClr();
    Click(cmdCler);
    EXPECT_EQ(box.Prompts(), QStringList{"Do you want to clear all checksum alarms?"});
    // Answering No must leave the module alone: no request at all, and both marks still in the
    // grid.
    EXPECT_TRUE(Reqs().isEmpty());
    EXPECT_EQ(Xs().size(), 2);

    box.Answer(vbYes);
    Click(cmdCler);
    const QList<MonrReq> a = Reqs();
    ASSERT_FALSE(a.isEmpty());
    // The command is the first request: one word with the value 2, written to register 200. Data()
    // covers the whole log, so the next check also shows that going on line again writes nothing.
    EXPECT_EQ(a[0], (MonrReq{16, 200, 1}));
    EXPECT_EQ(Data(), QList<uint16_t>{2});
    // The link went back to level 2 and on line again: the site's and every meter's words re-read.
    const auto Read = [&a](int nAddr) {
        // Starts at the second request, after the command, which is why the list was checked for
        // being non-empty. It asks whether some read covers the address, so the way reads are
        // split into blocks stays free.
        return std::any_of(a.begin() + 1, a.end(), [nAddr](const MonrReq &r) {
            return r.nFctn == 3 && r.nStrt <= nAddr && nAddr < r.nStrt + r.nQnty;
        });
    };
    EXPECT_TRUE(Read(6));
    EXPECT_TRUE(Read(201));
    for (int m = 1; m <= 4; ++m)
        EXPECT_TRUE(Read(SimMonrAddr(m) + 304)) << m;
    EXPECT_EQ(PortLocl.CnctLvl, CnctLvlPoll);
    EXPECT_TRUE(Xs().isEmpty());
    EXPECT_FALSE(cmdCler->isEnabled());
}

TEST_F(DetlLink, CalibrationApplyWritesTheBitsAndReadsThemBack)
{
    Start(1756, 161, 0x207);
    // The kinds are set after Start, which begins a new project and would reset them. Meter 5 is
    // there for the change of meter at the end.
    MetrKind(6, 0, 2, QStringLiteral("FT-6"));
    MetrKind(5, 0, 2, QStringLiteral("FT-5"));
    SimMonrRec r;
    r.Calb = 0x0120;
    SimMonrSet(m_sim, 6, r);
    // Raised from the polling level, as this test goes on to write to the module.
    PortLocl.CnctLvl = CnctLvlWrit;
    auto *w = qobject_cast<frmPvin *>(Detl(6, "txtPvin", FormName::frmPvin));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(FormIsOpen(FormName::frmPvin));
    const auto Box = [w](int i) { return Ctl<QCheckBox>(w, QStringLiteral("chkCalb(%1)").arg(i)); };
    QPushButton *cmdAply = Ctl<QPushButton>(w, "cmdAply"), *cmdClos = Ctl<QPushButton>(w, "cmdClos");
    Click(Box(0));
    Click(Box(4));
    // The ticks are added to the bits the module already has: 0x0120 + 0x0001 + 0x0010 = 0x0131.
    EXPECT_EQ(w->WorkWord(), 0x0131u);

    // A poll keeps the pending change.
    ASSERT_TRUE(Poll());
    EXPECT_TRUE(Box(0)->isChecked() && Box(4)->isChecked());
    EXPECT_EQ(cmdClos->text(), "&Reset");

    m_sim.LogClr();
    Click(cmdAply);
    // The word of meter 6 is at 8000 + 2000 * 5 + 9 = 18009. It is read back within a block of 20
    // words from 18008.
    EXPECT_EQ(Reqs(2), (QList<MonrReq>{{16, 18009, 1}, {3, 18008, 20}}));
    // The whole word is written, with the bits 0x0120 that nobody touched, and not just the
    // changed ones.
    EXPECT_EQ(Data(), QList<uint16_t>{0x0131});
    EXPECT_EQ(MetrOnln[5].CalbWord, 0x0131u);
    EXPECT_EQ(cmdClos->text(), "&Close");
    EXPECT_FALSE(cmdAply->isEnabled());

    // Reset puts the module's bits back without closing; a change of meter drops the change.
    Click(Box(1));
    // One button has two roles: Reset while a change is pending, Close when there is none.
    EXPECT_EQ(cmdClos->text(), "&Reset");
    Click(cmdClos);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(Box(1)->isChecked());
    EXPECT_EQ(w->WorkWord(), 0x0131u);
    Click(Box(1));
    MetrSlct(5, false);
    EXPECT_EQ(w->WorkWord(), MetrOnln[4].CalbWord);
    EXPECT_EQ(cmdClos->text(), "&Close");
    EXPECT_FALSE(cmdAply->isEnabled());
}

TEST_F(DetlLink, AccumulatorResetAsksThenZeroesTheTickedResettables)
{
    Start(1756, 161, 0x207);
    MetrKind(5, 0, 0, QStringLiteral("FT-5"));
    // Three resettables after the four ordinary rows of a gas meter make seven rows, with the
    // resettables in rows 4 to 6.
    MetrOnln[4].RaslSlct = {4, 4, 3, 0};
    SimMonrRec r;
    // Totals 6 to 8 of the simulated module belong to the first three resettables.
    r.Acum[6] = {400, 0.5f};
    r.Acum[7] = {500, 0.5f};
    r.Acum[8] = {600, 0.25f};
    SimMonrSet(m_sim, 5, r);
    PortLocl.CnctLvl = CnctLvlWrit;
    auto *w = qobject_cast<frmAcma *>(Detl(5, "txtAcma", FormName::frmAcma));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Rows().size(), 7u);
    const auto Totl = [w](int i) { return Text(w, QStringLiteral("txtTotl(%1)").arg(i)); };
    EXPECT_EQ((QStringList{Totl(4), Totl(5), Totl(6)}), (QStringList{"400", "500", "600"}));
    QPushButton *cmdAply = Ctl<QPushButton>(w, "cmdAply");
    EXPECT_FALSE(cmdAply->isEnabled());
    Click(Ctl<QCheckBox>(w, "ckbRset(5)"));
    Click(Ctl<QCheckBox>(w, "ckbRset(6)"));
    // Rows 5 and 6 set bits 5 and 6: 0x20 + 0x40 = 0x60.
    EXPECT_EQ(w->RsetMask(), 0x60u);

    MsgBoxRec box;
    box.Answer(vbNo);
    m_sim.LogClr();
    Click(cmdAply);
    ASSERT_EQ(box.calls.size(), 1);
    EXPECT_EQ(box.calls[0].sPrompt, "This action will zero the selected Resettable Accumulators\r\n"
                                    "of the current meter.\r\n\r\nContinue?");
    EXPECT_EQ(box.calls[0].sTitle, "Reset Accumulators");
    // The second button, No, is the default, so pressing Enter by habit doesn't zero the totals.
    EXPECT_EQ(box.calls[0].nStyle, vbYesNo + vbQuestion + vbDefaultButton2);
    EXPECT_TRUE(Reqs().isEmpty());
    // After No the ticks stay, so the user can go on without choosing again.
    EXPECT_EQ(w->RsetMask(), 0x60u);
    EXPECT_TRUE(Ctl<QCheckBox>(w, "ckbRset(5)")->isChecked() && cmdAply->isEnabled());

    box.Answer(vbYes);
    Click(cmdAply);
    // The reset word of meter 5 is at 8000 + 2000 * 4 + 3 = 16003. The write is the single
    // request; the new totals arrive with the next poll.
    EXPECT_EQ(Reqs(1), QList<MonrReq>{(MonrReq{16, 16003, 1})});
    EXPECT_EQ(Data(), QList<uint16_t>{0x0060});
    EXPECT_EQ(w->RsetMask(), 0u);
    EXPECT_FALSE(Ctl<QCheckBox>(w, "ckbRset(5)")->isChecked() || cmdAply->isEnabled());
    ASSERT_TRUE(Poll());
    // Row 4 was not ticked and keeps its 400, so the module zeroed just the two chosen totals.
    EXPECT_EQ((QStringList{Totl(4), Totl(5), Totl(6)}), (QStringList{"400", "0", "0"}));
    EXPECT_EQ(Text(w, "txtRsdu(5)"), "0.0000000");
}

TEST_F(DetlLink, StreamViewStepsWithinTheStreamsAndReadsTheShownStream)
{
    Start(1756, 164, 0x207);
    MetrKind(1, 0, 0, QStringLiteral("FT-1"));
    SimMonrRec r;
    // Index 1 is stream 2, and bits 0x03 enable streams 1 and 2. Stream 4, given a gross total
    // below, is therefore not enabled.
    r.ActvIndx = 1;
    r.StrmBits = 0x03;
    r.StrmAcum[3][3] = {4000000000u, 0.125f};
    SimMonrSet(m_sim, 1, r);
    auto *w = qobject_cast<frmAcma *>(Detl(1, "txtAcma", FormName::frmAcma));
    ASSERT_NE(w, nullptr);
    QPushButton *cmdActv = Ctl<QPushButton>(w, "cmdActv");
    QLineEdit *txtStrm = Ctl<QLineEdit>(w, "txtStrm");
    EXPECT_EQ(w->windowTitle(), "Accumulators, Meter");
    EXPECT_FALSE(txtStrm->isEnabled());
    // Switches from the meter to its streams, beginning with the active one. The button that leads
    // back to the active stream is disabled while that stream is shown.
    Click(Ctl<QRadioButton>(w, "optStrm(1)"));
    EXPECT_EQ(w->windowTitle(), "Accumulators, Stream 2 (active)");
    EXPECT_FALSE(cmdActv->isEnabled());
    struct Step {
        int nKey, nWant;
    };
    // Down from stream 2 gives 1 and then stays at 1; Up goes through 2 and 3 to 4 and stays
    // there. The value doesn't wrap around, and streams that aren't enabled can be viewed too.
    for (const Step &s : {Step{Qt::Key_Down, 1}, Step{Qt::Key_Down, 1}, Step{Qt::Key_Up, 2}, Step{Qt::Key_Up, 3},
                          Step{Qt::Key_Up, 4}, Step{Qt::Key_Up, 4}}) {
        QTest::keyClick(txtStrm, Qt::Key(s.nKey));
        EXPECT_EQ(w->ShownStrm(), s.nWant);
        EXPECT_EQ(txtStrm->text(), QString::number(s.nWant));
    }
    EXPECT_EQ(w->windowTitle(), "Accumulators, Stream 4");
    EXPECT_TRUE(cmdActv->isEnabled());
    // Stream 4 is not enabled: nothing read yet, until the next poll reads it as well.
    EXPECT_EQ(Text(w, "txtTotl(0)"), "");
    m_sim.LogClr();
    ASSERT_TRUE(Poll());
    // The poll adds a read of 40 words for the shown stream; contains is used because the ordinary
    // reads are in the log as well.
    EXPECT_TRUE(Reqs().contains(MonrReq{3, 9360, 40}));
    EXPECT_EQ(Text(w, "txtTotl(0)"), "4000000000");
    EXPECT_EQ(Text(w, "txtRsdu(0)"), "0.1250000");
    Click(cmdActv);
    // Goes back to stream 2, which the module reported as active, and not to the stream viewed
    // before.
    EXPECT_EQ(w->ShownStrm(), 2);
    EXPECT_FALSE(cmdActv->isEnabled());
}
