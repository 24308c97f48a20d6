// The Modbus master window driven through its controls, offscreen, against the simulated module
// over a pseudo-terminal.
#include "forms/FormUtil.h"
#include "link/CommCnct.h"
#include "link/frmMbusMstr.h"
#include "link/LinkForm.h"
#include "link/MbusUtil.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "platform/MbusCtrl.h"
#include "start/ApplInit.h"
#include "tests/modsim/ModSim.h"
#include "tests/support/ApplTest.h"
#include "tests/support/SeamRec.h"
#include "tests/support/SimLink.h"
#include "tests/support/ShellTestEnv.h"
#include "tests/support/WdgtUtil.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int SimSlav = 17;
// Cyan and yellow are the fills of a value box: cyan while its value is what the module was last
// seen to hold, yellow once an entry or a moved block has made it differ. Dark red and blue are
// the status line's text colours for a failure and a success.
const QColor Cyan(0, 255, 255), Yelw(255, 255, 0), DkRd(192, 0, 0), Blue(0, 0, 255);

// Each test starts with the window open and active, the simulator answering in RTU framing at
// slave 17 and an empty transaction log. The tests act through the window's controls, then check
// three places: the window, the control's properties and the simulator's banks and log. Log counts
// run on through a whole test unless it calls LogClr, so WaitLog(2) means the second request since
// the start, not two more.
class MbusMstr : public ApplTest
{
protected:
    // The order matters. The simulator must run before its port settings can be asked for,
    // PortLocl must be saved before it is overwritten, and the window comes last because it takes
    // its copy of PortLocl when it is activated.
    void SetUp() override
    {
        ApplTest::SetUp();
        ASSERT_TRUE(m_link.Start(ModSim::Rtu, SimSlav)) << m_sim.Error().toStdString();
        m_link.Bind();
        m_save = PortLocl;
        PortLocl = m_link.Port(SimSlav, SimLink::TmotSure);
        Open();
    }
    void TearDown() override
    {
        // A test may already have let the window delete itself. The QPointer is null then, and
        // deleting null does nothing. The window goes before the link stops, since it works on the
        // bound control.
        delete m_pForm.data();
        PortLocl = m_save;
        m_link.Stop();
        ApplTest::TearDown();
    }

    void Open()
    {
        m_pForm = new frmMbusMstr;
        m_pForm->show();
        // The window applies its port settings on activation, not on construction, so a test that
        // ran before the window was active would find the control without them.
        QApplication::setActiveWindow(m_pForm);
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pForm));
    }

    // Controls are found by object name, and those of a row carry their index in the name, as in
    // txtValW(3). The member hides the free function of the same name, hence the leading :: in its
    // body.
    template <class T = QWidget>
    T *Ctl(const QString &sName) { return ::Ctl<T>(m_pForm.data(), sName); }
    QLineEdit *Box(const char *sName) { return Ctl<QLineEdit>(QLatin1String(sName)); }
    QLineEdit *ValW(int i) { return Ctl<QLineEdit>(QStringLiteral("txtValW(%1)").arg(i)); }
    // Box d shows the 32-bit value of rows 2d and 2d+1, so ValD(1) covers rows 2 and 3, and
    // ValD(9) the last two of the twenty rows.
    QLineEdit *ValD(int d) { return Ctl<QLineEdit>(QStringLiteral("txtValD(%1)").arg(d)); }
    QString Stat() { return Ctl<QLabel>(QStringLiteral("lblMbusStat"))->text(); }
    void Click(const QString &sName) { ::Click(m_pForm.data(), sName); }

    // Types into an entry box and commits it with Enter.
    void Entr(const char *sName, const QString &sText) { ::Entr(Box(sName), sText); }
    // Types into a value box and leaves it for the next box.
    void EntrValu(QLineEdit *p, const QString &sText) { EntrMove(p, sText, Box("txtRgad")); }
    // Index 0 is coils (read by function 1), 1 discrete inputs (2), 2 input registers (4) and 3
    // holding registers (3). Setting the index in code does not raise activated, which Qt keeps
    // for a user's choice, so it is emitted by hand.
    void Bank(int nIndx)
    {
        auto *p = Ctl<QComboBox>(QStringLiteral("cboBank"));
        p->setCurrentIndex(nIndx);
        emit p->activated(nIndx);
    }
    // The bank goes first because the limit of the count depends on it: 1000 for the bit banks,
    // 125 for the register banks. A count of 1000 typed before the change to coils would be
    // refused.
    void Block(int nBank, int nOfst, int nCont)
    {
        Bank(nBank);
        Entr("txtRgad", QString::number(nOfst));
        Entr("txtNreg", QString::number(nCont));
    }
    // The click returns only when the transaction has ended, with events running meanwhile, so
    // callers may read the status line straight after it. The exception is a Send made while
    // another is waiting: it returns at once.
    void Send()
    {
        Click(QStringLiteral("cmdSend"));
    }
    // The simulator logs after it has answered: wait for its n-th entry.
    bool WaitLog(int n)
    {
        QElapsedTimer t;
        t.start();
        // Events are run here instead of sleeping because the auto-repeat timer ticks in this same
        // thread; without them its requests would never go out. The wait gives up after five
        // seconds.
        while (m_sim.Log().size() < n && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return m_sim.Log().size() >= n;
    }
    static QColor Back(QWidget *p) { return p->palette().color(QPalette::Base); }

    SimLink m_link;
    ModSim &m_sim = m_link.sim;
    PortLoclRec m_save;
    QPointer<frmMbusMstr> m_pForm;
};

TEST_F(MbusMstr, LoadsWithItsStartValuesAndAppliesItsPortOnActivation)
{
    EXPECT_EQ(m_pForm->windowTitle(), "Modbus Master");
    auto *pBank = Ctl<QComboBox>(QStringLiteral("cboBank"));
    EXPECT_EQ(pBank->currentText(), "Holding Registers");
    EXPECT_EQ(Box("txtRgad")->text(), "0");
    EXPECT_EQ(Box("txtNreg")->text(), "");
    EXPECT_EQ(Box("txtAuto")->text(), "2");
    // The box holds seconds and the timer milliseconds: 2 becomes 2000.
    EXPECT_EQ(m_pForm->tmrAuto->interval(), 2000);
    EXPECT_TRUE(Ctl<QRadioButton>(QStringLiteral("optRead"))->isChecked());
    EXPECT_TRUE(Ctl<QRadioButton>(QStringLiteral("optAuto(0)"))->isChecked());
    EXPECT_TRUE(Ctl<QRadioButton>(QStringLiteral("optDspD"))->isChecked());
    EXPECT_TRUE(Ctl<QRadioButton>(QStringLiteral("optDspF"))->isChecked());
    EXPECT_TRUE(Ctl<QCheckBox>(QStringLiteral("ckbDspE"))->isChecked());
    EXPECT_FALSE(Ctl<QRadioButton>(QStringLiteral("optDsp8"))->isEnabled());
    EXPECT_EQ(Ctl<QLabel>(QStringLiteral("lblAtmp"))->text(), "0");
    EXPECT_EQ(Ctl<QLabel>(QStringLiteral("lblMbusTime"))->text(), "0");
    EXPECT_EQ(Stat(), "");
    // No row inside an empty block.
    EXPECT_FALSE(ValW(0)->isEnabled());
    EXPECT_FALSE(ValD(0)->isEnabled());

    // Activation showed and applied the copy of the program's link settings.
    EXPECT_TRUE(Ctl<QComboBox>(QStringLiteral("cboPort"))->currentText().startsWith(QStringLiteral("COM 3  /dev/")));
    EXPECT_EQ(Ctl<QComboBox>(QStringLiteral("cboBaud"))->currentText(), "19200");
    EXPECT_EQ(Box("txtSlav")->text(), "17");
    EXPECT_EQ(Box("txtTmot")->text(), QString::number(SimLink::TmotSure));
    EXPECT_TRUE(Ctl<QRadioButton>(QStringLiteral("optPrty(0)"))->isChecked());
    EXPECT_TRUE(Ctl<QRadioButton>(QStringLiteral("optMode(0)"))->isChecked());
    EXPECT_EQ(Box("txtPsta")->text(), "Comm port is open");
    EXPECT_EQ(m_link.Ocx()->Adapter(), 3);
    EXPECT_EQ(m_link.Ocx()->NodeAddress(), SimSlav);
    // The string reads baud rate, parity, data bits, stop bits.
    EXPECT_EQ(m_link.Ocx()->CommSettings(), "19200,N,8,1");
}

TEST_F(MbusMstr, PortSettingsAreTheWindowsOwn)
{
    MsgBoxRec rec;
    Entr("txtTmot", QStringLiteral("150"));
    Entr("txtSlav", QStringLiteral("18"));
    Ctl<QRadioButton>(QStringLiteral("optMode(1)"))->click();
    EXPECT_EQ(m_link.Ocx()->DataMode(), 1);
    Ctl<QRadioButton>(QStringLiteral("optMode(0)"))->click();
    Ctl<QRadioButton>(QStringLiteral("optPrty(2)"))->click();
    EXPECT_EQ(m_link.Ocx()->NodeAddress(), 18);
    EXPECT_EQ(m_link.Ocx()->TimeoutTrans(), 150);
    EXPECT_EQ(m_link.Ocx()->CommSettings(), "19200,E,8,1");
    // The program's settings and connection level stay as they were.
    EXPECT_EQ(PortLocl.SlavAddr, SimSlav);
    EXPECT_EQ(PortLocl.RspTmot, SimLink::TmotSure);
    EXPECT_EQ(PortLocl.Prty, 0);
    EXPECT_EQ(PortLocl.CnctLvl, 0);

    // Another window puts the program's settings back; this window's activation takes its own again
    // once the activation is over.
    MbusPortCnfg(m_link.Ocx(), PortLocl);
    EXPECT_EQ(m_link.Ocx()->NodeAddress(), SimSlav);
    // The event is sent directly, so the window's handler has returned by the next line. The
    // address is still 17 there, which shows that the handler only schedules its work;
    // processEvents then runs it and the address becomes 18. Applied at once, the settings could
    // be overwritten by whatever else the activation sets off.
    QEvent ev(QEvent::WindowActivate);
    QApplication::sendEvent(m_pForm, &ev);
    EXPECT_EQ(m_link.Ocx()->NodeAddress(), SimSlav);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_link.Ocx()->NodeAddress(), 18);
    EXPECT_EQ(m_link.Ocx()->CommSettings(), "19200,E,8,1");

    // Nobody answers at slave 18.
    Block(3, 0, 1);
    Send();
    EXPECT_EQ(Stat(), "Communication timeout.");
    // A time-out is told in the status line only; it must not raise a message box.
    EXPECT_TRUE(rec.calls.isEmpty());
}

TEST_F(MbusMstr, ReadsEveryBank)
{
    // Each bank gets a pattern of its own, so a read sent to the wrong bank cannot pass. The input
    // registers start at 0xF000 to have the top bit set: the window must show 61440 as -4096.
    for (int i = 0; i < 40; ++i) {
        m_sim.HoldSet(500 + i, uint16_t(1000 + i));
        m_sim.InptSet(600 + i, uint16_t(0xF000 + i));
        m_sim.CoilSet(100 + i, i % 3 == 0);
        m_sim.DinpSet(200 + i, i % 5 == 1);
    }
    struct Case { int nBank, nFctn, nOfst, nCont, nWord; };
    const Case aCase[] = {
        {3, 3, 500, 7, 7},
        {2, 4, 600, 5, 5},
        {0, 1, 100, 40, 3},   // 40 bits: three data words
        {1, 2, 200, 17, 2},
    };
    for (const Case &c : aCase) {
        SCOPED_TRACE(testing::Message() << "function " << c.nFctn);
        // Clearing the log lets each case wait for entry 1 and take the last entry as its own.
        m_sim.LogClr();
        Block(c.nBank, c.nOfst, c.nCont);
        Send();
        ASSERT_TRUE(WaitLog(1));
        const ModSimTran t = m_sim.Log().back();
        EXPECT_EQ(t.nFctn, c.nFctn);
        EXPECT_EQ(t.nStrt, c.nOfst);
        EXPECT_EQ(t.nQnty, c.nCont);
        EXPECT_EQ(Stat(), "Success");
        for (int k = 0; k < c.nWord; ++k) {
            uint16_t nWant = 0;
            // The bits are packed sixteen to a word, the first in bit 0. For the 40 coils with
            // every third set, word 0 has bits 0, 3, 6, 9, 12 and 15, which is 0x9249. Word 2
            // holds only coils 32 to 39, of which 33, 36 and 39 are set, giving 0x0092; its upper
            // half must be 0.
            if (c.nFctn == 3)
                nWant = uint16_t(1000 + k);
            else if (c.nFctn == 4)
                nWant = uint16_t(0xF000 + k);
            else
                for (int b = 0; b < 16 && 16 * k + b < c.nCont; ++b)
                    if (c.nFctn == 1 ? (16 * k + b) % 3 == 0 : (16 * k + b) % 5 == 1)
                        nWant |= uint16_t(1 << b);
            EXPECT_EQ(uint16_t(m_pForm->Valu(k)), nWant) << k;
            EXPECT_TRUE(m_pForm->Frsh(k)) << k;
            EXPECT_EQ(ValW(k)->text(), QString::number(int16_t(nWant))) << k;
            EXPECT_EQ(Back(ValW(k)), Cyan) << k;
        }
        // The first case reads seven words and the second only five, so word 5 was filled before
        // and must no longer count as fresh.
        EXPECT_FALSE(m_pForm->Frsh(c.nWord));
        EXPECT_FALSE(ValW(c.nWord)->isEnabled());
    }
    EXPECT_EQ(Ctl<QLabel>(QStringLiteral("lblAtmp"))->text(), "4");
}

TEST_F(MbusMstr, BitBankRowsStepBySixteen)
{
    Block(0, 100, 40);
    // Forty bits need three rows of sixteen, the last only half used, and each row is labelled
    // with the address of its first bit: 100, 116, 132.
    const char *aAddr[] = {"100", "116", "132"};
    for (int i = 0; i < 3; ++i) {
        auto *p = Ctl<QLabel>(QStringLiteral("lblValA(%1)").arg(i));
        EXPECT_TRUE(p->isVisibleTo(m_pForm)) << i;
        EXPECT_EQ(p->text(), aAddr[i]);
        EXPECT_TRUE(ValW(i)->isEnabled()) << i;
    }
    EXPECT_FALSE(Ctl<QLabel>(QStringLiteral("lblValA(3)"))->isVisibleTo(m_pForm));
    EXPECT_FALSE(ValW(3)->isEnabled());
    // No 32-bit values of bits.
    auto *pFra = qobject_cast<QGroupBox *>(Ctl<QRadioButton>(QStringLiteral("optDspL"))->parentWidget());
    ASSERT_NE(pFra, nullptr);
    EXPECT_FALSE(pFra->isEnabled());
    EXPECT_TRUE(Ctl<QRadioButton>(QStringLiteral("optDsp0"))->isChecked());
    EXPECT_FALSE(ValD(0)->isEnabled());
    auto *pValu = qobject_cast<QGroupBox *>(ValW(0)->parentWidget());
    ASSERT_NE(pValu, nullptr);
    EXPECT_EQ(pValu->title(), "Discrete Coils");

    // The count of a bit bank goes to 1000, of a register bank to 125.
    MsgBoxRec rec;
    Entr("txtNreg", QStringLiteral("1000"));
    EXPECT_EQ(m_pForm->Cont(), 1000);
    Entr("txtNreg", QStringLiteral("1001"));
    Bank(3);
    EXPECT_TRUE(pFra->isEnabled());
    Entr("txtNreg", QStringLiteral("126"));
    EXPECT_EQ(rec.Prompts(), (QStringList{"Value must lie between 0 and 1000.", "Value must lie between 0 and 125."}));
    // Neither refused entry changed the count, and the change to a register bank did not cut it
    // down either: 1000 stays although the limit is now 125. Send has to cope with such a count,
    // which WritesStopAtTheLimitsOfOneRequest checks.
    EXPECT_EQ(m_pForm->Cont(), 1000);
}

TEST_F(MbusMstr, WritesCoilsAndRegisters)
{
    // Registers: function 16 with the values typed in each display.
    Block(3, 300, 3);
    Ctl<QRadioButton>(QStringLiteral("optWrit"))->click();
    // Each value is typed in another display and must reach the module as the same 16-bit pattern:
    // -2 is 0xFFFE, and octal 777 is 511.
    EntrValu(ValW(0), QStringLiteral("-2"));
    EXPECT_EQ(Back(ValW(0)), Yelw);
    Ctl<QRadioButton>(QStringLiteral("optDspX"))->click();
    EntrValu(ValW(1), QStringLiteral("beef"));
    Ctl<QRadioButton>(QStringLiteral("optDspO"))->click();
    EntrValu(ValW(2), QStringLiteral("777"));
    Send();
    ASSERT_TRUE(WaitLog(1));
    EXPECT_EQ(m_sim.Log().back().nFctn, 16);
    EXPECT_EQ(m_sim.Log().back().nQnty, 3);
    EXPECT_EQ(m_sim.Hold(300), 0xFFFE);
    EXPECT_EQ(m_sim.Hold(301), 0xBEEF);
    EXPECT_EQ(m_sim.Hold(302), 0777);
    EXPECT_EQ(Stat(), "Success");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Back(ValW(i)), Cyan) << i;

    // Coils: function 15, 16 bits a value word.
    Ctl<QRadioButton>(QStringLiteral("optDspX"))->click();
    Block(0, 1000, 20);
    EntrValu(ValW(0), QStringLiteral("8001"));
    EntrValu(ValW(1), QStringLiteral("000C"));
    Send();
    ASSERT_TRUE(WaitLog(2));
    EXPECT_EQ(m_sim.Log().back().nFctn, 15);
    EXPECT_EQ(m_sim.Log().back().nQnty, 20);
    // 0x8001 sets bits 0 and 15 of the first word. 0x000C sets bits 2 and 3 of the second, which
    // are coils 18 and 19. The loop goes one past the twenty coils to show that coil 1020 was left
    // alone.
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(m_sim.Coil(1000 + i), i == 0 || i == 15 || i == 18 || i == 19) << i;

    // Banks without a write function send nothing.
    for (int nBank : {1, 2}) {
        Bank(nBank);
        Send();
    }
    // A request that must not be sent cannot be waited for, so the test allows 50 ms for one to
    // turn up before it counts the log.
    QTest::qWait(50);
    EXPECT_EQ(m_sim.Log().size(), 2);
}

TEST_F(MbusMstr, WritesStopAtTheLimitsOfOneRequest)
{
    // A read carries 125 registers, a write no more than 123: the control refuses the rest unsent.
    for (int i = 0; i < 125; ++i)
        m_sim.HoldSet(i, uint16_t(i + 1));
    Block(3, 0, 125);
    Send();
    ASSERT_TRUE(WaitLog(1));
    EXPECT_EQ(m_pForm->Valu(124), 125);
    Ctl<QRadioButton>(QStringLiteral("optWrit"))->click();
    // 124 is a legal count for the box, whose limit is 125, but one more than a write can carry.
    // The refusal therefore comes from the control when Send is clicked, not from the entry.
    Entr("txtNreg", QStringLiteral("124"));
    EntrValu(ValW(0), QStringLiteral("77"));
    Send();
    EXPECT_EQ(Stat(), "Invalid function property.");
    // The refused write loses nothing: the typed 77 is kept and still marked as not yet in the
    // module, so the next Send with 123 registers can deliver it.
    EXPECT_EQ(m_pForm->Valu(0), 77);
    EXPECT_FALSE(m_pForm->Frsh(0));
    Entr("txtNreg", QStringLiteral("123"));
    Send();
    ASSERT_TRUE(WaitLog(2));
    EXPECT_EQ(m_sim.Log().size(), 2);
    EXPECT_EQ(m_sim.Log().back().nQnty, 123);
    EXPECT_EQ(m_sim.Hold(0), 77);
    // Register 122 got 123 from the read at the start (value = address + 1), so the write carried
    // the whole block and not just the edited row.
    EXPECT_EQ(m_sim.Hold(122), 123);

    // A count of bits left over from a bit bank is no count of registers: refused unsent too.
    Ctl<QRadioButton>(QStringLiteral("optRead"))->click();
    Bank(0);
    Entr("txtNreg", QStringLiteral("1000"));
    Box("txtRgad")->setFocus(Qt::OtherFocusReason);
    Bank(3);
    Send();
    EXPECT_EQ(Stat(), "Invalid function property.");
    // Row 19 still shows the 20 read at the start: a refused read leaves the old values standing.
    EXPECT_EQ(ValW(19)->text(), "20");
    QTest::qWait(50);
    EXPECT_EQ(m_sim.Log().size(), 2);
}

TEST_F(MbusMstr, SixteenBitDisplays)
{
    m_sim.HoldSet(0, QList<uint16_t>{0xFFFF, 0x0009, 0x8000});
    Block(3, 0, 3);
    Send();
    ASSERT_TRUE(WaitLog(1));
    struct Case { const char *sOpt; const char *a[3]; };
    const Case aCase[] = {
        {"optDspD", {"-1", "9", "-32768"}},
        {"optDspX", {"FFFF", "0009", "8000"}},
        {"optDspO", {"77777", "00011", "00000"}},  // five digits: the low 15 bits
    };
    for (const Case &c : aCase) {
        Ctl<QRadioButton>(QLatin1String(c.sOpt))->click();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ValW(i)->text(), c.a[i]) << c.sOpt << " " << i;
        EXPECT_EQ(ValW(3)->text(), "");
    }
}

TEST_F(MbusMstr, ValueEntriesFollowTheDisplay)
{
    Block(3, 0, 2);
    MsgBoxRec rec;
    struct Case { const char *sOpt; const char *sText; int16_t nWant; const char *sShow; };
    // The cases build on each other, since a refused entry must bring back what the case before it
    // left. So 40000 shows -1 again after FFFF was stored, while 8 (no octal digit) and hex 10000
    // (17 bits) leave the -1 stored by octal 177777. Reordering the rows changes the expected
    // values.
    const Case aCase[] = {
        {"optDspX", "FFFF", -1, "FFFF"},
        {"optDspD", "40000", -1, "-1"},      // out of range: the old value comes back
        {"optDspD", " 123 ", 123, "123"},
        {"optDspD", "", 0, "0"},              // empty is 0
        {"optDspD", "abc", 0, "0"},
        {"optDspD", "-32768", -32768, "-32768"},
        {"optDspO", "177777", -1, "77777"},   // the whole pattern is kept, five digits shown
        {"optDspO", "8", -1, "77777"},
        {"optDspX", "10000", -1, "FFFF"},
        {"optDspX", "7fff", 32767, "7FFF"},
    };
    for (const Case &c : aCase) {
        Ctl<QRadioButton>(QLatin1String(c.sOpt))->click();
        EntrValu(ValW(0), QLatin1String(c.sText));
        EXPECT_EQ(m_pForm->Valu(0), c.nWant) << c.sOpt << " " << c.sText;
        EXPECT_EQ(ValW(0)->text(), c.sShow) << c.sOpt << " " << c.sText;
    }
    EXPECT_TRUE(rec.calls.isEmpty());  // refused entries are dropped silently
}

TEST_F(MbusMstr, ThirtyTwoBitPairsFollowTheWordOrder)
{
    // 0x0001, 0x0002, then the float 3.14 high word first, then a fifth word without a partner.
    m_sim.HoldSet(40, QList<uint16_t>{0x0001, 0x0002, 0x4048, 0xF5C3, 0x1234});
    Block(3, 40, 5);
    Send();
    ASSERT_TRUE(WaitLog(1));
    auto *pOrdr = Ctl<QCheckBox>(QStringLiteral("ckbDspE"));
    Ctl<QRadioButton>(QStringLiteral("optDspL"))->click();
    EXPECT_EQ(ValD(0)->text(), "65538");
    EXPECT_TRUE(ValD(1)->isEnabled());
    EXPECT_FALSE(ValD(2)->isEnabled());  // row 4 has no second word
    EXPECT_EQ(ValD(2)->text(), "");
    EXPECT_EQ(Back(ValD(0)), Cyan);
    pOrdr->click();
    EXPECT_EQ(ValD(0)->text(), "131073");
    pOrdr->click();
    Ctl<QRadioButton>(QStringLiteral("optDspF"))->click();
    EXPECT_EQ(ValD(1)->text(), "3.14");
    Ctl<QRadioButton>(QStringLiteral("optDsp0"))->click();
    EXPECT_FALSE(ValD(0)->isEnabled());

    // Entries store both words and write them high word first.
    Ctl<QRadioButton>(QStringLiteral("optDspL"))->click();
    EntrValu(ValD(0), QStringLiteral("-2"));
    // -2 is 0xFFFFFFFE in 32 bits, so the high word is 0xFFFF (-1) and the low word 0xFFFE (-2).
    EXPECT_EQ(m_pForm->Valu(0), -1);
    EXPECT_EQ(m_pForm->Valu(1), -2);
    EXPECT_EQ(Back(ValD(0)), Yelw);
    // Only the edited pair turns yellow; word 2 belongs to the next pair and is still as read.
    EXPECT_EQ(Back(ValW(2)), Cyan);
    Ctl<QRadioButton>(QStringLiteral("optDspF"))->click();
    EntrValu(ValD(1), QStringLiteral("-1.5"));
    // -1.5 is 0xBFC00000 as a single-precision float: 0xBFC0 in the high word and 0 in the low
    // one.
    EXPECT_EQ(uint16_t(m_pForm->Valu(2)), 0xBFC0);
    EXPECT_EQ(m_pForm->Valu(3), 0);
    EntrValu(ValD(1), QStringLiteral("x1"));     // refused: unchanged
    EXPECT_EQ(ValD(1)->text(), "-1.5");
    pOrdr->click();                             // low word first from here on
    Ctl<QRadioButton>(QStringLiteral("optDspL"))->click();
    EntrValu(ValD(0), QStringLiteral("131073"));
    // 131073 is 0x00020001. The low word now comes first, so the words are 1 and 2, the reverse of
    // what the same number gave with the high word first.
    EXPECT_EQ(m_pForm->Valu(0), 1);
    EXPECT_EQ(m_pForm->Valu(1), 2);
    Ctl<QRadioButton>(QStringLiteral("optWrit"))->click();
    Send();
    ASSERT_TRUE(WaitLog(2));
    EXPECT_EQ(m_sim.Hold(40), 1);
    EXPECT_EQ(m_sim.Hold(41), 2);
    EXPECT_EQ(m_sim.Hold(42), 0xBFC0);
    EXPECT_EQ(m_sim.Hold(43), 0);
}

TEST_F(MbusMstr, ScrollingShowsLaterValues)
{
    QList<uint16_t> a;
    for (int i = 0; i < 125; ++i)
        a.append(uint16_t(i * 10));
    m_sim.HoldSet(2000, a);
    Block(3, 2000, 125);
    Send();
    ASSERT_TRUE(WaitLog(1));
    auto *pSb = Ctl<QScrollBar>(QStringLiteral("sbvValu"));
    // 125 values in twenty rows leave 105 as the last possible top row.
    EXPECT_EQ(pSb->maximum(), 105);
    pSb->setValue(105);
    EXPECT_EQ(Ctl<QLabel>(QStringLiteral("lblValA(0)"))->text(), "2105");
    EXPECT_EQ(ValW(19)->text(), "1240");
    Ctl<QRadioButton>(QStringLiteral("optDspL"))->click();
    // At scroll position 105, rows 18 and 19 hold words 123 and 124, that is 1230 and 1240, with
    // the high word first.
    EXPECT_EQ(ValD(9)->text(), QString::number(1230 << 16 | 1240));
    // A moved block is no longer what the module holds.
    Entr("txtRgad", QStringLiteral("2001"));
    EXPECT_EQ(Back(ValW(19)), Yelw);
    // Moving the block keeps the scroll position, so the top label is 2001 + 105.
    EXPECT_EQ(Ctl<QLabel>(QStringLiteral("lblValA(0)"))->text(), "2106");
}

TEST_F(MbusMstr, EnterInAValueBoxWritesTheBlock)
{
    Block(3, 700, 2);
    ASSERT_TRUE(Ctl<QRadioButton>(QStringLiteral("optRead"))->isChecked());
    // Enter in a value box writes at once although the direction is set to read. Selecting all
    // makes the typed digits replace the old text instead of joining it.
    ValW(1)->setFocus(Qt::OtherFocusReason);
    ValW(1)->selectAll();
    QTest::keyClicks(ValW(1), QStringLiteral("321"));
    QTest::keyClick(ValW(1), Qt::Key_Return);
    ASSERT_TRUE(WaitLog(1));
    EXPECT_EQ(m_sim.Log().back().nFctn, 16);
    EXPECT_EQ(m_sim.Hold(701), 321);
    EXPECT_EQ(QApplication::focusWidget(), ValW(1));
    // The direction is read again: Send reads.
    m_sim.HoldSet(701, 5);
    Send();
    ASSERT_TRUE(WaitLog(2));
    EXPECT_EQ(m_sim.Log().back().nFctn, 3);
    EXPECT_EQ(m_pForm->Valu(1), 5);

    // Coils take function 15.
    Bank(0);
    ValW(0)->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(ValW(0), Qt::Key_Enter);
    ASSERT_TRUE(WaitLog(3));
    EXPECT_EQ(m_sim.Log().back().nFctn, 15);
    // The count of 2 is carried over from the registers and now means two coils.
    EXPECT_EQ(m_sim.Log().back().nQnty, 2);

    // Input registers cannot be written; a refused entry sends nothing either.
    Bank(2);
    QTest::keyClick(ValW(0), Qt::Key_Return);
    Bank(3);
    ValW(0)->selectAll();
    QTest::keyClicks(ValW(0), QStringLiteral("99999"));
    QTest::keyClick(ValW(0), Qt::Key_Return);
    // 99999 does not fit in 16 bits, so the stored value comes back into the box. Enter on a
    // refused entry must not write the block with that old value.
    EXPECT_EQ(ValW(0)->text(), QString::number(m_pForm->Valu(0)));
    QTest::qWait(50);
    EXPECT_EQ(m_sim.Log().size(), 3);
}

TEST_F(MbusMstr, ExceptionShowsItsTextAndKeepsTheValues)
{
    m_sim.HoldSet(10, QList<uint16_t>{11, 12});
    Block(3, 10, 2);
    Send();
    ASSERT_TRUE(WaitLog(1));
    m_sim.HoldSet(10, QList<uint16_t>{21, 22});
    m_sim.FaltSet(3, 10, ModSimFalt::Excp(2));
    Send();
    ASSERT_TRUE(WaitLog(2));
    auto *pStat = Ctl<QLabel>(QStringLiteral("lblMbusStat"));
    EXPECT_EQ(pStat->text(), "Illegal data address.");
    EXPECT_EQ(pStat->palette().color(QPalette::WindowText), DkRd);
    EXPECT_EQ(m_pForm->Valu(0), 11);
    EXPECT_EQ(m_pForm->Valu(1), 12);
    // A failed read changes neither the values nor their freshness: the window still shows 11 and
    // 12 as read, although the module now holds 21 and 22.
    EXPECT_TRUE(m_pForm->Frsh(0));
    m_sim.FaltClr();
    Send();
    EXPECT_EQ(pStat->text(), "Success");
    EXPECT_EQ(pStat->palette().color(QPalette::WindowText), Blue);
    EXPECT_EQ(m_pForm->Valu(1), 22);
    // The counter takes in failed attempts too: two reads that succeeded and one exception.
    EXPECT_EQ(Ctl<QLabel>(QStringLiteral("lblAtmp"))->text(), "3");
    // Each transaction must give back its hold on the busy count, the one that failed included; a
    // count left above 0 would show here.
    EXPECT_EQ(BusyCnt, 0);
}

TEST_F(MbusMstr, EntryLimits)
{
    MsgBoxRec rec;
    struct Case { const char *sBox; const char *sText; const char *sMsg; };
    const Case aCase[] = {
        {"txtSlav", "0", "Value must lie between 1 and 247"},
        {"txtSlav", "248", "Value must lie between 1 and 247"},
        {"txtTmot", "99", "Value must lie between 100 and 32767"},
        {"txtRgad", "65536", "Value must lie between 0 and 65535."},
        {"txtRgad", "-1", "Value must lie between 0 and 65535."},
        {"txtNreg", "x", "Value must lie between 0 and 125."},
        {"txtAuto", "32.5", "Value must lie between 0.001 and 32.000."},
        {"txtAuto", "0", "Value must lie between 0.001 and 32.000."},
    };
    for (const Case &c : aCase) {
        rec.calls.clear();
        Entr(c.sBox, QLatin1String(c.sText));
        EXPECT_EQ(rec.Prompts(), QStringList{QLatin1String(c.sMsg)}) << c.sBox << " " << c.sText;
        EXPECT_EQ(QApplication::focusWidget(), Box(c.sBox)) << c.sBox;
        // Escape abandons the refused entry before the next case moves the focus to another box.
        // Each case expects exactly one message, so a second complaint about the same text would
        // fail the test.
        QTest::keyClick(Box(c.sBox), Qt::Key_Escape);
    }
    EXPECT_EQ(m_pForm->Port().SlavAddr, SimSlav);
    EXPECT_EQ(m_pForm->Ofst(), 0);
    EXPECT_EQ(m_pForm->tmrAuto->interval(), 2000);
    rec.calls.clear();
    Entr("txtAuto", QStringLiteral("0.5"));
    // Half a second is 500 ms. The refused 32.5 and 0 before it had left the interval at 2000.
    EXPECT_EQ(m_pForm->tmrAuto->interval(), 500);
    Entr("txtNreg", QStringLiteral("0"));
    EXPECT_EQ(Box("txtNreg")->text(), "");
    EXPECT_TRUE(rec.calls.isEmpty());
}

TEST_F(MbusMstr, AutoRepeatsOnItsTimer)
{
    m_sim.HoldSet(900, 1);
    Block(3, 900, 1);
    Entr("txtAuto", QStringLiteral("0.05"));
    EXPECT_EQ(m_pForm->tmrAuto->interval(), 50);
    Ctl<QRadioButton>(QStringLiteral("optAuto(1)"))->click();
    ASSERT_TRUE(WaitLog(2));
    m_sim.HoldSet(900, 2);
    // A read already under way when the register changes may still bring back 1. Waiting for more
    // entries makes sure that a later read has fetched the 2.
    ASSERT_TRUE(WaitLog(4));
    Ctl<QRadioButton>(QStringLiteral("optAuto(0)"))->click();
    // A request on the line at the moment of the click may still finish. This wait lets it be
    // logged before the count is taken, so that the second wait sees only requests that should not
    // exist.
    QTest::qWait(150);
    const int n = m_sim.Log().size();
    EXPECT_EQ(m_pForm->Valu(0), 2);
    EXPECT_GE(Ctl<QLabel>(QStringLiteral("lblAtmp"))->text().toInt(), 4);
    QTest::qWait(150);
    EXPECT_EQ(m_sim.Log().size(), n);  // Manual: no more

    // With an empty block the first tick goes back to Manual.
    Entr("txtNreg", QStringLiteral("0"));
    Ctl<QRadioButton>(QStringLiteral("optAuto(1)"))->click();
    QElapsedTimer t;
    t.start();
    while (!Ctl<QRadioButton>(QStringLiteral("optAuto(0)"))->isChecked() && t.elapsed() < 30000)
        QTest::qWait(10);
    EXPECT_TRUE(Ctl<QRadioButton>(QStringLiteral("optAuto(0)"))->isChecked());
    EXPECT_FALSE(m_pForm->tmrAuto->isActive());
    EXPECT_EQ(m_sim.Log().size(), n);
}

TEST_F(MbusMstr, TickWaitsForAnotherWindowsTransaction)
{
    Block(3, 900, 1);
    Entr("txtAuto", QStringLiteral("0.02"));
    // Another window's slow read is in flight when the timer starts ticking: the module holds its
    // answer until the window's timer has ticked (the tick waits for that read meanwhile).
    m_sim.FaltSet(4, 10, ModSimFalt::Gate());
    // The read is started on the shared control itself, as another window would do it, so the
    // window under test knows nothing of it beyond the control being busy.
    MbusTranSet(m_link.Ocx(), 4, 10, 1);
    m_link.Ocx()->Refresh();
    ASSERT_TRUE(m_link.Ocx()->Busy());
    struct TickSeen : QObject {
        int n = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            // The filter only counts and returns false, so the timer still gets its event and the
            // tick takes its normal course.
            n += e->type() == QEvent::Timer;
            return false;
        }
    } tick;
    m_pForm->tmrAuto->installEventFilter(&tick);
    QString sMid;
    int nMid = -1;
    // The action runs while the module still holds its answer, and not before the filter has seen
    // a tick. The status line then shows the window waiting, and the log is empty because the
    // simulator logs a request only after answering it. The variables stand before this object
    // because its lambdas refer to them.
    GateAct act(m_sim, [&] { sMid = Stat(); nMid = int(m_sim.Log().size()); }, [&] { return tick.n > 0; });
    Ctl<QRadioButton>(QStringLiteral("optAuto(1)"))->click();
    ASSERT_TRUE(WaitLog(2));
    EXPECT_EQ(sMid, "Please wait for I/O to complete.");
    EXPECT_EQ(nMid, 0);
    Ctl<QRadioButton>(QStringLiteral("optAuto(0)"))->click();
    // The other window's read finishes first and the tick's own read follows it: the tick is
    // delayed, not dropped.
    EXPECT_EQ(m_sim.Log()[0].nFctn, 4);
    EXPECT_EQ(m_sim.Log()[1].nFctn, 3);
    EXPECT_EQ(m_sim.Log()[1].nStrt, 900);
}

TEST_F(MbusMstr, UserInterfaceRunsDuringATransaction)
{
    // The module holds its answer for 300 ms and at least five ticks of a 20 ms timer.
    m_sim.FaltSet(3, 50, ModSimFalt::Gate());
    Block(3, 50, 1);
    int nTick = 0;
    bool bBusy = false;
    QString sSecond;
    QElapsedTimer tHeld;
    bool bOpen = false;
    QTimer tmr;
    tmr.setInterval(20);
    QObject::connect(&tmr, &QTimer::timeout, [&] {
        // Ticks before the request has reached the module prove nothing about the wait, so they
        // are not counted.
        if (!m_sim.GateHeld())
            return;
        ++nTick;
        if (!tHeld.isValid())
            tHeld.start();
        if (m_link.Ocx()->Busy() && !bBusy) {
            // The flag is set before the nested Send, so that a tick arriving during that call
            // cannot start another one.
            bBusy = true;
            // A second Send while the first waits does nothing but say so.
            Send();
            sSecond = Stat();
        }
        if (!bOpen && nTick >= 5 && tHeld.elapsed() >= 300) {
            bOpen = true;
            m_sim.GateOpen();
        }
    });
    tmr.start();
    // This call stays in its wait until the timer above opens the gate, so everything in the
    // lambda happens inside it. Were events not run during the wait, the gate would stay shut.
    Send();
    tmr.stop();
    EXPECT_GE(nTick, 5);
    EXPECT_TRUE(bBusy);
    EXPECT_EQ(sSecond, "Please wait for I/O to complete.");
    EXPECT_EQ(Stat(), "Success");
    ASSERT_TRUE(WaitLog(1));
    QTest::qWait(50);
    // One entry only: the second Send never reached the line.
    EXPECT_EQ(m_sim.Log().size(), 1);
    EXPECT_GE(Ctl<QLabel>(QStringLiteral("lblMbusTime"))->text().toInt(), 300);
}

TEST_F(MbusMstr, ClosingDuringATransactionIsSafe)
{
    m_sim.FaltSet(3, 60, ModSimFalt::Gate());
    Block(3, 60, 1);
    m_pForm->setAttribute(Qt::WA_DeleteOnClose);
    // The close button is clicked from within Send's own wait, so the window is asked to delete
    // itself while one of its methods is still on the stack.
    GateAct act(m_sim, [this] { Click(QStringLiteral("cmdClos")); });
    Send();
    // The close, the deletion and the end of the transaction may come in varying order, so all
    // three are awaited together. TearDown then finds a null pointer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return act.bDone && m_pForm.isNull() && !m_link.Ocx()->Busy(); }, 30000));
    EXPECT_TRUE(act.bDone);
    EXPECT_TRUE(m_pForm.isNull());
    EXPECT_FALSE(m_link.Ocx()->Busy());
    EXPECT_EQ(BusyCnt, 0);
}

TEST_F(MbusMstr, OpenerLoadsOneWindow)
{
    // The window made by SetUp has to go first, or the opener would not be the one to load it.
    delete m_pForm.data();
    MbusMstrFormReg();
    EXPECT_TRUE(FormMakerHas(QStringLiteral("frmMbusMstr")));
    QWidget *p = MbusMstrOpen();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(MbusMstrOpen(), p);
    // Handing the new window to the fixture's pointer leaves its deletion to TearDown.
    m_pForm = qobject_cast<frmMbusMstr *>(p);
    ASSERT_NE(m_pForm, nullptr);
    EXPECT_EQ(p->windowTitle(), "Modbus Master");
    FormMakerSet(QStringLiteral("frmMbusMstr"), nullptr);
}

// Through the main window: Communications > Modbus Master opens one child window, and each
// activation puts the window's own settings on the main window's control.
class MbusMstrMain : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The module's line on COM2 here, away from the default COM3.
        ASSERT_TRUE(m_link.Start(ModSim::Rtu, SimSlav)) << m_sim.Error().toStdString();
        m_link.conf.Set(QStringLiteral("COM2=%1\n").arg(m_sim.MstrDvce()));
        m_link.Bind();
        // The index counts from 0, so 1 is COM2, and the control must end up with adapter 2.
        PortLocl.ComIndx = 1;
        PortLocl.SlavAddr = SimSlav;
        PortLocl.RspTmot = 300;
        m_forms.append(QStringLiteral("frmMbusMstr"));
        MbusMstrFormReg();
        Maker(QStringLiteral("frmOthr"));
    }
    void TearDown() override
    {
        // The shell goes first, while the link its windows work on is still there.
        ShellTest::TearDown();
        m_link.Stop();
    }

    SimLink m_link;
    ModSim &m_sim = m_link.sim;
};

TEST_F(MbusMstrMain, MenuOpensOneChildWindowThatAppliesItsPort)
{
    ASSERT_TRUE(On("mnuCommMbus"));
    Act(QStringLiteral("mnuCommMbus"))->trigger();
    QCoreApplication::processEvents();  // the window applies its port once it is active
    auto *pForm = qobject_cast<frmMbusMstr *>(FormFind(QStringLiteral("frmMbusMstr")));
    ASSERT_NE(pForm, nullptr);
    EXPECT_NE(qobject_cast<QMdiSubWindow *>(pForm->parentWidget()), nullptr);
    EXPECT_EQ(m_link.Ocx()->Adapter(), 2);
    EXPECT_EQ(m_link.Ocx()->NodeAddress(), SimSlav);
    EXPECT_EQ(pForm->findChild<QLineEdit *>(QStringLiteral("txtPsta"))->text(), "Comm port is open");

    // Another window takes the control elsewhere; coming back to this one takes it back.
    FormOpen(QStringLiteral("frmOthr"));
    m_link.Ocx()->setNodeAddress(99);
    Act(QStringLiteral("mnuCommMbus"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(FormFind(QStringLiteral("frmMbusMstr")), pForm);
    // Two child windows: this one and frmOthr. Choosing the menu item again activated the existing
    // window instead of adding a third.
    EXPECT_EQ(Main()->MdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(m_link.Ocx()->NodeAddress(), SimSlav);

    m_sim.HoldSet(5, 4321);
    auto *pCont = pForm->findChild<QLineEdit *>(QStringLiteral("txtNreg"));
    pCont->setFocus(Qt::OtherFocusReason);
    // The 6 is typed without Enter. Register 5 is the sixth of the block, so it can only arrive if
    // Send took the count from the box all the same.
    QTest::keyClicks(pCont, QStringLiteral("6"));
    ::Click(pForm, QStringLiteral("cmdSend"));
    EXPECT_EQ(pForm->Valu(5), 4321);
    // The window's traffic leaves the program's own connection level untouched.
    EXPECT_EQ(PortLocl.CnctLvl, 0);
}

} // namespace
