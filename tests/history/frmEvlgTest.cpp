// The Event Log window against the simulated module: a whole session step by step through the
// buttons, the gate on Commit, the event boxes, and the log files and printed pages.
#include "forms/FormUtil.h"
#include "history/frmEvlg.h"
#include "history/HistCtrl.h"
#include "link/CommCnct.h"
#include "platform/MbusCtrl.h"
#include "platform/MsgBox.h"
#include "projfile/PrntCnfg.h"
#include "tests/history/HistGui.h"
#include "tests/history/RkivFixt.h"
#include "tests/modsim/SimEvlg.h"
#include "tests/support/ApplTest.h"
#include "tests/support/SeamRec.h"

#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Opens the Event Log window on a simulated module that has five events waiting, 1000 to 1004. The
// tests press the window's buttons and then compare three things: the step of its exchange, the
// enabled buttons, and what the simulator received. Model data, site data and LogfDone are globals
// that the window works with, so the fixture sets them before the window opens and puts them back
// afterwards.
class EvlgForm : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        m_mdlT = MdlTCurr;
        MdlTCurr.Mtrs = 16;
        MdlTCurr.Strs = 4;
        MdlTCurr.FirmVrsn = 0x0207;
        MdlTCurr.PlcI = true;
        MdlTCurr.Mnam = QStringLiteral("QMX-1756");
        MdlTCurr.VrsnText = QStringLiteral("2.07");
        SiteImage.SiteName = QStringLiteral("North Terminal");
        SiteImage.PjctName = QStringLiteral("Station 7");
        ASSERT_TRUE(m_link.Start()) << m_link.sim.Error().toStdString();
        // Start binds the link at the polling level, so the write level is set after it; the
        // session and commit steps write to the module.
        PortLocl.CnctLvl = CnctLvlWrit;
        m_evlg = std::make_unique<SimEvlg>(m_link.sim);
        // The module clock is in seconds, and 86400 shows as 1996-01-02.00:00:00.
        m_evlg->WclkSet(86400);
        // The third number is the event that comes next and the last one is the first event not
        // yet downloaded, so 1005 - 1000 = 5 events are pending.
        m_evlg->HeadSet(500, 0, 1005, 900, 1000);
        Open();
    }
    void TearDown() override
    {
        // The window goes before the simulator and the link it talks to. A test may have closed it
        // already; m_w is then null if the window was deleted, and deleting null does nothing.
        if (m_w)
            m_w->close();
        QApplication::processEvents();
        delete m_w.data();
        m_evlg.reset();
        m_link.Stop();
        SiteImage = SiteImageRec{};
        MdlTCurr = m_mdlT;
        LogfDone = false;
        ApplTest::TearDown();
    }
    void Open()
    {
        // The form has to be registered before FormOpen can find it by name. A failed assertion
        // here just leaves Open, but GoogleTest skips the test body after a fatal failure during
        // SetUp, so no test goes on with a null m_w.
        EvlgFormReg();
        m_w = qobject_cast<frmEvlg *>(FormOpen(QStringLiteral("frmEvlg")));
        ASSERT_NE(m_w, nullptr);
        QApplication::processEvents();
    }
    // Which of Poll, Download, Log, Print, Commit and Abandon are on.
    QString Enbl() const
    {
        // One digit a button in the order of the list: "110001" means that Poll, Download and
        // Abandon are on.
        QString s;
        for (QPushButton *b : {m_w->cmdPoll, m_w->cmdDnld, m_w->cmdLogf, m_w->cmdPrnt, m_w->cmdCmit, m_w->cmdAbdn})
            s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    // The steps as the tests see them: 1 after Poll, 2 after Download, 3 once the events are
    // logged or printed, 4 when the session has timed out, 5 when it is over.
    int Step() const { return m_w->Xchg->Step; }

    MdlTCurrRec m_mdlT;
    HistLink m_link;
    std::unique_ptr<SimEvlg> m_evlg;
    // Turns null by itself when the window is deleted, which lets the tests and TearDown ask
    // whether it still exists.
    QPointer<frmEvlg> m_w;
};

TEST_F(EvlgForm, WholeSessionThroughTheButtons)
{
    // Makes a temporary folder the current one, so the bare file names given to the log dialog end
    // up there.
    RptPin pin(false);
    MsgBoxRec box;
    EXPECT_EQ(Enbl(), "100000");
    EXPECT_FALSE(m_w->lblSnSt->isVisible());
    EXPECT_EQ(m_w->lblStep->text(), "Step 1: \"Poll\" to fetch event log status and prepare to set up session.");
    m_w->cmdPoll->click();
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(Enbl(), "110001");
    EXPECT_EQ(m_w->txtDnld->text(), "5");
    EXPECT_EQ(m_w->lblEvCt->text(), "Event count: 5");
    m_w->cmdDnld->click();
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(Enbl(), "001101");
    EXPECT_EQ(m_w->lblSnSt->text(), "Session Open");
    // One heading row and five events; row 1 holds the oldest pending event.
    EXPECT_EQ(m_w->grdEvlg->rowCount(), 6);
    EXPECT_EQ(m_w->grdEvlg->item(1, 0)->text(), "1000");
    EXPECT_EQ(m_w->grdEvlg->item(1, 0)->font().family(), "Liberation Mono");
    // The answer is set up before the click, because the dialog is modal and the click does not
    // return until it has closed.
    LogfAnsw(QStringLiteral("evlg.csv"), true);
    m_w->cmdLogf->click();
    EXPECT_EQ(Step(), 3);
    // Writing the log is what turns Commit on, the fifth digit.
    EXPECT_EQ(Enbl(), "001111");
    // With the request log emptied here, the first entry after the click is the commit itself: one
    // register written at 65400.
    m_link.sim.LogClr();
    box.Answer(vbYes);
    m_w->cmdCmit->click();
    EXPECT_EQ(box.Prompts(), QStringList{"Do you want the module to mark the saved events as downloaded?"});
    EXPECT_EQ(m_link.Reqs(1).first(), (HistReq{16, 65400, 1}));
    // The module's download mark moves from 1000 past the last saved event, 1004.
    EXPECT_EQ(m_evlg->NextDnld(), 1005);
    EXPECT_EQ(Step(), 5);
    EXPECT_EQ(Enbl(), "100000");
    // An empty grid still has two rows, the heading and one blank row.
    EXPECT_EQ(m_w->grdEvlg->rowCount(), 2);

    // A refused session commit times out; only Log, Print, Abandon and Close stay.
    m_evlg->HeadSet(500, 0, 1010, 900, 1005);
    m_w->cmdPoll->click();
    m_w->cmdDnld->click();
    LogfAnsw(QStringLiteral("evlg2.csv"), true);
    m_w->cmdLogf->click();
    m_link.sim.FaltSet(16, 65400, ModSimFalt::Excp(4));
    box.Answer(vbYes);
    m_w->cmdCmit->click();
    EXPECT_EQ(Step(), 4);
    EXPECT_EQ(Enbl(), "001101");
    EXPECT_EQ(m_w->lblSnSt->text(), "Session Timed Out");
    // The fault is lifted so that Abandon can reach the module again; SesnOpen then shows that the
    // session has ended there and not just in the window.
    m_link.sim.FaltClr();
    box.Answer(vbYes);
    m_w->cmdAbdn->click();
    EXPECT_EQ(Step(), 5);
    EXPECT_FALSE(m_evlg->SesnOpen());
}

// A close asked between two transactions of the Download waits for the whole command.
TEST_F(EvlgForm, CloseBetweenTheReadsOfADownloadWaitsForIt)
{
    m_w->cmdPoll->click();
    int n = 0;
    const auto k = QObject::connect(ocxMbus(), &MbusCtrl::Complete, m_w.data(), [&] {
        // The click is queued, so it does not run inside the signal handler but from the event
        // loop while the Download waits for its next answer. That is the moment in which closing
        // could delete the window under its own running command.
        if (++n == 1)
            QMetaObject::invokeMethod(m_w->cmdClos, "click", Qt::QueuedConnection);
    });
    m_w->cmdDnld->click();
    // The handler refers to the local n, so it is disconnected before the later Close.
    QObject::disconnect(k);
    ASSERT_FALSE(m_w.isNull()) << "the window went while its command ran";
    // More than one completed transaction shows that the queued click had a gap between reads to
    // fall into.
    EXPECT_GT(n, 1);
    EXPECT_TRUE(m_w->isVisible());
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(m_w->grdEvlg->rowCount(), 6);
    m_w->cmdClos->click();
    QApplication::processEvents();
    EXPECT_TRUE(m_w.isNull() || !m_w->isVisible()) << "the window goes once the command has ended";
}

TEST_F(EvlgForm, Before206CommitPurgesAndTheTimerStillRuns)
{
    // The version is changed before Poll, so the whole exchange runs the older way: the set-up
    // panel stays off, Abandon stays off after the Download, and Commit purges instead of moving a
    // download mark.
    MdlTCurr.FirmVrsn = 0x0205;
    SiteImage.EvlgTmot = 90;
    RptPin pin(false);
    MsgBoxRec box;
    m_w->cmdPoll->click();
    EXPECT_FALSE(m_w->pnlStup->isEnabled());
    EXPECT_EQ(m_w->txtEvSt->text(), "1000");
    m_w->cmdDnld->click();
    EXPECT_EQ(Enbl(), "001100");
    EXPECT_TRUE(m_w->Xchg->tmrSesn->isActive());
    // The timer's handler is called by hand instead of waiting; two ticks use up the time-out of
    // 90. The events are still in the window, so Log and Print stay on.
    m_w->Xchg->TmrTick();
    m_w->Xchg->TmrTick();
    EXPECT_EQ(Step(), 4);
    EXPECT_EQ(Enbl(), "001100");
    pin.PrntRec();
    // Printing after the time-out still leads to step 3, and so to Commit.
    m_w->cmdPrnt->click();
    EXPECT_EQ(Step(), 3);
    m_link.sim.LogClr();
    box.Answer(vbYes);
    m_w->cmdCmit->click();
    EXPECT_EQ(box.Prompts(), QStringList{"Do you want the module to purge the downloaded events?"});
    // The purge is a 1 written to register 200, not a write to the session register at 65400.
    EXPECT_EQ(m_link.Reqs(1).first(), (HistReq{16, 200, 1}));
    EXPECT_EQ(m_link.sim.Hold(200), 1);
    EXPECT_EQ(Step(), 5);
}

TEST_F(EvlgForm, CommitNeedsThisSessionWrittenOrPrinted)
{
    RptPin pin(false);
    LogfDone = true;  // an earlier session's log since the window loaded
    m_w->cmdPoll->click();
    m_w->cmdDnld->click();
    // An empty name cancels the dialog. Nothing is written, so the step stays 2 and Commit stays
    // off although LogfDone was true beforehand.
    LogfAnsw(QString(), true);
    m_w->cmdLogf->click();
    EXPECT_EQ(Step(), 2);
    EXPECT_FALSE(m_w->cmdCmit->isEnabled());

    MsgBoxRec box;
    // The recording printer fails at 3, part-way through the job. A print that did not finish must
    // not count as saved events, or Commit would let the module give up events nobody has on
    // paper.
    pin.PrntRec(3);
    m_w->cmdPrnt->click();
    EXPECT_EQ(box.Prompts(), QStringList{PrntFailText});
    EXPECT_EQ(Step(), 2);
    EXPECT_FALSE(m_w->cmdCmit->isEnabled());
}

// A download that fails part-way leaves the grid and the report as they were before it, so that
// the next one shows and logs each event once: a session whose second fetch is refused, and a ring
// whose 21st event cannot be read.
TEST_F(EvlgForm, FailedDownloadLeavesGridAndReportAsBefore)
{
    RptPin pin(false);
    QTimer tmr;
    // An interval of 0 fires on each pass of the event loop, so the timer can watch the grid fill
    // while the Download waits. More than 14 rows means that part of the events has arrived; from
    // then on reads at 65400 are refused, which breaks a later fetch. The timer stops itself so
    // that the fault is set once.
    tmr.setInterval(0);
    QObject::connect(&tmr, &QTimer::timeout, [&] {
        if (m_w->grdEvlg->rowCount() > 14) {
            tmr.stop();
            m_link.sim.FaltSet(3, 65400, ModSimFalt::Excp(4));
        }
    });
    struct Case { int32_t nFirm; std::function<void()> fnFalt; };
    const Case aCase[] = {
        {0x0207, [&] { tmr.start(); }},
        {0x0205, [&] { m_link.sim.FaltSet(4, 40008 + 8 * 20, ModSimFalt::Excp(4)); }},
    };
    m_evlg->HeadSet(500, 40, 1040, 900, 1000);
    for (const Case &c : aCase) {
        SCOPED_TRACE(c.nFirm);
        MdlTCurr.FirmVrsn = c.nFirm;
        // Ends whatever the previous case left open, so that Poll starts a new session under the
        // other version.
        m_w->Xchg->EvlgStepSet(EvlgStepEndd);
        m_w->cmdPoll->click();
        // The fault is armed after Poll, so that the Download is the command that meets it.
        c.fnFalt();
        m_w->cmdDnld->click();
        // Back at step 1 the Download can be pressed again without another Poll. The grid has its
        // heading and a blank row, and the report has just its column line; rows left from the
        // failed attempt would appear twice after the next one.
        EXPECT_EQ(Step(), 1);
        EXPECT_EQ(m_w->grdEvlg->rowCount(), 2);
        EXPECT_EQ(m_w->grdEvlg->item(1, 0), nullptr);
        EXPECT_EQ(m_w->EvlgRpt.Line.size(), 1);
        EXPECT_TRUE(m_w->EvlgRpt.Csv[2].isEmpty());

        m_link.sim.FaltClr();
        m_w->cmdDnld->click();
        ASSERT_EQ(Step(), 2);
        EXPECT_EQ(m_w->grdEvlg->rowCount(), 41);
        EXPECT_EQ(m_w->grdEvlg->item(40, 0)->text(), "1039");
        // The version goes into the name in decimal, 519 for 0x0207 and 517 for 0x0205, which
        // keeps the two logs apart.
        const QString sName = QStringLiteral("evlg%1.log").arg(c.nFirm);
        LogfAnsw(sName, false);
        m_w->cmdLogf->click();
        const QString sLog = QString::fromUtf8(FileData(pin.Path(sName)));
        // The first event, the one whose read failed in the second case, and the last. The line
        // break and four blanks in front tie the match to the event column, so the same digits in
        // a value do not count.
        for (const char *e : {"1000", "1020", "1039"})
            EXPECT_EQ(sLog.count(QStringLiteral("\n    %1 ").arg(QLatin1String(e))), 1) << e;
    }
}

// Every Poll shows the module's site and project names again, the second of step 1 as well.
TEST_F(EvlgForm, SecondPollRefreshesTheNames)
{
    m_w->cmdPoll->click();
    ASSERT_EQ(Step(), 1);
    EXPECT_EQ(m_w->txtSnam->text(), "North Terminal");
    // Text that would still be there if a Poll in step 1 left the names alone.
    m_w->txtSnam->setText(QStringLiteral("typed"));
    SiteImage.SiteName = QStringLiteral("South Terminal");
    SiteImage.PjctName = QStringLiteral("Station 8");
    m_w->cmdPoll->click();
    EXPECT_EQ(m_w->txtSnam->text(), "South Terminal");
    EXPECT_EQ(m_w->txtPjct->text(), "Station 8");
}

TEST_F(EvlgForm, EventBoxesWrapAndRefuse)
{
    MsgBoxRec box;
    m_w->cmdPoll->click();
    // The start box can be edited once the manual selection is ticked.
    m_w->ckbEvMn->click();
    ASSERT_TRUE(m_w->txtEvSt->isEnabled());
    // Event numbers are 16 bits wide and wrap at both ends: one below 0 is 65535. Shift with the
    // up key adds 10, so 65530 becomes 65540 - 65536 = 4.
    m_w->Xchg->EvSt = 0;
    m_w->EvlgEvStStep(-1);
    EXPECT_EQ(m_w->txtEvSt->text(), "65535");
    m_w->Xchg->EvEn = 65530;
    QTest::keyClick(m_w->txtEvEn, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(m_w->txtEvEn->text(), "4");
    m_w->txtEvSt->setFocus();
    m_w->txtEvSt->setText(QStringLiteral("70000"));
    // Moving the focus away is what has the typed number checked.
    m_w->cmdClos->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(box.Prompts(), QStringList{"Value must lie between 0 and 65535."});
    // The test does not focus the box again, so it counts on the refusal having kept the focus
    // there; leaving it a second time then takes 1200.
    m_w->txtEvSt->setText(QStringLiteral("1200"));
    m_w->cmdClos->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(m_w->Xchg->EvSt, 1200);
    m_w->ckbEvMn->click();
    EXPECT_EQ(m_w->txtEvSt->text(), "1000") << "clearing the manual selection takes the pending range again";
}

TEST_F(EvlgForm, LogAndPrintGoldenFiles)
{
    // Each record is the ID tag, the timestamp, the old value and the new value. They are stored
    // as events 1000 to 1007, which leaves e at 1008 as the next event number.
    const SimEvlgRcrd aRcrd[] = {
        {0x82320300, 86400, 0xFFFFFFFE, 5},      {0x801F0705, 86400, 0x42280000, 0x7F800000},
        {0x831E0200, 0, 0x00002A3F, 0x00001203}, {0x4C000007, 86400, 3, 4},
        {0x00000004, 86400, 9, 0},               {0x83110201, 86400, 10000, 20000},
        {0x92000000, 86400, 1, 2},               {0x00000008, 86400, 0xAB, 1},
    };
    uint16_t e = 1000;
    for (const SimEvlgRcrd &r : aRcrd)
        m_evlg->RcrdSet(e++, r);
    m_evlg->HeadSet(500, 0, e, 900, 1000);
    for (bool bComma : {false, true}) {
        SCOPED_TRACE(bComma);
        // A new pin for each pass brings its own folder and separators, and restores the old ones
        // at the end of the pass. Nothing is committed, so the second pass downloads the same
        // eight events.
        RptPin pin(bComma);
        m_w->Xchg->EvlgStepSet(EvlgStepEndd);
        m_w->cmdPoll->click();
        m_w->cmdDnld->click();
        const QString sSfx = bComma ? QStringLiteral("Semi") : QString();
        LogfAnsw(QStringLiteral("evlg.csv"), true);
        m_w->cmdLogf->click();
        // Logging leaves the events in place, so the text file comes from the same Download as the
        // CSV.
        LogfAnsw(QStringLiteral("evlg.log"), false);
        m_w->cmdLogf->click();
        Golden(FileData(pin.Path("evlg.csv")), "Evlg", "Dcod" + sSfx + ".csv");
        Golden(FileData(pin.Path("evlg.log")), "Evlg", "Dcod" + sSfx + ".log");

        // The column line and two event lines as the report lays them out, by hand: fields padded
        // (or cut) to 5, 9, 31, 19 and 19 with two blanks between; the CSV's separator is the list
        // separator and four blanks, its titles behind 14 blanks, its events after an empty line.
        const auto Line = [](QStringList f) {
            const int w[] = {5, 9, 31, 19, 19};
            // The last argument makes leftJustified cut longer text as well as pad shorter text:
            // "1003" becomes five characters wide. The sixth field, the new value, is neither
            // padded nor cut.
            for (int i = 0; i < 5; ++i)
                f[i] = f[i].leftJustified(w[i], QLatin1Char(' '), true);
            return QStringLiteral("    ") + f.join(QStringLiteral("  ")) + QStringLiteral("\r\n");
        };
        const QString sLog = QString::fromUtf8(FileData(pin.Path("evlg.log")));
        const QString sCsv = QString::fromUtf8(FileData(pin.Path("evlg.csv")));
        const QString S = bComma ? QStringLiteral(";    ") : QStringLiteral(",    ");
        EXPECT_TRUE(sLog.contains(Line({"Event", "ID tag", "Description", "Timestamp", "Old value", "New value"})));
        EXPECT_TRUE(sLog.contains(Line({"1003", "4C000007h", "Stream change (mtr 12)", "1996-01-02.00:00:00 (*)", "3", "4"})));
        EXPECT_TRUE(sLog.contains(Line({"1004", "00000004h", "PLC mode change", "1996-01-02.00:00:00", "offline", "online"})));
        // The titles were set when the window loaded, under the separator of that time.
        EXPECT_TRUE(sCsv.contains(QString(14, QLatin1Char(' ')) + QStringList{"Event", "ID tag", "Description", "Timestamp",
                                                                            "Old value", "New value"}.join(",    ") +
                                  QStringLiteral("\r\n\r\n1000") + S));
        EXPECT_TRUE(sCsv.contains(QStringLiteral("\r\n") +
                                  QStringList{"1003", "4C000007h", "Stream change (mtr 12)", "1996-01-02.00:00:00 (*)", "3", "4"}.join(S) +
                                  QStringLiteral("\r\n")));
    }

    RptPin pin(false);
    m_w->Xchg->EvlgStepSet(EvlgStepEndd);
    // 1070 - 1000 = 70 events, too many for one page. The report holds 71 lines with the column
    // line.
    m_evlg->HeadSet(500, 0, 1070, 900, 1000);
    m_w->cmdPoll->click();
    m_w->cmdDnld->click();
    ASSERT_EQ(m_w->EvlgRpt.Line.size(), 71);
    // The recorder is created when the print job opens, so the check of pin.rec below also shows
    // that a job was started.
    pin.PrntRec();
    m_w->cmdPrnt->click();
    ASSERT_TRUE(pin.rec);
    EXPECT_EQ(pin.rec->Page(), 2);
    EXPECT_EQ(pin.rec->PageLines(2).size(), pin.rec->PageLines(1).size() - 62);
    Golden(pin.rec->Text().toUtf8(), "Evlg", "Page70.prn");

    m_w->Xchg->EvlgStepSet(EvlgStepEndd);
    // The next event and the first one to download are both 1070, so nothing is pending.
    m_evlg->HeadSet(500, 0, 1070, 900, 1070);
    m_w->cmdPoll->click();
    m_w->cmdDnld->click();
    pin.PrntRec();
    m_w->cmdPrnt->click();
    ASSERT_TRUE(pin.rec);
    EXPECT_TRUE(pin.rec->Ended);
    // The job is opened and ended without a line, which also shows that rec belongs to this job
    // and not to the 70 events before. Printing an empty download still counts as done and leads
    // to step 3.
    EXPECT_TRUE(pin.rec->Lines.empty());
    EXPECT_EQ(Step(), 3);
}

} // namespace
