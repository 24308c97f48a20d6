// The access layer's codecs, result texts and port settings, on a control that sends nothing.
#include "link/MbusUtil.h"
#include "model/LinkState.h"
#include "platform/MbusCtrl.h"
#include "tests/support/ApplTest.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks how values are laid out in a control's 16-bit data registers, how result codes and port
// settings become text, and how a transaction ends when the control refuses it. The codec tests
// share the fixture's control: they load raw registers, decode them, then encode values and
// inspect the registers that come out. The remaining tests are free-standing and build their own
// control where they need one. There, a refused request goes through setters, Refresh and MbusWait
// in that order, and the result is read only after the wait.
class MbusCodec : public ApplTest
{
protected:
    // Fills registers from index 0 upward and leaves those past the list as they were, so a later
    // call in the same test can inherit old words.
    void Words(std::initializer_list<uint16_t> aWord)
    {
        int i = 0;
        for (uint16_t w : aWord)
            m_ocx.setDataWord(i++, int16_t(w));
    }
    // The cast back to unsigned matters for patterns above 0x7FFF: a stored 0x8000 would otherwise
    // come back as -32768 and fail against the hex constant.
    uint16_t Word(int i) const { return uint16_t(m_ocx.DataWord(i)); }
    MbusCtrl m_ocx;
};

TEST_F(MbusCodec, ThirtyTwoBitValuesTakeTheHighWordFirst)
{
    // 0x4120 followed by 0x0000 is the IEEE single 10.0, and 0xFFFF followed by 0xFFFE is -2 as a
    // signed 32-bit value.
    Words({0x4120, 0x0000, 0xFFFF, 0xFFFE});
    EXPECT_EQ(MbusFlotGet(&m_ocx, 0), 10.0f);
    EXPECT_EQ(MbusLongGet(&m_ocx, 2), -2);
    EXPECT_EQ(MbusWordGet(&m_ocx, 2), -1);
    EXPECT_EQ(MbusWordGetU(&m_ocx, 2), 65535);

    // Nonzero filler, so the zero expected in register 1 can only come from the put writing its
    // low word.
    Words({1, 1, 1, 1});
    MbusFlotPut(&m_ocx, 0, 10.0f);
    EXPECT_EQ(Word(0), 0x4120);
    EXPECT_EQ(Word(1), 0x0000);
    MbusLongPut(&m_ocx, 2, 0x12345678);
    EXPECT_EQ(Word(2), 0x1234);
    EXPECT_EQ(Word(3), 0x5678);
    // Special floats keep their bits both ways.
    MbusFlotPut(&m_ocx, 0, -0.0f);
    // Checked by bit pattern because -0.0f compares equal to 0.0f, which would hide a lost sign.
    EXPECT_EQ(Word(0), 0x8000);
    Words({0x7FC0, 0x0000});
    EXPECT_TRUE(std::isnan(MbusFlotGet(&m_ocx, 0)));
}

TEST_F(MbusCodec, UnsignedWordsStoreTheirSixteenBitPattern)
{
    // 40000 does not fit a signed word, so the same bits read back signed as 40000 - 65536 =
    // -25536.
    EXPECT_EQ(MbusWordPutU(&m_ocx, 0, 40000), 40000);
    EXPECT_EQ(Word(0), 0x9C40);
    EXPECT_EQ(MbusWordGet(&m_ocx, 0), -25536);
    EXPECT_EQ(MbusWordGetU(&m_ocx, 0), 40000);
    EXPECT_EQ(MbusWordPut(&m_ocx, 1, -32768), -32768);
    EXPECT_EQ(MbusWordGetU(&m_ocx, 1), 32768);
}

TEST_F(MbusCodec, TextTakesTwoCharactersARegister)
{
    // Length 3 reads two registers: the third is not touched even when it holds text.
    Words({0x4142, 0x4344, 0x4546});
    // Register 1 holds "CD", but the odd length drops its low byte.
    EXPECT_EQ(MbusStrgGet(&m_ocx, 0, 3), "ABC");
    // Length 20 reads ten registers; reading stops at a NUL.
    for (int i = 0; i < 11; ++i)
        m_ocx.setDataWord(i, int16_t(0x6162));
    EXPECT_EQ(MbusStrgGet(&m_ocx, 0, 20), "abababababababababab");
    // The high byte is 'c' and the low byte NUL, so four full registers give eight characters and
    // this one adds a ninth.
    m_ocx.setDataWord(4, int16_t(0x6300));
    EXPECT_EQ(MbusStrgGet(&m_ocx, 0, 20), "ababababc");

    Words({0xFFFF, 0xFFFF, 0xFFFF});
    // The odd last character goes in the high byte with NUL below it, and register 2 keeps its
    // filler.
    MbusStrgPut(&m_ocx, 0, "XYZ", 3);
    EXPECT_EQ(Word(0), 0x5859);
    EXPECT_EQ(Word(1), 0x5A00);
    EXPECT_EQ(Word(2), 0xFFFF);
    // A short text pads with NUL up to its length.
    MbusStrgPut(&m_ocx, 1, "Q", 4);
    EXPECT_EQ(Word(1), 0x5100);
    EXPECT_EQ(Word(2), 0x0000);
    // Past the control's room nothing is stored and nothing breaks.
    MbusStrgPut(&m_ocx, 124, "LONGER", 6);
    EXPECT_EQ(MbusStrgGet(&m_ocx, 124, 6), "LO");
}

TEST_F(MbusCodec, AccumulatorsPlainAndSplit)
{
    // Plain form joins the words as high * 65536 + low, so 1 and 2 give 65538. Split form counts
    // the high word in ten-thousands, giving 10002, and its largest case here is 65535 * 10000 +
    // 9999 = 655359999.
    Words({0x0001, 0x0002, 0xFFFF, 0xFFFF, 0xFFFF, 9999});
    EXPECT_EQ(MbusAcumGet(&m_ocx, 0, false), 65538u);
    EXPECT_EQ(MbusAcumGet(&m_ocx, 0, true), 10002u);
    EXPECT_EQ(MbusAcumGet(&m_ocx, 2, false), 4294967295u);
    EXPECT_EQ(MbusAcumGet(&m_ocx, 4, true), 655359999u);
}

TEST_F(MbusCodec, DateTimes)
{
    Words({0, 0, 0x0001, 0x5180});  // 86400 s: one day after the epoch
    EXPECT_EQ(MbusDttmText(&m_ocx, 0), "<clock not set>");
    // Starts nonzero to prove that an unset clock still writes its raw zero to the caller.
    int32_t nRaw = 99;
    EXPECT_EQ(MbusDttmBlnk(&m_ocx, 0, &nRaw), "");
    EXPECT_EQ(nRaw, 0);
    EXPECT_EQ(MbusDttmText(&m_ocx, 2), "1996-01-02.00:00:00");
    EXPECT_EQ(MbusDttmBlnk(&m_ocx, 2, &nRaw), "1996-01-02.00:00:00");
    EXPECT_EQ(nRaw, 86400);
    EXPECT_EQ(MbusDttmBlnk(&m_ocx, 2), "1996-01-02.00:00:00");
}

TEST(MbusErrText, EveryListedCodeAndTheRest)
{
    // Codes without a text of their own show the signed decimal value and the four-digit hex of
    // the same 16 bits, so -1 pairs with FFFFh.
    const std::pair<int16_t, const char *> aCase[] = {
        {1, "Illegal function."},
        {2, "Illegal data address."},
        {3, "Illegal data value."},
        {4, "Failure in associated device."},
        {5, "Acknowledge."},
        {6, "Busy, rejected message."},
        {7, "Negative ack."},
        {8, "Memory parity error."},
        {256, "Communication timeout."},
        {512, "Error reading from comm port."},
        {1280, "Can't open comm port.  In use by another process?"},
        {1536, "Error writing to comm port."},
        {4608, "Illegal broadcast function."},
        {4864, "Control termination requested."},
        {5120, "Bad CRC/LRC."},
        {5376, "Invalid function property."},
        {5632, "Invalid adapter property."},
        {9, "Error 9 (0009h)."},
        {769, "Error 769 (0301h)."},
        {-1, "Error -1 (FFFFh)."},
        {0, "Error 0 (0000h)."},
        {-32768, "Error -32768 (8000h)."},
        {0x0ABC, "Error 2748 (0ABCh)."},
    };
    for (const auto &[nCode, sText] : aCase)
        EXPECT_EQ(MbusErrText(nCode), sText) << nCode;
}

TEST(MbusPort, CommSettingsFromTheLinkCodes)
{
    struct Case { int16_t nBaud, nPrty, nDbts, nSbts; const char *sText; };
    // The rate is 300 doubled once per baud code, so code 5 gives 300 * 32 = 9600. Parity codes 0,
    // 1 and 2 map to N, O and E; a data-bits code of 1 means 7 bits, and a stop-bits code of 1
    // means 2.
    const Case aCase[] = {
        {5, 0, 0, 0, "9600,N,8,1"}, {4, 2, 1, 1, "4800,E,7,2"}, {0, 1, 0, 0, "300,O,8,1"},
        {6, 0, 0, 1, "19200,N,8,2"}, {3, 0, 0, 0, "2400,N,8,1"},
        // A damaged record gives a usable text, never a shifted-out rate.
        {40, 7, 3, -1, "9600,N,8,1"},
    };
    for (const Case &c : aCase)
        EXPECT_EQ(MbusCommText(c.nBaud, c.nPrty, c.nDbts, c.nSbts), c.sText);
}

TEST(MbusPort, ConfigureAndRelease)
{
    MbusCtrl ocx;
    PortLoclRec p;
    p.ComIndx = 3;
    p.RspTmot = 2500;
    p.SlavAddr = 42;
    p.Baud = 4;
    p.Prty = 2;
    p.Dbts = 1;
    p.Sbts = 1;
    p.Mode = 1;
    EXPECT_TRUE(MbusPortCnfg(&ocx, p));
    // The adapter is one more than the zero-based port index: ComIndx 3 becomes 4.
    EXPECT_EQ(ocx.Adapter(), 4);
    EXPECT_EQ(ocx.CommSettings(), "4800,E,7,2");
    EXPECT_EQ(ocx.DataMode(), 1);
    EXPECT_EQ(ocx.NodeAddress(), 42);
    EXPECT_EQ(ocx.TimeoutTrans(), 2500);
    EXPECT_EQ(ocx.AddressType(), 1);
    EXPECT_FALSE(ocx.Busy());

    MbusPortRlse(&ocx);
    // 255 names no usable port; a Refresh with this adapter ends in RsltAdpt.
    EXPECT_EQ(ocx.Adapter(), 255);
    EXPECT_EQ(ocx.CommSettings(), "19200,N,8,1");
    EXPECT_EQ(ocx.DataMode(), 0);
    EXPECT_EQ(ocx.NodeAddress(), 1);
    EXPECT_EQ(ocx.TimeoutTrans(), 100);
    EXPECT_FALSE(ocx.Busy());
}

TEST(MbusPort, WaitOnAnIdleControlYieldsOnce)
{
    MbusCtrl ocx;
    bool bRan = false;
    // A zero timer fires only when events are processed, so the flag shows that the wait ran the
    // event loop even with nothing pending.
    QTimer::singleShot(0, [&] { bRan = true; });
    MbusWait(&ocx);
    EXPECT_TRUE(bRan);
}

// Transactions that never reach the line still end with Complete, after Refresh has returned.
TEST(MbusPort, RefusedTransactionsCompleteAsEvents)
{
    MbusCtrl ocx;
    int nCmpl = 0;
    QObject::connect(&ocx, &MbusCtrl::Complete, [&] { ++nCmpl; });
    struct Case { int16_t nAdpt, nNode, nFctn; const char *sStrt; int16_t nQnty; int nRslt; };
    // Each row after the adapter cases uses a valid adapter, so the refusal comes from the field
    // under test. The start address is text and must parse as a whole number; start plus quantity
    // may not pass 65536, so 65535 with quantity 2 is refused.
    const Case aCase[] = {
        {255, 1, 3, "0", 1, MbusCtrl::RsltAdpt},
        {0, 1, 3, "0", 1, MbusCtrl::RsltAdpt},
        {-3, 1, 3, "0", 1, MbusCtrl::RsltAdpt},
        {1, 1, 7, "0", 1, MbusCtrl::RsltFctn},      // no such function here
        {1, 1, 3, "0", 126, MbusCtrl::RsltFctn},    // more than a read carries
        {1, 1, 16, "0", 124, MbusCtrl::RsltFctn},   // more than a write carries
        {1, 1, 1, "0", 2001, MbusCtrl::RsltFctn},
        {1, 1, 15, "0", 1969, MbusCtrl::RsltFctn},
        {1, 1, 3, "0", 0, MbusCtrl::RsltFctn},
        {1, 1, 3, "65535", 2, MbusCtrl::RsltFctn},  // past the last register
        {1, 1, 3, "65536", 1, MbusCtrl::RsltFctn},
        {1, 1, 3, "-1", 1, MbusCtrl::RsltFctn},
        {1, 1, 3, "1x", 1, MbusCtrl::RsltFctn},
        {1, 248, 3, "0", 1, MbusCtrl::RsltFctn},
        {1, 0, 3, "0", 1, MbusCtrl::RsltBcst},      // nobody may answer a broadcast read
    };
    for (const Case &c : aCase) {
        SCOPED_TRACE(testing::Message() << c.nAdpt << " " << c.nFctn << " " << c.sStrt << " " << c.nQnty);
        ocx.setAdapter(c.nAdpt);
        ocx.setNodeAddress(c.nNode);
        ocx.setFunction(c.nFctn);
        ocx.setMemStart(QString::fromLatin1(c.sStrt));
        ocx.setMemQty(c.nQnty);
        const int nBfor = nCmpl;
        ocx.Refresh();
        // Still busy with no new Complete: the refusal waits for the event loop, so callers see
        // the same order as for a real transaction.
        EXPECT_TRUE(ocx.Busy());
        EXPECT_EQ(nCmpl, nBfor);
        MbusWait(&ocx);
        EXPECT_EQ(nCmpl, nBfor + 1);
        EXPECT_EQ(ocx.Result(), c.nRslt);
    }
}

TEST(MbusPort, DataWordsOutsideTheRoom)
{
    MbusCtrl ocx;
    // Indexes 0 to 124 are valid; writes outside them are dropped and reads give 0.
    ocx.setDataWord(124, 7);
    ocx.setDataWord(125, 8);
    ocx.setDataWord(-1, 9);
    EXPECT_EQ(ocx.DataWord(124), 7);
    EXPECT_EQ(ocx.DataWord(125), 0);
    EXPECT_EQ(ocx.DataWord(-1), 0);
    // The high word is 7 from register 124 and the low word falls outside the room, reading as 0.
    EXPECT_EQ(MbusLongGet(&ocx, 124), 7 << 16);
}

TEST(MbusPort, CommSettingsThatDoNotParseAreIgnored)
{
    MbusCtrl ocx;
    // A known good setting goes in first, so each rejected text must leave it in place rather than
    // fall back to a default.
    ocx.setCommSettings("4800,E,7,2");
    for (const char *s : {"", "9600", "9600,X,8,1", "9600,N,9,1", "9600,N,8,3", "-5,N,8,1", "fast,N,8,1"})
        ocx.setCommSettings(QString::fromLatin1(s));
    EXPECT_EQ(ocx.CommSettings(), "4800,E,7,2");
    // Parity letters are accepted in lower case, and the text is returned as it was given.
    ocx.setCommSettings("19200,o,8,1");
    EXPECT_EQ(ocx.CommSettings(), "19200,o,8,1");
}

} // namespace
