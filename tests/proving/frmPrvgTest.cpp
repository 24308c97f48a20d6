// The Meter Proving window against the simulated module: what a poll reads in each state, the
// instruction writes, Auto polling and its failures, the inputs, the staging and the grid.
#include "proving/frmPrvg.h"
#include "proving/PrvgView.h"
#include "tests/proving/PrvgTestEnv.h"
#include "tests/support/PrntSinkFwd.h"

#include "forms/FormUtil.h"
#include "tests/support/WdgtUtil.h"

#include "editors/frmBmap.h"
#include "project/PjctOper.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// Works the Meter Proving window through its widgets against the simulated module and compares the
// requests sent, the module's registers and what the window shows. The window polls as soon as it
// is shown, so the module and the connection level are prepared before Open(), and the log is
// cleared before the action whose requests count. A poll starts with the instruction echo and the
// status, and the status decides whether further blocks are read. Requests are written as
// function, first register and count.
class frmPrvgLink : public PrvgLink {
protected:
    frmPrvg *Open()
    {
        m_pForm = new frmPrvg;
        // Closing deletes the window, so tests that open one per case start each time with a new
        // window.
        m_pForm->setAttribute(Qt::WA_DeleteOnClose);
        m_pForm->show();
        QCoreApplication::processEvents();
        return m_pForm;
    }
    // These helpers carry the names of global ones and pass the window along. The leading :: is
    // needed, or the member would find itself.
    template <class T> T *Ctl(const QString &sName) const { return ::Ctl<T>(m_pForm, sName); }
    // Asks whether the widget would show within the window, so a hidden parent panel counts as
    // hidden too.
    bool Shown(const char *pName) const { return Ctl<QWidget>(QLatin1String(pName))->isVisibleTo(m_pForm); }
    void Entr(const char *pName, const QString &sText) { ::Entr(m_pForm, QLatin1String(pName), sText); }
    void Click(const QString &sName) { ::Click(m_pForm, sName); }

    // Becomes null by itself when the closed window is deleted.
    QPointer<frmPrvg> m_pForm;
};

TEST_F(frmPrvgLink, NoProveAndNoProverReadsEchoAndStatusOnly)
{
    Open();
    // Comparing the whole list also catches a third request: with no prove, the setup and run
    // blocks are not read.
    EXPECT_EQ(Reqs(2), (QList<PrvgReq>{{3, 65280, 42}, {4, 62400, 7}}));
    EXPECT_EQ(m_pForm->windowTitle(), "Meter Proving");
    EXPECT_TRUE(Shown("lblVRslNone"));
    EXPECT_EQ(Ctl<QLabel>("lblVRslNone")->text(), "Never Proved");
    EXPECT_FALSE(Shown("pnlVRsl"));
    EXPECT_FALSE(Shown("cmdCnct"));
    for (const char *p : {"txtMtr1", "txtOprt"}) {
        EXPECT_TRUE(Ctl<QLineEdit>(QLatin1String(p))->text().isEmpty()) << p;
        EXPECT_FALSE(Ctl<QLineEdit>(QLatin1String(p))->isEnabled()) << p;
    }
    for (const char *p : {"cmdEnab", "cmdAcpt", "cmdRjct", "ckbVCtl(0)", "ckbVCtl(15)", "cmdCtnu", "cmdRept"})
        EXPECT_FALSE(Ctl<QWidget>(QLatin1String(p))->isEnabled()) << p;
    for (const char *p : {"pnlUdir", "pnlBdir", "pnlMmtr", "pnlMRat"})
        EXPECT_FALSE(Shown(p)) << p;
}

TEST_F(frmPrvgLink, BelowPollingLevelTheWindowOffersConnect)
{
    PortLocl.CnctLvl = CnctLvlPort;
    PortLocl.CnctLvl = CnctLvlIdnt;
    Open();
    EXPECT_TRUE(Reqs().isEmpty());
    EXPECT_TRUE(Shown("cmdCnct"));
    // Nothing was read, so the window must not claim "Never Proved" either.
    EXPECT_FALSE(Shown("lblVRslNone"));
    EXPECT_FALSE(Shown("pnlVRsl"));
}

TEST_F(frmPrvgLink, EnabledBidirectionalProveReadsEveryBlockAndTheLineMeterRate)
{
    Prove(0x0100, 4, 2, 0, 3, 2);
    m_sim.HoldSet(SimPrvgInst, 4);
    // The staging word: phase 2 in the low bits and the forward seal 0x0200.
    m_sim.HoldSet(SimPrvgInst + 30, 0x0202);
    SimPrvgRate(m_sim, 4, 123.5f);
    Open();
    // Open() has already polled once; clearing the log leaves the requests of the click alone.
    m_sim.LogClr();
    Click(QStringLiteral("cmdPoll"));
    // Each run record takes 116 registers, read as 62 and 54. Record r starts at 62666 + 116 r, so
    // run 1 is at 62782 and run 2 at 62898. The average, record 0, is read last, followed by the
    // line meter's rate as a two-register value.
    const QList<PrvgReq> aWant{{3, 65280, 42}, {4, 62400, 7},  {4, 62410, 60}, {4, 62470, 60}, {4, 62530, 46},
                               {4, 62576, 80}, {4, 62656, 10}, {4, 62782, 62}, {4, 62844, 54}, {4, 62898, 62},
                               {4, 62960, 54}, {4, 62666, 62}, {4, 62728, 54}, {3, 15894, 2}};
    EXPECT_EQ(Reqs(int(aWant.size())), aWant);
    EXPECT_EQ(m_pForm->windowTitle(), "Meter Proving (Bidirectional Pipe)");
    EXPECT_TRUE(Shown("pnlBdir"));
    EXPECT_FALSE(Shown("pnlUdir"));
    EXPECT_TRUE(Shown("pnlMRat"));
    EXPECT_EQ(Ctl<QLineEdit>("txtMRat")->text(), "123.5");
    EXPECT_EQ(Ctl<QLabel>("dspActv")->text(), "Enabled");
    EXPECT_EQ(Ctl<QLabel>("dspRCpl")->text(), "2");
    EXPECT_EQ(Ctl<QLineEdit>("txtMtr1")->text(), "4");
    // An enabled prove fixes the meter, while the operator can still be entered for the
    // acceptance.
    EXPECT_FALSE(Ctl<QLineEdit>("txtMtr1")->isEnabled());
    EXPECT_TRUE(Ctl<QLineEdit>("txtOprt")->isEnabled());
    EXPECT_TRUE(Ctl<QPushButton>("cmdAcpt")->isEnabled());
    EXPECT_TRUE(Ctl<QPushButton>("cmdCtnu")->isEnabled());
    // Phase 2 with the forward leg sealed: Gate A lit, the arrow between the gates.
    EXPECT_EQ(Ctl<QLabel>("lblBdirGtGt")->text(), ">");
    EXPECT_EQ(Ctl<QLabel>("shpBdir(2)")->palette().color(QPalette::Window), QColor(0x80, 0xFF, 0x80));
    EXPECT_EQ(Ctl<QLabel>("shpBdir(3)")->palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
    // Average and two runs.
    auto *g = Ctl<QTableWidget>("grdVRdC");
    // The description, the average and two runs make four columns, so run r stands in column r +
    // 1.
    EXPECT_EQ(g->columnCount(), 4);
    EXPECT_EQ(g->item(0, 1)->text(), "Prove");
    EXPECT_EQ(g->item(0, 3)->text(), "Run 2");
    // Which rows exist depends on the prover, so a row is found by its kind. Row 0 is the heading,
    // so a found row is above 0.
    const int nRow = m_pForm->KindRow(20);
    ASSERT_GT(nRow, 0);
    EXPECT_EQ(g->item(nRow, 3)->text(), QString::number(SimPrvgPuls(20, 1)));
    EXPECT_EQ(g->item(0, 0)->text(), "Description \\ Run");
}

// Decided: an enabled prove whose line meter is not a meter of the module reads no flow rate.
TEST_F(frmPrvgLink, EnabledProveOfNoMeterReadsNoRate)
{
    for (int m : {0, 17}) {
        SCOPED_TRACE(m);
        Prove(0x0100, m, 1, 0, 3, 0);
        Open();
        m_sim.LogClr();
        Click(QStringLiteral("cmdPoll"));
        // Leaves time for a late rate request to arrive, which would otherwise go unnoticed.
        Spin(50);
        const QList<PrvgReq> a = Reqs(9);
        // The echo, the status, five setup and result blocks and the two halves of the average
        // make nine, as no run is completed. A rate read would be the tenth.
        EXPECT_EQ(a.size(), 9);
        for (const PrvgReq &r : a)
            EXPECT_FALSE(r.nFctn == 3 && r.nStrt != 65280) << r;
        EXPECT_FALSE(Shown("pnlMRat"));
        EXPECT_TRUE(Shown("pnlRunP"));
        EXPECT_TRUE(Shown("pnlUdir"));
        m_pForm->close();
        QCoreApplication::processEvents();
    }
}

// Numbers no meter, stream or run record of the module type can have are shown marked, in the
// unknown-code colour, and the grid never reaches past the run records.
TEST_F(frmPrvgLink, ImpossibleModuleValuesAreShownMarked)
{
    struct Case { int nMetr, nStrm; int16_t nDone, nSlct; const char *aWant[5]; int nCols; };
    // The last text is the run in progress, one more than those done: -3 gives "Unk -2", and 8 is
    // valid while its next run 9 is marked. The columns are the runs plus two, with the runs held
    // between 0 and 8: 12 done gives 10 and -3 gives 2.
    const Case aCase[] = {
        {99, 1, 2, 2, {"Unk 99", "1", "2", "2", "3"}, 4},
        {4, 7, -3, 0, {"4", "Unk 7", "Unk -3", "0", "Unk -2"}, 2},
        {4, 1, 12, 12, {"4", "1", "Unk 12", "Unk 12", "Unk 13"}, 10},
        {0, 0, 8, 9, {"Unk 0", "Unk 0", "8", "Unk 9", "Unk 9"}, 10},
    };
    const char *const aName[5] = {"dspMMt1", "dspMSm1", "dspRCpl", "dspRSlc", "dspRunP"};
    for (const Case &c : aCase) {
        SCOPED_TRACE(c.nMetr * 1000 + c.nDone);
        // Fills the records with a valid count of 2. The status alone is overwritten afterwards,
        // so no run is written outside the records.
        Prove(PrvgStatEnab | PrvgStatRunActv, 4, 1, 0, 3, 2);
        SimPrvgStat(m_sim, PrvgStatEnab | PrvgStatRunActv, c.nDone, c.nSlct);
        // Meter and stream share one register, the stream in the high byte: stream 7 of meter 4 is
        // 0x0704.
        m_sim.InptSet(SimPrvgFrst + 10, uint16_t(c.nStrm << 8 | c.nMetr));
        Open();
        for (int i = 0; i < 5; ++i) {
            auto *p = Ctl<QLabel>(QLatin1String(aName[i]));
            EXPECT_EQ(p->text(), QLatin1String(c.aWant[i])) << aName[i];
            const bool bMark = p->text().startsWith(QLatin1String("Unk"));
            // Checks both ways: marked texts have the unknown-code colour and ordinary ones stay
            // black.
            EXPECT_EQ(p->palette().color(QPalette::WindowText), bMark ? QColor(0xC0, 0, 0xC0) : QColor(0, 0, 0))
                << aName[i];
        }
        EXPECT_EQ(Ctl<QTableWidget>("grdVRdC")->columnCount(), c.nCols);
        m_pForm->close();
        QCoreApplication::processEvents();
    }
}

TEST_F(frmPrvgLink, EnableSendsTheSetupBlockAndPauseTheCommandWord)
{
    SimPrvgInstall(m_sim);
    // Set before the window opens, since a prover without a prove is what enables the meter field
    // and the setup options.
    PrvrTypeOnln = 2;
    Open();
    EXPECT_TRUE(Ctl<QLineEdit>("txtMtr1")->isEnabled());
    Entr("txtMtr1", QStringLiteral("4"));
    Entr("txtOprt", QStringLiteral("Shift B"));
    for (const char *p : {"ckbVCtl(0)", "ckbVCtl(1)", "ckbVCtl(15)"})
        Click(QLatin1String(p));
    m_sim.LogClr();
    Click(QStringLiteral("cmdEnab"));
    // Enabling sends setup and command in a single write, so the module never sees the command
    // without its inputs.
    EXPECT_EQ(Reqs(1), (QList<PrvgReq>{{16, 65280, 29}}));
    // Expected block: the meter in register 0, the operator from register 4 with two characters
    // each, the options in 26 and the command in 28. "Shift B" has seven characters, so its last
    // register has a zero low byte. Boxes 0, 1 and 15 make 0x8003.
    QList<uint16_t> aWant(29, 0);
    aWant[0] = 4;
    aWant[4] = uint16_t('S' << 8 | 'h');
    aWant[5] = uint16_t('i' << 8 | 'f');
    aWant[6] = uint16_t('t' << 8 | ' ');
    aWant[7] = uint16_t('B' << 8);
    aWant[26] = 0x8003;
    aWant[28] = 2;
    QList<uint16_t> aGot;
    for (int k = 0; k < 29; ++k)
        aGot.append(m_sim.Hold(SimPrvgInst + k));
    EXPECT_EQ(aGot, aWant);
    EXPECT_EQ(m_sim.Inpt(SimPrvgFrst), 0x0100) << "the module took the prove";

    m_sim.LogClr();
    // With false, only the command word goes out, at 65280 + 28 = 65308. The setup sent before
    // stays in the module.
    EXPECT_TRUE(m_pForm->PrvgInstPut(PrvgCmndPaus, false));
    EXPECT_EQ(Reqs(1), (QList<PrvgReq>{{16, 65308, 1}}));
    EXPECT_EQ(m_sim.Hold(SimPrvgInst + 28), 0x1000);
    // The mask picks enabled, paused and rejected: 0x0500 means the prove is still enabled and now
    // paused.
    EXPECT_EQ(m_sim.Inpt(SimPrvgFrst) & 0x0510, 0x0500);
    m_sim.LogClr();
    EXPECT_TRUE(m_pForm->PrvgInstPut(PrvgCmndRjct, false));
    EXPECT_EQ(m_sim.Hold(SimPrvgInst + 28), 8);
    EXPECT_EQ(m_sim.Inpt(SimPrvgFrst) & 0x0510, 0x0010) << "the rejected prove is over";
}

TEST_F(frmPrvgLink, ExceptionOneCountsAsSuccessOtherFailuresDoNot)
{
    SimPrvgMdul m;
    // Makes the module answer the instruction writes with exception 1, which the window must take
    // as success.
    m.bXcp1 = true;
    SimPrvgInstall(m_sim, m);
    PrvrTypeOnln = 1;
    Open();
    EXPECT_TRUE(m_pForm->PrvgInstPut(PrvgCmndEnab, true));
    EXPECT_TRUE(m_pForm->PrvgInstPut(PrvgCmndCtnu, false));
    // The tolerance for exception 1 holds for the write alone. Left on, it would hide the same
    // failure in later requests.
    EXPECT_FALSE(LinkSesn.Xcp1Ok);
    m_sim.FaltSet(16, 65308, ModSimFalt::Excp(2));
    // Exception 2 on the same register is a real failure, and the flag must be off on this path as
    // well.
    EXPECT_FALSE(m_pForm->PrvgInstPut(PrvgCmndCtnu, false));
    EXPECT_FALSE(LinkSesn.Xcp1Ok);
}

TEST_F(frmPrvgLink, ACommandDuringAPollSendsNothing)
{
    SimPrvgInstall(m_sim);
    PrvrTypeOnln = 1;
    Open();
    // Holds back the answer to the status read, so the poll is still under way when the command is
    // tried.
    m_sim.FaltSet(4, 62400, ModSimFalt::Gate());
    m_sim.LogClr();
    // Starts as true, so the check below passes only if the command ran and was refused.
    bool bSent = true;
    GateAct act(m_sim, [this, &bSent] { bSent = m_pForm->PrvgInstPut(PrvgCmndCtnu, false); });
    Click(QStringLiteral("cmdPoll"));
    ASSERT_TRUE(QTest::qWaitFor([&act] { return act.bDone; }, 30000));
    EXPECT_FALSE(bSent);
    EXPECT_EQ(Reqs(2), (QList<PrvgReq>{{3, 65280, 42}, {4, 62400, 7}}));
}

TEST_F(frmPrvgLink, AutoPollingStopsAtAFailedReadAndDropsTicksDuringAPoll)
{
    Open();
    Entr("txtPoll", QStringLiteral("0.5"));
    // The entry is in seconds and the timer in milliseconds: 0.5 gives 500.
    EXPECT_EQ(m_pForm->tmrPoll->interval(), 500);
    // Each poll's status read takes longer than the period: ticks that fall during it are dropped.
    m_sim.FaltSet(4, 62400, ModSimFalt::Dlay(650));
    m_sim.LogClr();
    Click(QStringLiteral("optPoll(1)"));
    EXPECT_TRUE(m_pForm->tmrPoll->isActive());
    const QList<PrvgReq> a = m_link.Reqs(4, 30000);
    ASSERT_GE(a.size(), 4);
    // A whole poll without a prove is the echo and then the status, so the requests must
    // alternate. A tick let in during a poll would put a second echo next to the first.
    for (int i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i].nStrt, i % 2 == 0 ? 65280 : 62400) << "request " << i << " of whole polls only";

    // The next status read now fails, which must put the window back to Manual and stop the timer.
    m_sim.FaltSet(4, 62400, ModSimFalt::Excp(2));
    EXPECT_TRUE(QTest::qWaitFor([this] { return Ctl<QRadioButton>("optPoll(0)")->isChecked(); }, 30000));
    EXPECT_TRUE(Ctl<QRadioButton>("optPoll(0)")->isChecked());
    EXPECT_FALSE(m_pForm->tmrPoll->isActive());
    const int n = int(m_sim.Log().size());
    // 700 ms is longer than the 500 ms period, so a timer still running would have added a request
    // by now.
    Spin(700);
    EXPECT_EQ(int(m_sim.Log().size()), n) << "no poll after Manual";
}

TEST_F(frmPrvgLink, UpdateTimeLimits)
{
    Open();
    Entr("txtPoll", QStringLiteral("0.0005"));
    EXPECT_EQ(m_box.Prompts(), QStringList{"Value must lie between 0.001 and 32.000."});
    // The refused entry must leave the period as it was, 4 seconds in a new window.
    EXPECT_EQ(m_pForm->tmrPoll->interval(), 4000);
    Entr("txtPoll", QStringLiteral("32"));
    // The upper limit itself is allowed.
    EXPECT_EQ(m_pForm->tmrPoll->interval(), 32000);
    EXPECT_EQ(Ctl<QLineEdit>("txtPoll")->text(), "32");
}

TEST_F(frmPrvgLink, InputsOfAProverWithoutProve)
{
    PrvrTypeOnln = 1;
    m_sim.HoldSet(SimPrvgInst, 3);
    m_sim.HoldSet(SimPrvgInst + 2, 2);
    // Options 0x2002 are bits 1 and 13, the two boxes expected to be checked below.
    m_sim.HoldSet(SimPrvgInst + 26, 0x2002);
    SimPrvgSetpErr(m_sim, 21);
    Open();
    EXPECT_EQ(Ctl<QLineEdit>("txtMtr1")->text(), "3");
    EXPECT_TRUE(Ctl<QCheckBox>("ckbVCtl(1)")->isChecked());
    EXPECT_TRUE(Ctl<QCheckBox>("ckbVCtl(13)")->isChecked());
    EXPECT_EQ(Ctl<QLineEdit>("txtVErr")->text(), "Bad meter number (21)");
    EXPECT_FALSE(Ctl<QPushButton>("cmdAcpt")->isEnabled());
    EXPECT_TRUE(Ctl<QLineEdit>("txtRqIp")->isEnabled());
    Click(QStringLiteral("ckbVCtl(14)"));
    EXPECT_FALSE(Ctl<QLineEdit>("txtRqIp")->isEnabled());
    // Box 14 adds 0x4000 to the 0x2000 already set. Bit 1 is a setup option and is kept apart from
    // the accept bits.
    EXPECT_EQ(m_pForm->Setp().AcptBits, 0x6000u);
    Click(QStringLiteral("ckbVCtl(14)"));
    EXPECT_TRUE(Ctl<QLineEdit>("txtRqIp")->isEnabled());
    Entr("txtMtr1", QStringLiteral("17"));
    EXPECT_EQ(m_box.Prompts(), QStringList{"Value must lie between 0 and 16."});
    // Gives up the refused 17, so that the meter field does not hold back the next entry.
    QTest::keyClick(Ctl<QLineEdit>("txtMtr1"), Qt::Key_Escape);
    QTest::keyClick(Ctl<QLineEdit>("txtRqIp"), Qt::Key_Up);
    // One step up from the 2 that the echo supplied in its third register.
    EXPECT_EQ(Ctl<QLineEdit>("txtRqIp")->text(), "3");
    EXPECT_FALSE(Shown("pnlUdir")) << "no lamps without an enabled prove";
}

// The auto-accept bit of a poll is the one the previous poll read.
TEST_F(frmPrvgLink, AutoAcceptTakesThePreviousPollsBit)
{
    Prove(0x0100, 2, 1, 0, 3, 0);
    Open();
    EXPECT_FALSE(m_pForm->Stte().AutoAcpt);
    // Bit 0 of register 62530, which a poll reads after the status. The first poll below therefore
    // fetches it too late for its own state, and the second one acts on it.
    m_sim.InptSet(SimPrvgFrst + 130, 0x0001);
    EXPECT_TRUE(m_pForm->PrvgPoll(true));
    EXPECT_FALSE(m_pForm->Stte().AutoAcpt);
    EXPECT_TRUE(Ctl<QLineEdit>("txtOprt")->isEnabled());
    EXPECT_TRUE(m_pForm->PrvgPoll(true));
    EXPECT_TRUE(m_pForm->Stte().AutoAcpt);
    EXPECT_FALSE(Ctl<QLineEdit>("txtOprt")->isEnabled()) << "reloaded for auto accept";
}

TEST_F(frmPrvgLink, AlarmRowsOpenTheirViewOnlyDisplays)
{
    Prove(0x0100, 2, 4, 0, 3, 1);
    Open();
    auto *g = Ctl<QTableWidget>("grdVRdC");
    struct Case {
        int nKind;
        const char *pCptn;
    };
    for (const Case &c : {Case{2, "Prove Process Input Alarms"}, Case{3, "Prove Readings Alarms"},
                          Case{22, "Prove Calculation Alarms"}}) {
        // Copied out while the display is open, because it is closed before the click returns.
        QString sCptn, sBtn;
        bool bOwnr = true;
        // The display is modal: the click returns once it is closed, as soon as it is up.
        WhenUp(
            TopOf<frmBmap>(),
            [&](QWidget *b) {
                sCptn = b->windowTitle();
                bOwnr = m_pForm->isEnabled();
                if (auto *p = b->findChild<QPushButton *>(QStringLiteral("cmdOkOk")))
                    sBtn = p->text();
                b->close();
            });
        // Sends the grid's signal directly instead of a mouse click, so the test needs no cell
        // positions. Column 2 is run 1, the one completed run.
        emit g->cellClicked(m_pForm->KindRow(c.nKind), 2);
        EXPECT_EQ(sCptn, QLatin1String(c.pCptn));
        EXPECT_EQ(sBtn, "&Close");
        EXPECT_TRUE(m_pForm->isEnabled());
    }
    // A column beyond the completed runs, or a value row, opens nothing.
    emit g->cellClicked(m_pForm->KindRow(2), 3);
    // An existing column, but a row that holds a value instead of alarms.
    emit g->cellClicked(m_pForm->KindRow(4), 1);
    QCoreApplication::processEvents();
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<frmBmap *>(w) && w->isVisible());
}

TEST_F(frmPrvgLink, FactorApplicationByStreamAndGridTop)
{
    Prove(0x0001, 2, 1, 0x100, 3, 2);
    // Three neighbouring registers hold the codes of streams 1 to 3. They are signed: -2 is stored
    // as 0xFFFE and must come back as "Static factor".
    m_sim.InptSet(SimPrvgFrst + 130 + 42, uint16_t(-2));
    m_sim.InptSet(SimPrvgFrst + 130 + 43, 9);
    m_sim.InptSet(SimPrvgFrst + 130 + 44, uint16_t(-32768));
    Open();
    EXPECT_EQ(Ctl<QLabel>("lblAplCMain")->text(), "Factor application by stream ...");
    EXPECT_EQ(Ctl<QLabel>("dspAplCStrm(1)")->text(), "1: Static factor");
    EXPECT_EQ(Ctl<QLabel>("dspAplCStrm(2)")->text(), "2: Unk 0009h");
    EXPECT_EQ(Ctl<QLabel>("dspAplCStrm(2)")->palette().color(QPalette::WindowText), QColor(0xC0, 0, 0xC0));
    EXPECT_EQ(Ctl<QLabel>("dspAplCStrm(3)")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(Ctl<QLabel>("dspActv")->text(), "Accepted");
    // Per run: the average column's calculation cells are grey, the runs' filled.
    auto *g = Ctl<QTableWidget>("grdVRdC");
    const int r = m_pForm->KindRow(34);
    // With the per-run option the average has no calculation values, so column 1 stays empty while
    // the run beside it is filled.
    EXPECT_TRUE(g->item(r, 1)->text().isEmpty());
    EXPECT_FALSE(g->item(r, 2)->text().isEmpty());
    EXPECT_TRUE(Ctl<QPushButton>("cmdRept")->isEnabled());
}

} // namespace

namespace {

// A completed prove polled from the module: the report opens from the window, its pulse view
// follows the polls, the report prints, and closing the window closes every view.
TEST_F(frmPrvgLink, CompletedProveOpensTheViewsAndPrints)
{
    // The views are found by name below, so their forms are registered before the window can open
    // one.
    PrvgFormReg();
    PrntRuleInit();
    Prove(0x0101, 4, 1, 0, 3, 2);
    SimPrvgMsup(m_sim, 70, 0, 2, 0x0100, 1, 1, "PRV-1");
    SimLongSet(m_sim, SimInpt, SimPrvgFrst + 130 + 28, 915148800u);
    Open();
    EXPECT_EQ(Ctl<QLabel>("dspActv")->text(), "Accepted");
    Click(QStringLiteral("cmdRept"));
    QWidget *pRept = FormFind(PrvgViewName[PrvgViewRept]);
    ASSERT_NE(pRept, nullptr);
    EXPECT_TRUE(PrvgViewIsOpen(PrvgViewRept));
    // Compared with DttmText of the same number, so the check does not depend on how dates are
    // written.
    EXPECT_EQ(pRept->findChild<QLineEdit *>(QStringLiteral("txtGnrlTstp"))->text(), DttmText(915148800u));
    QTest::mouseClick(pRept->findChild<QPushButton *>(QStringLiteral("cmdPuls")), Qt::LeftButton);
    QWidget *pPuls = FormFind(PrvgViewName[PrvgViewPuls]);
    ASSERT_NE(pPuls, nullptr);
    EXPECT_EQ(pPuls->findChild<QLabel *>(QStringLiteral("dspPuls(2)"))->text(), QString::number(SimPrvgPuls(20, 0)));

    // The module completes a third run; the next poll shows it in the open view.
    SimPrvgStat(m_sim, 0x0101, 3, 3);
    // Run r is seeded with 10 r, so run 3 gets 30 and its pulse text differs from run 2's.
    SimPrvgRun(m_sim, 3, 30.0f);
    Click(QStringLiteral("cmdPoll"));
    EXPECT_EQ(pPuls->findChild<QLabel *>(QStringLiteral("dspPuls(3)"))->text(), QString::number(SimPrvgPuls(30, 0)));

    PrntSinkRec rec;
    // The print job owns the sink it is given and may destroy it. The forwarder passes everything
    // on to rec, which is still there for the checks.
    PrntSinkHookSet([&rec] { return std::make_unique<PrntSinkFwd>(rec); });
    QTest::mouseClick(pRept->findChild<QPushButton *>(QStringLiteral("cmdPrnt")), Qt::LeftButton);
    // Taken out before rec goes out of scope, as the hook refers to it.
    PrntSinkHookSet(nullptr);
    EXPECT_TRUE(rec.Ended);
    EXPECT_EQ(rec.Page(), 2);
    EXPECT_TRUE(rec.Text().contains(QStringLiteral("METER PROVING REPORT")));
    EXPECT_TRUE(rec.Text().contains(QStringLiteral("Tag FT-104")));
    EXPECT_TRUE(m_box.Prompts().isEmpty());

    m_pForm->close();
    QCoreApplication::processEvents();
    // The window's close must reach the report and its detail views: no open flag and no window
    // may remain.
    for (int v = 0; v < PrvgViewCount; ++v)
        EXPECT_FALSE(PrvgViewIsOpen(v)) << v;
    for (int v = 0; v < PrvgViewCount; ++v)
        EXPECT_EQ(FormFind(PrvgViewName[v]), nullptr) << v;
}

} // namespace

namespace {

// The module a user runs by hand proves with the prover written to it: each prover type, written
// by the program's own download, gives a prove whose configuration in use, second setup record,
// caption, staging lamps and pulse rows are those of that prover.
TEST_F(frmPrvgLink, TheModuleByHandProvesWithTheProverWrittenToIt)
{
    PjctNew(MdlTFind(1756, 164, 0x0207));
    // The rest depends on a known module type, so the test stops here if the lookup failed.
    ASSERT_GE(MdlTCurr.MdlTIndx, 1);
    // The project must address the simulated module by its own slave number, or the download would
    // not reach it.
    SiteCnfg.SlavPrim = int16_t(m_sim.Slav());
    MetrCnfg[0].Tag = QStringLiteral("FT-1");
    MetrCnfg[1].Tag = QStringLiteral("MM-2");
    QString sErr;
    ASSERT_TRUE(m_link.Hand(Ocx(), sErr)) << sErr.toStdString();
    PortLocl.CnctLvl = CnctLvlWrit;
    ASSERT_TRUE(MbusPortCnfg(Ocx(), PortLocl));

    // The lamp lit in phase 2 (the first gate, or the master meter running), and the pulse rows.
    struct Case {
        int16_t nType;
        const char *pCptn, *pPanl, *pLamp;
        std::array<bool, 3> aPuls;  // master meter, forward leg, reverse leg
    };
    // The compact prover has neither a lamp panel nor extra pulse rows, so its panel and lamp are
    // null and the checks below allow for that.
    const Case aCase[] = {
        {1, "Meter Proving (Unidirectional Pipe)", "pnlUdir", "shpUdir(2)", {false, false, false}},
        {2, "Meter Proving (Bidirectional Pipe)", "pnlBdir", "shpBdir(2)", {false, true, true}},
        {3, "Meter Proving (Compact)", nullptr, nullptr, {false, false, false}},
        {4, "Meter Proving (Master Meter)", "pnlMmtr", "shpMmtr(1)", {true, false, false}},
    };
    for (const Case &c : aCase) {
        SCOPED_TRACE(c.nType);
        PrvrCnfg.Type = c.nType;
        // Only a master meter prover names a second meter, here meter 2, whose tag and units the
        // prove must then use.
        PrvrCnfg.MstrMetr = int16_t(c.nType == 4 ? 2 : 0);
        PrvrDflt();
        // Set after PrvrDflt, so the defaults cannot replace it. The totals run from 3 to 6, so a
        // configuration left over from the previous prover would show.
        PrvrCnfg.RunsTotl = int16_t(2 + c.nType);
        PrvrCnfg.RunsSlct = 2;
        ASSERT_TRUE(PrvrDnld(nullptr, Ocx()));
        // Reads the configuration back, so the later comparisons use what the module holds.
        ASSERT_TRUE(PrvrPoll(nullptr, Ocx()));

        Open();
        Entr("txtMtr1", QStringLiteral("1"));
        Click(QStringLiteral("cmdEnab"));
        // Continue is enabled by the status, so a poll must first bring in the prove just enabled.
        Click(QStringLiteral("cmdPoll"));
        ASSERT_TRUE(Ctl<QPushButton>("cmdCtnu")->isEnabled());
        Click(QStringLiteral("cmdCtnu"));
        // The first poll finds the run begun, the second in its second phase and completed.
        Click(QStringLiteral("cmdPoll"));
        Click(QStringLiteral("cmdPoll"));

        const PrvgPcfgRec &p = PrvgData.Pcfg;
        EXPECT_EQ(p.Type, c.nType);
        EXPECT_EQ(p.MstrMetr, PrvrCnfg.MstrMetr);
        EXPECT_EQ(p.Opts, uint32_t(PrvrCnfg.Opts));
        EXPECT_EQ(p.RunsTotl, PrvrCnfg.RunsTotl);
        EXPECT_EQ(p.RunsSlct, 2);
        EXPECT_EQ(p.Pass, PrvrCnfg.Pass);
        EXPECT_EQ(p.IntpRato, PrvrCnfg.IntpRato);
        EXPECT_EQ(p.Vlmt, PrvrCnfg.Vlmt);
        EXPECT_EQ(PrvgData.Msup[0].Tag, "FT-1");
        EXPECT_EQ(PrvgData.Msup[1].MetrNmbr, c.nType == 4 ? 2 : 0);
        // For a master meter the second setup record describes meter 2 and carries its tag;
        // otherwise it describes the prover.
        EXPECT_EQ(PrvgData.Msup[1].Tag, c.nType == 4 ? QStringLiteral("MM-2") : PrvrCnfg.Tag);

        EXPECT_EQ(m_pForm->windowTitle(), QLatin1String(c.pCptn));
        EXPECT_EQ(Shown("pnlVSm1"), c.nType == 4);
        // Each panel is checked in turn, so the wrong ones must be hidden too. The null test comes
        // first because type 3 has no panel name, and then all three must be hidden.
        for (const char *pPanl : {"pnlUdir", "pnlBdir", "pnlMmtr"})
            EXPECT_EQ(Shown(pPanl), c.pPanl && QLatin1String(pPanl) == QLatin1String(c.pPanl)) << pPanl;
        if (c.pLamp) {
            EXPECT_EQ(Ctl<QLabel>(QLatin1String(c.pLamp))->palette().color(QPalette::Window), QColor(0x80, 0xFF, 0x80));
        }
        // A pipe's displacer is ready and sealed; a master meter's Ready lamp is lit in phase 1 only.
        EXPECT_EQ(PrvgInst.Redy, c.nType != 4);
        EXPECT_EQ(Ctl<QLabel>("dspRCpl")->text(), "1");

        auto *g = Ctl<QTableWidget>("grdVRdC");
        // The description, the average and the single completed run.
        EXPECT_EQ(g->columnCount(), 3);
        EXPECT_EQ(g->item(m_pForm->KindRow(18), 2)->text(), QString::number(SimPrvgPuls(10, 0)));
        for (int k = 0; k < 3; ++k) {
            const int nRow = m_pForm->KindRow(19 + k);
            // A row the prover does not have gives no positive number. Type 2 has kinds 20 and 21,
            // type 4 has kind 19, and the others have none of the three.
            EXPECT_EQ(nRow > 0, c.aPuls[size_t(k)]) << "pulse row " << 19 + k;
            if (nRow > 0) {
                // The master meter and the forward leg both use pulse value 1, the reverse leg
                // value 2. Value 0 is the count in kind 18.
                EXPECT_EQ(g->item(nRow, 2)->text(), QString::number(SimPrvgPuls(10, k == 2 ? 2 : 1)));
            }
        }
        if (c.nType == 4) {
            // An empty unit would let the caption check pass without showing that the master
            // meter's unit was used.
            ASSERT_FALSE(MetrCnfg[1].Unit.UnitText[8].isEmpty());
            EXPECT_EQ(g->item(m_pForm->KindRow(17), 0)->text(),
                      QStringLiteral("  Prover flow rate (%1)").arg(MetrCnfg[1].Unit.UnitText[8]));
        }
        // The run holds as many pulse values as the prover counts, and no more.
        const int nPuls = c.nType == 4 ? 1 : PrvrCnfg.Pass;
        EXPECT_EQ(PrvgData.Run[1].Puls[size_t(nPuls)], SimPrvgPuls(10, nPuls));
        if (nPuls < 10) {
            // Pulse values take two registers each in the second half of run 1. With one value
            // besides the total, the next would start at 62728 + 116 + 32 + 4 = 62880 and must
            // still be zero.
            EXPECT_EQ(m_sim.Inpt(62728 + 116 + 32 + 2 * (nPuls + 1)), 0);
        }

        // Ends the prove in the module, so the next prover type is not set up while one is still
        // enabled.
        Click(QStringLiteral("cmdRjct"));
        m_pForm->close();
        QCoreApplication::processEvents();
    }
}

} // namespace
