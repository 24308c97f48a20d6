// The serial master and the access layer against the simulated module over a pseudo-terminal,
// in both framings.
#include "link/MbusUtil.h"
#include "model/LinkState.h"
#include "platform/MbusCtrl.h"
#include "platform/MbusFram.h"
#include "tests/modsim/ModSim.h"
#include "tests/support/ApplTest.h"
#include "tests/support/SimLink.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QTemporaryFile>
#include <QLoggingCategory>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int SimSlav = 17;

class MbusLink : public ApplTest, public ::testing::WithParamInterface<ModSim::Mode>
{
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        ASSERT_TRUE(m_link.Start(GetParam(), SimSlav, QStringLiteral("# test ports\nCOM4=/dev/qmx-no-such-port\n")))
            << m_sim.Error().toStdString();
        m_pOcx = std::make_unique<MbusCtrl>();
        ocxMbusSet(m_pOcx.get());
        m_port = m_link.Port(SimSlav, 1000);
        ASSERT_TRUE(MbusPortCnfg(Ocx(), m_port));
    }
    void TearDown() override
    {
        ocxMbusSet(nullptr);
        m_pOcx.reset();
        m_link.Stop();
        ApplTest::TearDown();
    }

    MbusCtrl *Ocx() { return m_pOcx.get(); }

    // One transaction the way the transfer routines run it.
    int Tran(int nFctn, int nStrt, int nQnty)
    {
        MbusTranSet(Ocx(), int16_t(nFctn), nStrt, int16_t(nQnty));
        Ocx()->Refresh();
        MbusWait(Ocx());
        return Ocx()->Result();
    }

    SimLink m_link;
    ModSim &m_sim = m_link.sim;
    std::unique_ptr<MbusCtrl> m_pOcx;
    PortLoclRec m_port;
};

TEST_P(MbusLink, ReadsEveryBankAtItsLimits)
{
    for (int i = 0; i < 0x10000; i += 7) {
        m_sim.HoldSet(i, uint16_t(i * 3 + 1));
        m_sim.InptSet(i, uint16_t(~i));
        m_sim.CoilSet(i, true);
        m_sim.DinpSet(i + 1, true);
    }
    const auto Hold = [](int a) { return a % 7 == 0 ? uint16_t(a * 3 + 1) : uint16_t(0); };
    const auto Inpt = [](int a) { return a % 7 == 0 ? uint16_t(~a) : uint16_t(0); };
    const auto Coil = [](int a) { return a % 7 == 0; };
    const auto Dinp = [](int a) { return a % 7 == 1; };
    struct Case { int nFctn, nStrt, nQnty; };
    const Case aCase[] = {
        {3, 0, 1}, {3, 0x10000 - 125, 125}, {4, 700, 1}, {4, 1000, 125},
        {1, 14, 1}, {1, 3, 2000}, {2, 0x10000 - 2000, 2000}, {2, 5, 17},
    };
    for (const Case &c : aCase) {
        SCOPED_TRACE(testing::Message() << "function " << c.nFctn << " at " << c.nStrt << " x " << c.nQnty);
        for (int i = 0; i < MbusCtrl::DataWordRoom; ++i)
            Ocx()->setDataWord(i, int16_t(0x5A5A));
        ASSERT_EQ(Tran(c.nFctn, c.nStrt, c.nQnty), 0);
        if (c.nFctn >= 3) {
            for (int i = 0; i < c.nQnty; ++i)
                ASSERT_EQ(MbusWordGetU(Ocx(), int16_t(i)), (c.nFctn == 3 ? Hold : Inpt)(c.nStrt + i)) << i;
        } else {
            // 16 bits a word, the first bit in bit 0; bits past the quantity read 0.
            for (int i = 0; i < (c.nQnty + 15) / 16 * 16; ++i) {
                const bool bBit = (MbusWordGetU(Ocx(), int16_t(i / 16)) >> (i % 16)) & 1;
                const bool bWant = i < c.nQnty && (c.nFctn == 1 ? Coil : Dinp)(c.nStrt + i);
                ASSERT_EQ(bBit, bWant) << i;
            }
        }
        EXPECT_EQ(m_sim.Log().back().nQnty, c.nQnty);
    }
}

TEST_P(MbusLink, WritesEveryFunctionAtItsLimits)
{
    // 123 registers, the most one write carries, ending at the top of the bank.
    for (int i = 0; i < 123; ++i)
        MbusWordPutU(Ocx(), int16_t(i), 40000 + i);
    ASSERT_EQ(Tran(16, 0x10000 - 123, 123), 0);
    for (int i = 0; i < 123; ++i)
        ASSERT_EQ(m_sim.Hold(0x10000 - 123 + i), 40000 + i) << i;

    MbusWordPut(Ocx(), 0, -2);
    ASSERT_EQ(Tran(16, 10, 1), 0);
    EXPECT_EQ(m_sim.Hold(10), 0xFFFE);
    MbusWordPut(Ocx(), 0, 1234);
    ASSERT_EQ(Tran(6, 11, 1), 0);
    EXPECT_EQ(m_sim.Hold(11), 1234);

    // 1968 coils, every third one set.
    MbusTranClr(Ocx(), 123);
    for (int i = 0; i < 1968; i += 3)
        Ocx()->setDataWord(i / 16, int16_t(Ocx()->DataWord(i / 16) | (1 << (i % 16))));
    ASSERT_EQ(Tran(15, 5000, 1968), 0);
    for (int i = 0; i < 1968; ++i)
        ASSERT_EQ(m_sim.Coil(5000 + i), i % 3 == 0) << i;
    EXPECT_FALSE(m_sim.Coil(5000 + 1968));

    Ocx()->setDataWord(0, int16_t(0xFFFE));  // bit 0 clear: only the first bit counts
    ASSERT_EQ(Tran(15, 5000, 1), 0);
    EXPECT_FALSE(m_sim.Coil(5000));
    EXPECT_FALSE(m_sim.Coil(5001));
    Ocx()->setDataWord(0, 1);
    ASSERT_EQ(Tran(5, 7, 1), 0);
    EXPECT_TRUE(m_sim.Coil(7));
    Ocx()->setDataWord(0, 0);
    ASSERT_EQ(Tran(5, 7, 1), 0);
    EXPECT_FALSE(m_sim.Coil(7));
}

TEST_P(MbusLink, ExceptionsComeAsTheirCodes)
{
    for (int nCode = 1; nCode <= 8; ++nCode) {
        m_sim.FaltSet(3, 200 + nCode, ModSimFalt::Excp(nCode));
        EXPECT_EQ(Tran(3, 200 + nCode, 2), nCode);
    }
    m_sim.FaltSet(16, 300, ModSimFalt::Excp(2));
    EXPECT_EQ(Tran(16, 300, 4), 2);
    // A write past the top of the banks is not even sent.
    EXPECT_EQ(Tran(16, 0x10000 - 3, 4), MbusCtrl::RsltFctn);
}

TEST_P(MbusLink, SilenceTimesOutAfterTimeoutTrans)
{
    ASSERT_EQ(Tran(3, 0, 1), 0);  // the port is open from here on: its opening is not timed
    Ocx()->setTimeoutTrans(150);
    m_sim.FaltSet(3, 50, ModSimFalt::Slnt());
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(Tran(3, 50, 10), MbusCtrl::RsltTmot);
    EXPECT_GE(t.elapsed(), 150);
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_EQ(MbusErrText(Ocx()->Result()), "Communication timeout.");
    // A late answer to that request does not pass for the next one, which asks another function.
    // The module holds it until the master has given up.
    m_sim.FaltSet(4, 60, ModSimFalt::Gate());
    m_sim.InptSet(60, 111);
    m_sim.HoldSet(60, 222);
    EXPECT_EQ(Tran(4, 60, 1), MbusCtrl::RsltTmot);
    Ocx()->setTimeoutTrans(1000);
    m_sim.GateOpen();
    EXPECT_EQ(Tran(3, 60, 1), 0);
    EXPECT_EQ(MbusWordGet(Ocx(), 0), 222);
    ASSERT_EQ(m_sim.Log().size(), 4);
    EXPECT_EQ(m_sim.Log()[2].nFctn, 4);  // answered, late
}

TEST_P(MbusLink, EachRequestWaitsItsOwnTimeoutTrans)
{
    // The reply timer is kept from one transaction to the next: a shorter wait before must not cut
    // a longer one short, nor a longer wait before hold up a shorter one's time-out.
    Ocx()->setTimeoutTrans(100);
    ASSERT_EQ(Tran(3, 0, 1), 0);  // the port is open from here on: its opening is not timed
    ASSERT_EQ(Tran(3, 0, 1), 0);
    Ocx()->setTimeoutTrans(3000);
    m_sim.FaltSet(3, 90, ModSimFalt::Dlay(300));
    EXPECT_EQ(Tran(3, 90, 1), 0);
    m_sim.FaltClr();
    ASSERT_EQ(Tran(3, 0, 1), 0);
    Ocx()->setTimeoutTrans(150);
    m_sim.FaltSet(3, 91, ModSimFalt::Slnt());
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(Tran(3, 91, 1), MbusCtrl::RsltTmot);
    EXPECT_GE(t.elapsed(), 150);
    EXPECT_LT(t.elapsed(), 1000);
}

TEST_P(MbusLink, StrayBytesBeforeARequestAreDropped)
{
    // An answer nobody asked for, that would pass for the next one: it has reached the master's
    // end before the request goes out.
    const QByteArray bPdu = QByteArray::fromHex("0302006F");
    const QByteArray bStry = GetParam() == ModSim::Ascii ? MbusAsciiWrap(SimSlav, bPdu) : MbusRtuWrap(SimSlav, bPdu);
    ASSERT_EQ(Tran(3, 70, 1), 0);  // the port is open from here on
    ASSERT_TRUE(m_sim.Send(bStry));
    QDeadlineTimer t(5000);
    while (m_sim.MstrPend() < bStry.size() && !t.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_EQ(m_sim.MstrPend(), bStry.size());
    m_sim.HoldSet(70, 222);
    EXPECT_EQ(Tran(3, 70, 1), 0);
    EXPECT_EQ(MbusWordGet(Ocx(), 0), 222);
}

TEST_P(MbusLink, LateReplyIsNotTakenForTheNextRequest)
{
    // Each answer carries its own number, so that the late first one cannot pass for the second.
    m_sim.ReadHookAdd([](ModSim &sim, const ModSimTran &t) {
        if (t.nStrt == 80)
            sim.HoldSet(80, uint16_t(sim.Hold(80) + 1));
    });
    // The module holds its first answer until the master has given up on it and has started the
    // next request, which waits for the line to fall quiet: the late answer comes meanwhile. (A
    // late answer that came after the line had been quiet for the whole time-out would pass for
    // the next one; the time-out is long enough that no load makes the test that slow.)
    m_sim.FaltSet(3, 80, ModSimFalt::Gate());
    EXPECT_EQ(Tran(3, 80, 1), MbusCtrl::RsltTmot);
    m_sim.FaltClr();
    MbusTranSet(Ocx(), 3, 80, 1);
    Ocx()->Refresh();
    m_sim.GateOpen();
    MbusWait(Ocx());
    EXPECT_EQ(Ocx()->Result(), 0);
    EXPECT_EQ(MbusWordGet(Ocx(), 0), 2);
    EXPECT_EQ(Tran(3, 80, 1), 0);
    EXPECT_EQ(MbusWordGet(Ocx(), 0), 3);
}

TEST_P(MbusLink, ReadAnswerOfAnotherSizeIsMalformed)
{
    // Sound frame, CRC or LRC right, byte count true to what came but not to what was asked.
    m_sim.FaltSet(3, 90, ModSimFalt::Shrt());
    m_sim.FaltSet(1, 90, ModSimFalt::Shrt());
    EXPECT_EQ(Tran(3, 90, 3), MbusCtrl::RsltRead);
    EXPECT_EQ(Tran(1, 90, 20), MbusCtrl::RsltRead);
    m_sim.FaltClr();
    m_sim.HoldSet(90, 9);
    EXPECT_EQ(Tran(3, 90, 3), 0);
    EXPECT_EQ(MbusWordGet(Ocx(), 0), 9);
}

TEST_P(MbusLink, BadCrcOrLrcIsReported)
{
    m_sim.FaltSet(4, 9, ModSimFalt::BadCrc());
    EXPECT_EQ(Tran(4, 9, 3), MbusCtrl::RsltCrc);
    EXPECT_EQ(m_sim.Log().back().eKind, ModSimTran::BadCrc);
    m_sim.FaltClr();
    // The line is usable straight after.
    m_sim.InptSet(9, 77);
    EXPECT_EQ(Tran(4, 9, 1), 0);
    EXPECT_EQ(MbusWordGet(Ocx(), 0), 77);
}

TEST_P(MbusLink, AnswersOfOtherNodesAndFunctionsAreSkipped)
{
    m_sim.HoldSet(40, {1, 2});
    const bool bAsci = GetParam() == ModSim::Ascii;
    const auto Wrap = [&](uint8_t nNode, const QByteArray &bPdu) {
        return bAsci ? MbusAsciiWrap(nNode, bPdu) : MbusRtuWrap(nNode, bPdu);
    };
    // Another node's answer to the same function, then our node answering another function.
    const QByteArray bPrfx = Wrap(SimSlav + 1, QByteArray::fromHex("03040009000A"))
        + Wrap(SimSlav, QByteArray::fromHex("0602000003"));
    m_sim.FaltSet(3, 40, ModSimFalt::Prfx(bPrfx));
    ASSERT_EQ(Tran(3, 40, 2), 0);
    EXPECT_EQ(MbusWordGet(Ocx(), 0), 1);
    EXPECT_EQ(MbusWordGet(Ocx(), 1), 2);
}

// A request to another node goes unanswered, and takes nothing from the next ones to the module:
// each is answered, the first straight after the other node's time-out included.
TEST_P(MbusLink, ItsOwnNodeIsAnsweredAfterARequestToAnother)
{
    ASSERT_EQ(Tran(3, 0, 1), 0);
    Ocx()->setTimeoutTrans(150);
    m_sim.HoldSet(70, 4321);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Ocx()->setNodeAddress(99);
        EXPECT_EQ(Tran(3, 70, 1), MbusCtrl::RsltTmot);
        Ocx()->setNodeAddress(SimSlav);
        for (int k = 0; k < 2; ++k) {
            ASSERT_EQ(Tran(3, 70, 1), 0) << "request " << k + 1 << " after the other node";
            EXPECT_EQ(MbusWordGet(Ocx(), 0), 4321);
        }
    }
}

TEST_P(MbusLink, PortThatCannotBeOpened)
{
    // Missing device.
    Ocx()->setAdapter(4);
    EXPECT_EQ(Tran(3, 0, 1), MbusCtrl::RsltOpen);
    EXPECT_EQ(MbusErrText(Ocx()->Result()), "Can't open comm port.  In use by another process?\r\n"
                                            "COM4 = /dev/qmx-no-such-port: No such file or directory");
    // In use by another control.
    Ocx()->setAdapter(3);
    ASSERT_EQ(Tran(3, 0, 1), 0);
    MbusCtrl other;
    other.setAdapter(3);
    other.setDataMode(Ocx()->DataMode());
    other.setNodeAddress(SimSlav);
    MbusTranSet(&other, 3, 0, 1);
    other.Refresh();
    MbusWait(&other);
    EXPECT_EQ(other.Result(), MbusCtrl::RsltOpen);
    // Adapter 255 gives the port up: the other control gets it, this one has none.
    MbusPortRlse(Ocx());
    EXPECT_EQ(Ocx()->Adapter(), 255);
    other.Refresh();
    MbusWait(&other);
    EXPECT_EQ(other.Result(), 0);
    EXPECT_EQ(Tran(3, 0, 1), MbusCtrl::RsltAdpt);
}

TEST_P(MbusLink, SettingsThePseudoTerminalRefusesStillWork)
{
    m_port.Prty = 2;
    m_port.Dbts = 1;
    m_port.Sbts = 1;
    m_port.Baud = 4;
    MbusPortCnfg(Ocx(), m_port);
    EXPECT_EQ(Ocx()->CommSettings(), "4800,E,7,2");
    m_sim.HoldSet(0, 4800);
    EXPECT_EQ(Tran(3, 0, 1), 0);
    EXPECT_EQ(MbusWordGet(Ocx(), 0), 4800);
}

TEST_P(MbusLink, DevicePulledMidTransactionIsReleasedAndReopened)
{
    // Pulled once the module holds the request: the transaction is on the line (a pull before
    // the port had opened would be a port that cannot be opened).
    m_sim.FaltSet(3, 5, ModSimFalt::Gate());
    Ocx()->setTimeoutTrans(10000);
    MbusTranSet(Ocx(), 3, 5, 1);
    Ocx()->Refresh();
    ASSERT_TRUE(m_sim.GateWait());
    QElapsedTimer t;
    t.start();
    m_sim.Stop();
    MbusWait(Ocx());
    const int nRslt = Ocx()->Result();
    EXPECT_TRUE(nRslt == MbusCtrl::RsltRead || nRslt == MbusCtrl::RsltWrit) << nRslt;
    EXPECT_LT(t.elapsed(), 5000);  // well before the reply time-out
    Ocx()->setTimeoutTrans(1000);
    // The device comes back (at another place, as a USB adapter may): the next transaction opens it.
    ASSERT_TRUE(m_link.Start(GetParam(), SimSlav));
    m_sim.FaltClr();
    m_sim.HoldSet(5, 55);
    EXPECT_EQ(Tran(3, 5, 1), 0);
    EXPECT_EQ(MbusWordGet(Ocx(), 0), 55);
}

TEST_P(MbusLink, UserInterfaceRunsWhileATransactionWaits)
{
    m_sim.FaltSet(3, 0, ModSimFalt::Gate());
    UiTick t(m_sim, 15);
    bool bCmpl = false;
    QObject::connect(Ocx(), &MbusCtrl::Complete, [&] { bCmpl = true; });
    MbusTranSet(Ocx(), 3, 0, 1);
    Ocx()->Refresh();
    // Refresh returns at once; the end of the transaction is an event.
    EXPECT_TRUE(Ocx()->Busy());
    EXPECT_FALSE(bCmpl);
    MbusWait(Ocx());
    EXPECT_TRUE(bCmpl);
    EXPECT_FALSE(Ocx()->Busy());
    EXPECT_EQ(Ocx()->Result(), 0);
    EXPECT_GE(t.nTick, 15);
}

TEST_P(MbusLink, BroadcastWritesGoOutUnansweredAndReadsAreRefused)
{
    Ocx()->setNodeAddress(0);
    MbusWordPut(Ocx(), 0, 99);
    EXPECT_EQ(Tran(6, 20, 1), 0);
    ASSERT_TRUE(m_sim.LogWait(1));
    EXPECT_EQ(m_sim.Hold(20), 99);
    EXPECT_EQ(Tran(3, 20, 1), MbusCtrl::RsltBcst);
}

namespace {
QStringList FramLog;
void FramLogHndl(QtMsgType, const QMessageLogContext &c, const QString &s)
{
    if (QLatin1String(c.category) == QLatin1String("qmx.mbus.frame"))
        FramLog << s;
}
} // namespace

// Each transaction's line in the frame log ends with what became of it; a typed password (4321,
// 10 E1) never shows, not even through the check bytes of its frame.
TEST_P(MbusLink, FrameLogTellsEachOutcomeAndHidesPasswords)
{
    const bool bAsci = GetParam() == ModSim::Ascii;
    const QtMessageHandler pOld = qInstallMessageHandler(FramLogHndl);
    FramLog.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("qmx.mbus.frame.debug=true"));
    m_sim.HoldSet(40, 7);
    m_sim.FaltSet(3, 41, ModSimFalt::Excp(2));
    m_sim.FaltSet(3, 42, ModSimFalt::Slnt());
    m_sim.FaltSet(3, 43, ModSimFalt::BadCrc());
    EXPECT_EQ(Tran(3, 40, 1), 0);
    EXPECT_EQ(Tran(3, 41, 1), 2);
    // A short time-out for the silent module only: an answer may take its time on a loaded
    // machine.
    const int32_t nTmot = Ocx()->TimeoutTrans();
    Ocx()->setTimeoutTrans(150);
    EXPECT_EQ(Tran(3, 42, 1), MbusCtrl::RsltTmot);
    Ocx()->setTimeoutTrans(nTmot);
    EXPECT_EQ(Tran(3, 43, 1), MbusCtrl::RsltCrc);
    MbusWordPut(Ocx(), 0, 4321);
    EXPECT_EQ(Tran(16, 18, 1), 0);
    EXPECT_EQ(Tran(6, 18, 1), 0);
    MbusWordPutU(Ocx(), 0, 1111);
    MbusWordPutU(Ocx(), 1, 4321);
    EXPECT_EQ(Tran(16, 17, 2), 0);  // a plain value beside the password stays readable
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(pOld);
    EXPECT_EQ(m_sim.Hold(18), 4321);

    ASSERT_EQ(FramLog.size(), 14) << FramLog.join(QLatin1Char('\n')).toStdString();
    const QStringList aEnd = {QStringLiteral(": success"), QStringLiteral(": exception 2"), QStringLiteral(": time-out"),
                              QStringLiteral(": bad CRC/LRC"), QStringLiteral(": success"), QStringLiteral(": success"),
                              QStringLiteral(": success")};
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(FramLog[2 * i].startsWith(QStringLiteral("request "))) << FramLog[2 * i].toStdString();
        EXPECT_TRUE(FramLog[2 * i + 1].endsWith(aEnd[i])) << FramLog[2 * i + 1].toStdString();
        EXPECT_EQ(FramLog[2 * i + 1].startsWith(QStringLiteral("no reply after ")), i == 2) << FramLog[2 * i + 1].toStdString();
    }
    // The password in hex, as bytes (RTU) or as the characters of an ASCII frame.
    const QString sPswd = bAsci ? QStringLiteral("31 30 45 31") : QStringLiteral("10 E1");
    for (int i = 8; i < 14; ++i) {
        EXPECT_FALSE(FramLog[i].contains(sPswd)) << FramLog[i].toStdString();
        // Replies to multiple writes (9, 13) carry no values.
        EXPECT_EQ(FramLog[i].contains(QStringLiteral("**")), i != 9 && i != 13) << FramLog[i].toStdString();
    }
    // 1111 is 04 57.
    EXPECT_TRUE(FramLog[12].contains(bAsci ? QStringLiteral("30 34 35 37") : QStringLiteral("04 57"))) << FramLog[12].toStdString();
}

// The same rig, in ASCII only.
class MbusAsciiLink : public MbusLink {};

TEST_P(MbusAsciiLink, NoiseHoldingAColonBeforeTheReplyIsDropped)
{
    m_sim.HoldSet(30, 303);
    for (const QByteArray &bNois : {QByteArray(":"), QByteArray("\x7F:1103"), QByteArray(":11:0"), QByteArray("::\r")}) {
        m_sim.FaltSet(3, 30, ModSimFalt::Prfx(bNois));
        EXPECT_EQ(Tran(3, 30, 1), 0) << bNois.toHex().toStdString();
        EXPECT_EQ(MbusWordGet(Ocx(), 0), 303);
    }
}

TEST(MbusOpenFail, NamesTheDeviceAndTheSystemsReason)
{
    EXPECT_EQ(MbusCtrl::OpenFailText(2, QStringLiteral("/dev/qmx-no-such-port"), QString()),
              "COM2 = /dev/qmx-no-such-port: No such file or directory");
    // A device the user may not open, tried as a user other than root.
    QTemporaryFile f;
    ASSERT_TRUE(f.open());
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString sWant = QStringLiteral("COM7 = %1: Permission denied (the user must be in the dialout group)").arg(f.fileName());
    if (::geteuid() != 0) {
        EXPECT_EQ(MbusCtrl::OpenFailText(7, f.fileName(), QString()), sWant);
        return;
    }
    int aPipe[2];
    ASSERT_EQ(::pipe(aPipe), 0);
    const pid_t nPid = ::fork();
    ASSERT_GE(nPid, 0);
    if (nPid == 0) {
        ::close(aPipe[0]);
        const QByteArray b = ::setuid(65534) == 0 ? MbusCtrl::OpenFailText(7, f.fileName(), QString()).toUtf8() : QByteArray("setuid");
        [[maybe_unused]] auto n = ::write(aPipe[1], b.constData(), size_t(b.size()));
        ::_exit(0);
    }
    ::close(aPipe[1]);
    QByteArray bGot;
    char aBuf[512];
    for (ssize_t n; (n = ::read(aPipe[0], aBuf, sizeof aBuf)) > 0;)
        bGot.append(aBuf, int(n));
    ::close(aPipe[0]);
    ::waitpid(nPid, nullptr, 0);
    EXPECT_EQ(QString::fromUtf8(bGot), sWant);
}

TEST(MbusAscii, RequestFrameMatchesOneWorkedByHand)
{
    // Node 17, read holding registers from address 107, three of them:
    // LRC = -(0x11 + 0x03 + 0x00 + 0x6B + 0x00 + 0x03) = -0x82 = 0x7E.
    SimLink link;
    const ModSim &sim = link.sim;
    ASSERT_TRUE(link.Start(ModSim::Ascii, 0x11)) << sim.Error().toStdString();
    MbusCtrl ocx;
    MbusPortCnfg(&ocx, link.Port(0x11, SimLink::TmotSure));
    MbusTranSet(&ocx, 3, 107, 3);
    ocx.Refresh();
    MbusWait(&ocx);
    EXPECT_EQ(ocx.Result(), 0);
    ASSERT_EQ(sim.Log().size(), 1);
    EXPECT_EQ(sim.Log()[0].bRaw, QByteArray(":1103006B00037E\r\n"));
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Framing, MbusLink, ::testing::Values(ModSim::Rtu, ModSim::Ascii),
                         [](const auto &i) { return i.param == ModSim::Rtu ? "Rtu" : "Ascii"; });
INSTANTIATE_TEST_SUITE_P(Framing, MbusAsciiLink, ::testing::Values(ModSim::Ascii),
                         [](const auto &) { return "Ascii"; });
