// Audit scans against the simulated module: the capture and the blocks read for each meter kind,
// the refusals and the give-up, the analysis distribution, the window's header texts, the details
// and analysis windows, and the log files and printed pages.
#include "forms/FormSlct.h"
#include "forms/FormUtil.h"
#include "history/AudtRead.h"
#include "history/frmAudt.h"
#include "history/frmAudtDetl.h"
#include "history/HistCtrl.h"
#include "model/PjctData.h"
#include "platform/MsgBox.h"
#include "platform/NumText.h"
#include "projfile/PrntCnfg.h"
#include "tests/history/HistGui.h"
#include "tests/history/RkivFixt.h"
#include "tests/modsim/SimAudt.h"
#include "tests/support/SeamRec.h"

#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QPointer>
#include <cstring>

namespace {

// Drives the audit window from outside: a test sets the meter's class and the simulated module,
// clicks Read, then compares the request log, the scans kept in AudtStor and the texts on the
// window. The details, log and print tests start from the scans such a Read has left. Expected
// numbers come straight from the simulator's words, joined high word first, and so do not pass
// through the decoder under test. Meter class, site data and module type are globals, which the
// fixture sets before it opens the window.
QString Flot(int m, int n, int o)
{
    const uint32_t v = uint32_t(SimAudt::Word(m, n, o)) << 16 | SimAudt::Word(m, n, o + 1);
    float f;
    std::memcpy(&f, &v, sizeof f);
    return SnglText(f);
}

// The fixture works on meter 3 with firmware 0x0205 as its base; a test that needs another kind of
// meter changes the globals itself and calls AudtLabels where the window's labels must follow.
class AudtForm : public RkivFixt {
protected:
    void SetUp() override
    {
        RkivFixt::SetUp();
        MdlTCurr.FirmVrsn = 0x0205;
        MdlTCurr.Mnam = QStringLiteral("QMX-1756");
        MdlTCurr.VrsnText = QStringLiteral("2.05");
        SiteImage.SiteName = QStringLiteral("North Terminal");
        SiteImage.PjctName = QStringLiteral("Station 7");
        SiteImage.BaroPres = 101.325f;
        ASSERT_TRUE(m_link.Start()) << m_link.sim.Error().toStdString();
        // The simulated audit attaches to the running link's module, so it is made after Start and
        // released before Stop.
        m_audt = std::make_unique<SimAudt>(m_link.sim);
        // This word marks the meter as enabled; with 0 in it the Read is refused, as the refusal
        // test shows.
        m_link.sim.HoldSet(MetrAddr(3) + 27, 0x8000);
        Onln().Unit.UnitText = {"", "", "kg/h", "kg", "", "GJ/h", "GJ", "", "m3/h", "m3", "m3/h"};
        // The scan store is global and outlives the window, so counts left by an earlier test are
        // cleared before the window opens.
        AudtStor.ScanCnt = 0;
        AudtStor.ScanSlct = 0;
        AudtFormReg();
        m_w = qobject_cast<frmAudt *>(FormOpen(QStringLiteral("frmAudt")));
        ASSERT_NE(m_w, nullptr);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (m_w)
            m_w->close();
        QApplication::processEvents();
        // The window may have deleted itself on close, in which case the QPointer is null and the
        // delete does nothing.
        delete m_w.data();
        m_audt.reset();
        m_link.Stop();
        SiteImage = SiteImageRec{};
        RkivFixt::TearDown();
    }
    // Selects n scans by stepping the difference from the present selection (from 2 to 1 is a step
    // of -1) and clicks Read. The log is cleared after the step, so it holds what the click
    // causes. The click returns when the Read is over, so results can be checked at once.
    void Read(int n)
    {
        m_w->AudtScanStep(n - AudtStor.ScanSlct);
        m_link.sim.LogClr();
        m_w->cmdRead->click();
    }
    // The block requests expected for scan n, in order, each as function, address and count. Scans
    // lie 500 registers apart from 56000, so scan 2 starts at 56500 and its analysis is asked for
    // at 56900.
    static QList<HistReq> Scan(int n)
    {
        const int b = 56000 + 500 * (n - 1);
        return {{4, b + 400, 24}, {4, b + 440, 24}, {4, b, 100}, {4, b + 100, 100}, {4, b + 222, 38}, {4, b + 340, 60}};
    }

    HistLink m_link;
    std::unique_ptr<SimAudt> m_audt;
    // A QPointer, because closing can delete the window during a test; the tests tell a window
    // that is gone by its being null.
    QPointer<frmAudt> m_w;
};

// Pins the whole conversation for a differential gas meter: the meter's record, the capture
// command, the completion polls, two more reads, then the blocks of scan 1 and scan 2.
TEST_F(AudtForm, GasDifferentialCaptureAndScans)
{
    // High word 0x8000 and low word 0x0001 make 0x80000001, which is 2147483649 unsigned but
    // negative if taken as signed.
    m_audt->WordSet(1, 342, 0x8000);
    m_audt->WordSet(1, 343, 0x0001);
    Read(2);
    // The write at 382 starts the capture and the two equal reads at 383 are polls; no scan block
    // is asked for until the polls have seen it complete.
    QList<HistReq> aWant{{3, 12000, 28}, {16, 382, 2}, {3, 383, 9}, {3, 383, 9}, {3, 12160, 12}, {3, 12506, 2}};
    aWant += Scan(1);
    aWant += Scan(2);
    EXPECT_EQ(m_link.Reqs(int(aWant.size())), aWant);
    EXPECT_EQ(m_link.sim.Hold(382), 3);
    EXPECT_EQ(AudtStor.ScanCnt, 2);
    EXPECT_EQ(AudtStor.ScanSlct, 2);
    // Scans are stored from index 1, so Scan[1] is scan 1.
    EXPECT_EQ(AudtStor.Scan[1][5], Flot(3, 1, 20));
    EXPECT_EQ(AudtStor.Scan[2][67], Flot(3, 2, 178));
    EXPECT_EQ(AudtStor.Scan[1][36], "2147483649") << "pulse counts are unsigned";
    // Word 102 is signed, unlike the pulse counts, hence the cast.
    EXPECT_EQ(AudtStor.Scan[1][68], QString::number(int16_t(SimAudt::Word(3, 1, 102))));
    EXPECT_EQ(m_w->txtWclk->text(), "2009/03/07.14:05:09");
    EXPECT_EQ(m_w->txtCtDn->text(), "0");
    EXPECT_EQ(m_w->txtCtUp->text(), "2");
    EXPECT_EQ(m_w->txtBrPs->text(), "101.325");
    EXPECT_EQ(m_w->txtStmA->text(), "1");
    EXPECT_TRUE(m_w->cmdDetl->isEnabled());
    EXPECT_TRUE(m_w->pnlDfme->isVisibleTo(m_w));
    EXPECT_FALSE(m_w->pnlCrvg->isVisibleTo(m_w));
}

TEST_F(AudtForm, LinearGasAndHighPrecisionBlocks)
{
    Onln().Clss.Devc = 1;
    Onln().Clss.ClssWord = 1;
    // The class was changed after the window had opened, so the labels and panels are set again
    // before they are checked.
    m_w->AudtLabels();
    Read(2);
    const QList<HistReq> a = m_link.Reqs(12);
    ASSERT_GE(a.size(), 7);
    // 56594 is word 94 of scan 2 (56500 + 94); this read comes before the blocks of scan 1, which
    // start at index 6.
    EXPECT_EQ(a[4], (HistReq{4, 56594, 4}));
    EXPECT_EQ(a[5], (HistReq{3, 12530, 20}));
    EXPECT_EQ(a[6], (HistReq{4, 56400, 24}));
    EXPECT_TRUE(m_w->pnlCrvg->isVisibleTo(m_w));
    EXPECT_TRUE(m_w->pnlFacT->isVisibleTo(m_w));

    MdlTCurr.FirmVrsn = 0x0206;
    Onln().Clss = MetrClss{};
    Onln().StrmSlot = {2, 1, 1, 1};
    Onln().SlotPrcs = {0, 2, 0, 0};
    Read(1);
    const QList<HistReq> b = m_link.Reqs(8);
    ASSERT_GE(b.size(), 7);
    // The analysis now comes as floats: 30 registers hold 15 of them and the 18 at 56050 the other
    // 9, together the 24 values.
    EXPECT_EQ(b[5], (HistReq{4, 56400, 30}));
    EXPECT_EQ(b[6], (HistReq{4, 56050, 18}));
}

// The cases run on one window and one prompt recorder, so prompts add up: the earlier ones are
// checked through the last prompt, and the total is checked at the end.
TEST_F(AudtForm, RefusalsGiveUpAndAFailedGroup)
{
    MsgBoxRec box;
    Read(0);
    EXPECT_EQ(box.Prompts(), QStringList{"No audit scans selected."});
    EXPECT_TRUE(m_link.Reqs().isEmpty());

    m_link.sim.HoldSet(MetrAddr(3) + 27, 0);
    Read(1);
    EXPECT_EQ(box.Prompts().last(), "Cannot audit a disabled meter.");
    // The refusal comes after the meter's record and before the capture command, so a disabled
    // meter is not written to.
    EXPECT_EQ(m_link.Reqs(1), (QList<HistReq>{{3, 12000, 28}}));
    m_link.sim.HoldSet(MetrAddr(3) + 27, 0x8000);

    // With a pace of 0 the down-counter stands still, and the Read gives up after 101 polls.
    m_audt->PaceSet(0);
    Read(1);
    EXPECT_EQ(box.Prompts().last(), "Audit did not complete.");
    EXPECT_EQ(m_audt->Polls(), 101);

    // 150 polls is more than the 101 that ended the stuck capture, so the give-up cannot be a
    // plain limit of 101 polls: movement of the counter buys more time.
    m_audt->JitrSet(150);
    Read(1);
    EXPECT_EQ(m_audt->Polls(), 150) << "a down-counter that moves and then settles is waited for";
    EXPECT_EQ(AudtStor.ScanCnt, 1);

    // One that never settles gives up as a stuck one does, after what n scans may take.
    const qsizetype nBox = box.Prompts().size();
    m_audt->JitrSet(100000);
    Read(2);
    EXPECT_EQ(m_audt->Polls(), AudtPollMax(2));
    EXPECT_EQ(box.Prompts().size(), nBox + 1);
    EXPECT_EQ(box.Prompts().last(), "Audit did not complete.");
    EXPECT_EQ(m_link.Reqs().last(), (HistReq{3, 383, 9})) << "nothing is read after the give-up";

    m_audt->PaceSet(1);
    // 56600 is the second hundred words of scan 2 (56500 + 100), so scan 1 arrives whole and scan
    // 2 fails partway. The count then stays at 1 while the selection remains 2.
    m_link.sim.FaltSet(4, 56600, ModSimFalt::Excp(4));
    // Cleared because an earlier Read left a count of 1, which would look like the result expected
    // here.
    AudtStor.ScanCnt = 0;
    Read(2);
    EXPECT_EQ(AudtStor.ScanCnt, 1);
    EXPECT_EQ(AudtStor.ScanSlct, 2);
    EXPECT_FALSE(AudtStor.Scan[1][5].isEmpty());
    // No scans, disabled meter, stuck counter and unsettled counter make four prompts, so the
    // failed block raised none.
    EXPECT_EQ(box.Prompts().size(), 4);
}

// A capture that never completes: Close, the window's own close and Esc end the Read at the next
// transaction; the two closes then close the window, Esc leaves it open for another Read.
TEST_F(AudtForm, ReadEndsOnCloseOrEsc)
{
    // bGone tells whether the action should leave the window deleted. The case that keeps the
    // window stands last, because the Read after the loop needs it.
    struct Case { const char *sName; std::function<void(frmAudt *)> fnAct; bool bGone; };
    const Case aCase[] = {
        {"Close", [](frmAudt *w) { w->cmdClos->click(); }, true},
        {"close", [](frmAudt *w) { w->close(); }, true},
        {"Esc", [](frmAudt *w) { QTest::keyClick(w, Qt::Key_Escape); }, false},
    };
    for (const Case &c : aCase) {
        // A case that closes the window leaves m_w null, so the next one opens a new window.
        if (!m_w) {
            m_w = qobject_cast<frmAudt *>(FormOpen(QStringLiteral("frmAudt")));
            ASSERT_NE(m_w, nullptr);
            QApplication::processEvents();
        }
        MsgBoxRec box;
        m_audt->PaceSet(0);
        int nAtAct = -1;
        QTimer tmr;
        // An interval of 0 fires whenever the event loop runs, which it does while the Read waits;
        // this lets the test act inside a click that has not returned yet.
        tmr.setInterval(0);
        // Once the fifth completion poll is under way.
        const QString sPoll = QStringLiteral("Polling for completion (");
        QObject::connect(&tmr, &QTimer::timeout, [&] {
            const QString s = m_w ? m_w->lblMbusStat->text() : QString();
            // The count follows the prefix and the last character is dropped, so "4)" gives 4.
            // Counting starts at 0, which makes 4 the fifth poll. Text that is no number gives 0
            // and the timer goes on waiting.
            if (s.startsWith(sPoll) && s.mid(sPoll.size()).chopped(1).toInt() >= 4) {
                // Stopped before the action, so that an event loop run by the action cannot fire
                // it a second time.
                tmr.stop();
                nAtAct = m_audt->Polls();
                c.fnAct(m_w);
            }
        });
        tmr.start();
        Read(1);
        const int nPoll = m_audt->Polls();
        EXPECT_GE(nPoll, 5) << c.sName;
        // Measured from the poll count at the action, not from a fixed count: on a slow machine
        // the timer may act a few polls after the fifth. One poll may already be on the line.
        ASSERT_GE(nAtAct, 4) << c.sName;
        EXPECT_LE(nPoll, nAtAct + 2) << c.sName << ": the Read ends at the next transaction";
        EXPECT_TRUE(box.Prompts().isEmpty()) << c.sName;
        QApplication::processEvents();
        // Plain processEvents can leave deferred deletes in the queue; they are sent by hand so
        // that the null check below sees the window's real fate.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(m_w.isNull(), c.bGone) << c.sName;
        // The last request is still a poll: the ended Read went on to no scan block.
        EXPECT_EQ(m_link.Reqs().last(), (HistReq{3, 383, 9})) << c.sName;
    }
    m_audt->PaceSet(1);
    Read(1);
    EXPECT_EQ(AudtStor.ScanCnt, 1) << "a Read ended by Esc leaves the window ready for the next";
}

TEST_F(AudtForm, DetailsAndAnalysisWindows)
{
    Onln().CmptSlct = 0x7;
    Read(2);
    ASSERT_EQ(AudtStor.ScanCnt, 2);
    // Set at the end of the checks. An ASSERT inside the lambda leaves just the lambda, and the
    // window might not come up at all; in both cases the flag stays false and the test fails.
    bool bSeen = false;
    // Runs while the click on Details is still waiting, which is why the audit window is disabled
    // here and enabled again after the click returns.
    const auto Chck = [&](frmAudtDetl *d) {
        EXPECT_FALSE(m_w->isEnabled());
        EXPECT_EQ(d->nLabl, 39);
        EXPECT_EQ(d->lblItem[38]->text(), "Analysis");
        EXPECT_EQ(d->txtItem[38]->text(), "Click Me");
        EXPECT_EQ(d->lblItem[0]->text(), "Temperature Floating point");
        EXPECT_EQ(d->txtItem[3]->text(), AudtStor.Scan[2][5]);
        EXPECT_TRUE(d->pnlItem[39]->isHidden()) << "the third column stays empty and the window narrow";
        // The selection is already at the last of the two scans, so a step up stays at 2; the step
        // down then shows scan 1.
        d->AudtDetlStep(+1);
        EXPECT_EQ(AudtStor.ScanSlct, 2);
        d->AudtDetlStep(-1);
        EXPECT_EQ(AudtStor.ScanSlct, 1);
        EXPECT_EQ(d->txtItem[3]->text(), AudtStor.Scan[1][5]);
        MsgBoxRec box;
        // The entry is checked when it loses the focus, and focus changes need an active window.
        // With 3 typed and two scans read, moving to Close raises the range prompt.
        QApplication::setActiveWindow(d);
        d->txtAscn->setFocus();
        d->txtAscn->setText(QStringLiteral("3"));
        d->cmdClos->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(box.Prompts(), QStringList{"Value must lie between 1 and 2."});
        // A valid number goes in before the focus moves again, otherwise the prompt would come
        // back.
        d->txtAscn->setText(QStringLiteral("1"));
        d->spnAscn->setFocus();
        QApplication::processEvents();
        QTest::mouseClick(d->txtItem[38], Qt::LeftButton);
        QPointer<frmAudtAnlz> a = d->Anlz;
        ASSERT_NE(a, nullptr);
        // The 24 analysis values occupy slots 10 to 33 of a scan.
        for (int i = 0; i < 24; ++i)
            EXPECT_EQ(a->txtCmpt[size_t(i)]->text(), AudtStor.Scan[1][size_t(10 + i)]) << i;
        // Closing the details window must take the analysis window with it, whether that one is
        // deleted or just hidden.
        d->cmdClos->click();
        QApplication::processEvents();
        EXPECT_TRUE(a.isNull() || !a->isVisible());
        bSeen = true;
    };
    // Whatever the checks find, the details window goes, so that the audit window stops waiting.
    WhenUp([] { return FormFind(QStringLiteral("frmAudtDetl")); }, [&](QWidget *w) {
        // The checks normally close the window themselves, so it may be gone when they return; the
        // pointer then reads null and it is not closed twice.
        QPointer<QWidget> p(w);
        if (auto *d = qobject_cast<frmAudtDetl *>(w))
            Chck(d);
        if (p)
            p->close();
    });
    // Does not return until the details window closes, so WhenUp has to be set up before this
    // click.
    m_w->cmdDetl->click();
    EXPECT_TRUE(bSeen);
    EXPECT_TRUE(m_w->isEnabled());
    EXPECT_EQ(m_w->txtAscn->text(), "1");

    // The longest sequence: a differential emulsion meter with components whose base differs.
    MetrOnlnRec &o = Onln();
    o.Clss.PrdGrup = 4;
    o.RefTemp = 15.0f;
    QPointer<frmAudtDetl> d = qobject_cast<frmAudtDetl *>(FormOpen(QStringLiteral("frmAudtDetl")));
    ASSERT_NE(d, nullptr);
    d->OwnrSet(m_w);
    EXPECT_EQ(d->nLabl, 60);
    EXPECT_EQ(d->gnOvfl, 0);
    EXPECT_FALSE(d->pnlItem[59]->isHidden());
    d->close();
}

// 39 pairs narrow the details window to two columns; a 40th keeps the third column's width though
// the column stands empty.
TEST_F(AudtForm, FortyDetailPairsKeepTheFullWidth)
{
    Onln().CmptSlct = 0x7;
    QPointer<frmAudtDetl> d = qobject_cast<frmAudtDetl *>(FormOpen(QStringLiteral("frmAudtDetl")));
    ASSERT_NE(d, nullptr);
    d->OwnrSet(m_w);
    ASSERT_EQ(d->nLabl, 39);
    // Taken before the fortieth pair is added, as the base for the width comparison.
    const int w39 = d->sizeHint().width();
    d->AudtDetlAdd(QStringLiteral("Fortieth"), false);
    // The new pair is laid out by this call, so the panels and the width are checked after it.
    d->AudtDetlFit();
    EXPECT_TRUE(d->pnlItem[39]->isVisibleTo(d));
    EXPECT_TRUE(d->pnlItem[40]->isHidden());
    // 3630 / 15 is 242, the least by which the window must grow.
    EXPECT_GE(d->sizeHint().width() - w39, 3630 / 15);
    d->close();
}

// Compares logs and pages with stored files, and some rows also with text built here, so that
// those rows do not rest on the stored files alone. Each output is made from the last Read.
TEST_F(AudtForm, LogAndPrintGoldenFiles)
{
    RptPin pin(false);
    Onln().Tag = QStringLiteral("FT-301");
    m_w->AudtLabels();
    Read(2);
    ASSERT_EQ(AudtStor.ScanCnt, 2);
    // The answer for the file dialog is set before the click that asks for it; true goes with the
    // .csv file and false with the .log file.
    LogfAnsw(QStringLiteral("gas.csv"), true);
    m_w->cmdLogf->click();
    LogfAnsw(QStringLiteral("gas.log"), false);
    m_w->cmdLogf->click();
    Golden(FileData(pin.Path("gas.csv")), "Audt", "GasDfpr.csv");
    Golden(FileData(pin.Path("gas.log")), "Audt", "GasDfpr.log");
    // Rows of the main page as the audit report lays them out, by hand: TAB, label padded to 79,
    // value; the geometry table in columns of 40, 20 and 16.
    const QByteArray sLog = FileData(pin.Path("gas.log"));
    const auto Row = [](const char *l, const char *v) { return "\t" + QByteArray(l).leftJustified(79, ' ') + v + "\r\n"; };
    EXPECT_TRUE(sLog.contains("    Meter 3:\r\n" + Row("Tag", "FT-301")));
    EXPECT_TRUE(sLog.contains(Row("Barometric pressure (kPaa)", "101.325")));
    EXPECT_TRUE(sLog.contains("\tOrifice/pipe geometric parameters" + QByteArray(7 + 20, ' ') + "Orifice plate   Meter tube\r\n"));
    EXPECT_TRUE(sLog.contains("\t" + QByteArray(40, ' ') + "Coefficient" + QByteArray(9, ' ') + "0               0\r\n"));
    EXPECT_TRUE(sLog.contains("    " + QByteArray(75, '_') + "\r\n\r\n" + Row("Scan", "1")));
    pin.PrntRec();
    m_w->cmdPrnt->click();
    ASSERT_TRUE(pin.rec);
    EXPECT_EQ(pin.rec->Page(), 4);
    Golden(pin.rec->Text().toUtf8(), "Audt", "GasDfpr.prn");

    // Another meter of another kind is current: the pages are still those of the last Read.
    MetrOnln[3].Clss.PrdGrup = 1;
    // MetrOnln counts from 0, so its element 3, changed above, is the meter 4 selected here. The
    // new log must still equal the first byte for byte.
    MetrSlct(4, false);
    LogfAnsw(QStringLiteral("again.log"), false);
    m_w->cmdLogf->click();
    EXPECT_EQ(FileData(pin.Path("again.log")), FileData(pin.Path("gas.log")));

    MsgBoxRec box;
    // This time the recorder makes the printing fail, and the user must be told by one prompt.
    pin.PrntRec(4);
    m_w->cmdPrnt->click();
    EXPECT_EQ(box.Prompts(), QStringList{PrntFailText});

    // Back to meter 3, now as a linear emulsion meter in other units. A new Read has to follow the
    // labels, since the pages belong to the last Read.
    MetrSlct(3, false);
    MetrOnlnRec &o = Onln();
    o.Clss.Devc = 1;
    o.Clss.ClssWord = 1;
    o.Clss.PrdGrup = 4;
    o.Clss.UnitSyst = 1;
    SiteImage.Opts = 0x4;
    m_w->AudtLabels();
    EXPECT_EQ(m_w->lblBrPs->text(), "Barometric pressure (psia)");
    EXPECT_EQ(m_w->lblDfmT->text(), QString::fromUtf8("Temperature (°F)"));
    Read(1);
    ASSERT_EQ(AudtStor.ScanCnt, 1);
    LogfAnsw(QStringLiteral("lin.csv"), true);
    m_w->cmdLogf->click();
    LogfAnsw(QStringLiteral("lin.log"), false);
    m_w->cmdLogf->click();
    Golden(FileData(pin.Path("lin.csv")), "Audt", "LinrEmul.csv");
    Golden(FileData(pin.Path("lin.log")), "Audt", "LinrEmul.log");
}

// Firmware and the option word decide how the values read are spread over the 24 component slots;
// the three cases use the same values and mask.
TEST(AudtDist, AnalysisSlotsByPackingAndFirmware)
{
    // Both globals are saved here and restored at the end; the checks are EXPECTs, so a failure
    // does not skip the restore.
    const MdlTCurrRec mdlT = MdlTCurr;
    const int32_t nOpts = SiteImage.Opts;
    QStringList aRead;
    for (int i = 1; i <= 24; ++i)
        aRead << QStringLiteral("v%1").arg(i);
    // Bits 0, 4 and 23 select the first, fifth and last component.
    const int32_t nMask = 1 | (1 << 4) | (1 << 23);
    struct Case { int32_t nFirm, nOpts; QStringList aWant; };
    QStringList aPckd(24, QStringLiteral("0")), aAll = aRead, aMask(24, QStringLiteral("0"));
    // Packed values come without gaps: v1, v2 and v3 go to slots 0, 4 and 23, and the slots not
    // selected read "0".
    aPckd[0] = "v1", aPckd[4] = "v2", aPckd[23] = "v3";
    aMask[0] = "v1", aMask[4] = "v2", aMask[23] = "v3";
    // Firmware 0x205 packs when option 0x1000 is set and otherwise gives 24 values in place; 0x204
    // follows the mask without that option.
    for (const Case &c : {Case{0x205, 0x1000, aPckd}, Case{0x205, 0, aAll}, Case{0x204, 0, aMask}}) {
        MdlTCurr.FirmVrsn = c.nFirm;
        SiteImage.Opts = c.nOpts;
        const auto a = AudtAnlzDist(aRead, nMask);
        EXPECT_EQ(QStringList(a.begin(), a.end()), c.aWant) << c.nFirm << " " << c.nOpts;
    }
    MdlTCurr = mdlT;
    SiteImage.Opts = nOpts;
}

} // namespace
