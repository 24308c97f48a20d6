// Frames of the serial master, checked against the Modbus application protocol's own examples and
// against replies built byte by byte.
#include "platform/MbusCtrl.h"
#include "platform/MbusFram.h"

#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char *s) { return QByteArray::fromHex(s); }

MbusRqst Rqst(int nNode, int nFctn, int nStrt, int nQnty, QList<uint16_t> aWord = {})
{
    MbusRqst r;
    r.nNode = uint8_t(nNode);
    r.nFctn = uint8_t(nFctn);
    r.nStrt = uint16_t(nStrt);
    r.nQnty = uint16_t(nQnty);
    r.aWord = aWord;
    return r;
}

TEST(MbusFram, RequestsFramedByteForByte)
{
    // RTU: read 10 holding registers of node 1 from 0: CRC 0xCDC5, low byte first.
    EXPECT_EQ(MbusRtuWrap(1, MbusPduRqst(Rqst(1, 3, 0, 10))), Hex("01030000000AC5CD"));
    EXPECT_EQ(MbusCrc16("\x01\x03\x00\x00\x00\x0A", 6), 0xCDC5);
    // ASCII: node 17, read 3 holding registers from 107, LRC 0x7E.
    EXPECT_EQ(MbusAsciiWrap(0x11, MbusPduRqst(Rqst(0x11, 3, 107, 3))), QByteArray(":1103006B00037E\r\n"));
    // Write coils: 10 from 19, bits 1 0 1 1 0 0 1 1 / 1 0.
    EXPECT_EQ(MbusPduRqst(Rqst(0x11, 15, 19, 10, {0xFDCD})), Hex("0F0013000A02CD01"));
    // Write one coil on and off; write registers.
    EXPECT_EQ(MbusPduRqst(Rqst(1, 5, 172, 1, {1})), Hex("0500ACFF00"));
    EXPECT_EQ(MbusPduRqst(Rqst(1, 5, 172, 1, {0xFFFE})), Hex("0500AC0000"));
    EXPECT_EQ(MbusPduRqst(Rqst(1, 16, 1, 2, {0x000A, 0x0102})), Hex("100001000204000A0102"));
    EXPECT_EQ(MbusPduRqst(Rqst(1, 6, 1, 1, {0x0003})), Hex("0600010003"));
}

TEST(MbusFram, RtuRequestBuiltInPlaceMatchesWrappedPdu)
{
    // One buffer through a long request and then shorter ones: nothing of an earlier frame stays.
    QByteArray bFram;
    for (const MbusRqst &r : {Rqst(1, 16, 1, 3, {0x000A, 0x0102, 0xFFFF}), Rqst(1, 3, 0, 10),
                              Rqst(0x11, 15, 19, 10, {0xFDCD}), Rqst(0, 6, 1, 1, {0x0003}), Rqst(1, 5, 172, 1, {1})}) {
        MbusRtuRqst(r, bFram);
        EXPECT_EQ(bFram, MbusRtuWrap(r.nNode, MbusPduRqst(r))) << int(r.nFctn);
    }
    MbusRtuRqst(Rqst(1, 3, 0, 10), bFram);
    EXPECT_EQ(bFram, Hex("01030000000AC5CD"));
}

TEST(MbusFram, RepliesCheckedAndUnpacked)
{
    QList<uint16_t> aWord;
    // Read coils 20..38 (19 bits): CD 6B 05, bits past the quantity ignored.
    EXPECT_EQ(MbusPduRply(Rqst(1, 1, 19, 19), Hex("0103CD6B05"), aWord), 0);
    EXPECT_EQ(aWord, (QList<uint16_t>{0x6BCD, 0x0005}));
    EXPECT_EQ(MbusPduRply(Rqst(1, 1, 19, 19), Hex("0103CD6BFF"), aWord), 0);
    EXPECT_EQ(aWord, (QList<uint16_t>{0x6BCD, 0x0007}));
    EXPECT_EQ(MbusPduRply(Rqst(1, 3, 107, 3), Hex("0306022B00000064"), aWord), 0);
    EXPECT_EQ(aWord, (QList<uint16_t>{0x022B, 0x0000, 0x0064}));
    // Replies that do not fit their request.
    struct Case { MbusRqst r; const char *sPdu; };
    const Case aBad[] = {
        {Rqst(1, 3, 107, 3), "0304022B0000"},          // byte count of two registers
        {Rqst(1, 3, 107, 3), "0306022B000000"},        // one byte short
        {Rqst(1, 16, 1, 2, {1, 2}), "1000010003"},     // echoes another quantity
        {Rqst(1, 6, 1, 1, {3}), "0600010004"},         // echoes another value
        {Rqst(1, 5, 1, 1, {1}), "0500010000"},         // coil echoed off
    };
    for (const Case &c : aBad)
        EXPECT_EQ(MbusPduRply(c.r, Hex(c.sPdu), aWord), MbusCtrl::RsltRead) << c.sPdu;
}

TEST(MbusFram, RtuScanFramesByExpectedLength)
{
    const MbusRqst r = Rqst(1, 3, 0, 2);
    const QByteArray bOurs = MbusRtuWrap(1, Hex("030400070008"));
    QByteArray bPdu;
    struct Case { QByteArray bRecv; int nRslt; const char *sWhat; };
    QByteArray bBadCrc = bOurs;
    bBadCrc[bBadCrc.size() - 1] = char(bBadCrc.back() ^ 0x40);
    const Case aCase[] = {
        {bOurs, 0, "our reply"},
        {bOurs.left(6), MbusScanMore, "half of it"},
        {MbusRtuWrap(2, Hex("030400010002")) + bOurs, 0, "another node first"},
        {MbusRtuWrap(1, Hex("0602000003")) + bOurs, 0, "another function first"},
        {MbusRtuWrap(1, Hex("8402")) + bOurs, 0, "another function's exception first"},
        {bBadCrc, MbusCtrl::RsltCrc, "bad CRC"},
        {MbusRtuWrap(1, Hex("8306")), 6, "exception"},
        {MbusRtuWrap(1, Hex("8300")), MbusCtrl::RsltRead, "exception 0 is no success"},
        {MbusRtuWrap(1, Hex("83")), MbusScanMore, "exception cut short"},
        {Hex("FF64FFFF") + bOurs, MbusScanMore, "garbage with our reply behind: dropped together"},
        {MbusRtuWrap(1, Hex("03020007")), MbusCtrl::RsltRead, "one register short, byte count saying so"},
        {MbusRtuWrap(1, Hex("0306000700080009")), MbusCtrl::RsltRead, "one register more"},
        {MbusRtuWrap(1, Hex("0306000700080009")).left(9), MbusScanMore, "one register more, still coming"},
    };
    for (const Case &c : aCase) {
        QByteArray bRecv = c.bRecv;
        EXPECT_EQ(MbusRtuScan(bRecv, r, bPdu), c.nRslt) << c.sWhat;
        if (c.nRslt == 0) {
            EXPECT_EQ(bPdu, Hex("030400070008")) << c.sWhat;
        }
    }
}

TEST(MbusFram, AsciiScanTakesEitherCaseAndChecksTheLrc)
{
    const MbusRqst r = Rqst(0x11, 3, 107, 1);
    QByteArray bPdu;
    // 11 03 02 01 2C: LRC = -(0x11+0x03+0x02+0x01+0x2C) = -0x43 = 0xBD.
    struct Case { QByteArray bRecv; int nRslt; const char *sWhat; };
    const Case aCase[] = {
        {":110302012CBD\r\n", 0, "upper case"},
        {":110302012cbd\r\n", 0, "lower case"},
        {"\xFF junk:110302012CBD\r\n", 0, "noise before the colon"},
        {":120302012CBC\r\n:110302012CBD\r\n", 0, "another node first"},
        {":110302012CBD\r", MbusScanMore, "no LF yet"},
        {":110302012CBE\r\n", MbusCtrl::RsltCrc, "bad LRC"},
        {":110302012CXD\r\n", MbusCtrl::RsltCrc, "not hex"},
        {":110302012CBD\n", MbusCtrl::RsltCrc, "no CR"},
        {":1103:110302012CBD\r\n", 0, "a frame cut short by the next"},
        {"::\r:1:110302012CBD\r\n", 0, "noise of colons"},
        {":1103\r\n", MbusCtrl::RsltCrc, "a frame too short"},
        {":1183026A\r\n", 2, "exception"},
    };
    for (const Case &c : aCase) {
        QByteArray bRecv = c.bRecv;
        EXPECT_EQ(MbusAsciiScan(bRecv, r, bPdu), c.nRslt) << c.sWhat;
        if (c.nRslt == 0) {
            EXPECT_EQ(bPdu, Hex("0302012C")) << c.sWhat;
        }
    }
}

} // namespace

namespace {
QStringList FramLog;
void FramLogHndl(QtMsgType, const QMessageLogContext &c, const QString &s)
{
    if (QLatin1String(c.category) == QLatin1String("qmx.mbus.frame"))
        FramLog << s;
}
} // namespace

// The frame log is silent unless asked for; asked, it shows each request and what came back, in
// hex, with the transaction's result. (The line itself: MbusLinkTest.)
TEST(MbusFram, FrameLogOnlyWhenAskedFor)
{
    const QtMessageHandler pOld = qInstallMessageHandler(FramLogHndl);
    FramLog.clear();
    const MbusRqst r = Rqst(1, 3, 0, 10);
    {
        MbusFramTrace t(r, false, Hex("01030000000AC5CD"));
        t.Recv("\x01\x83", 2);
        t.End(2);
    }
    EXPECT_TRUE(FramLog.isEmpty());
    QLoggingCategory::setFilterRules(QStringLiteral("qmx.mbus.frame.debug=true"));
    {
        MbusFramTrace t(r, false, Hex("01030000000AC5CD"));
        t.Recv("\x01\x83\x02", 3);
        t.Recv("\x70\xF0", 2);
        t.End(2);
    }
    {
        MbusFramTrace t(r, false, Hex("01030000000AC5CD"));
        t.End(MbusCtrl::RsltTmot);
    }
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(pOld);
    ASSERT_EQ(FramLog.size(), 4);
    EXPECT_EQ(FramLog[0], QStringLiteral("request 01 03 00 00 00 0A C5 CD"));
    EXPECT_TRUE(FramLog[1].startsWith(QStringLiteral("reply 01 83 02 70 F0 after "))) << FramLog[1].toStdString();
    EXPECT_TRUE(FramLog[1].endsWith(QStringLiteral(" ms: exception 2"))) << FramLog[1].toStdString();
    EXPECT_TRUE(FramLog[3].startsWith(QStringLiteral("no reply after "))) << FramLog[3].toStdString();
    EXPECT_TRUE(FramLog[3].endsWith(QStringLiteral(": time-out"))) << FramLog[3].toStdString();
}

// The password registers (9, 18, 19) never show in the frame log: not in a write, nor in its echo,
// nor in the data of a read that covers them, in RTU and ASCII alike, even behind noise. Each
// hidden register takes its check bytes along; the values beside them stay readable.
TEST(MbusFram, FrameLogHidesThePasswordRegistersBothWays)
{
    const auto Valu = [](int nReg) -> uint16_t {
        switch (nReg) {
        case 9: return 0x9A9B;
        case 18: return 0xABAC;
        case 19: return 0xBCBD;
        default: return uint16_t(nReg << 8 | nReg);
        }
    };
    const struct {
        int nFctn, nStrt, nQnty;
        const char *pNois;
        int nRqst, nRply; // password registers the request and the reply carry
        const char *sWhat;
    } aCase[] = {
        {3, 0, 20, "", 0, 3, "the identification read"},
        {3, 9, 1, "", 0, 1, "a read of 9"},
        {3, 15, 5, "", 0, 2, "a read ending on 19"},
        {3, 9, 1, "\x01", 0, 1, "a read behind a noise byte like the node"},
        {3, 0, 9, "", 0, 0, "a read short of 9"},
        {6, 18, 1, "", 1, 1, "a single write and its echo"},
        {6, 18, 1, "\xFF", 1, 1, "an echo behind a noise byte"},
        {6, 20, 1, "", 0, 0, "a single write elsewhere"},
        {16, 18, 2, "", 2, 0, "a multiple write, whose reply has no values"},
    };
    const QtMessageHandler pOld = qInstallMessageHandler(FramLogHndl);
    QLoggingCategory::setFilterRules(QStringLiteral("qmx.mbus.frame.debug=true"));
    for (const auto &c : aCase) {
        for (const bool bAsci : {false, true}) {
            SCOPED_TRACE(std::string(c.sWhat) + (bAsci ? " (ASCII)" : " (RTU)"));
            QList<uint16_t> aWord;
            for (int i = 0; i < c.nQnty; ++i)
                aWord << Valu(c.nStrt + i);
            const MbusRqst r = Rqst(1, c.nFctn, c.nStrt, c.nQnty, c.nFctn == 3 ? QList<uint16_t>{} : aWord);
            QByteArray bRply = MbusPduRqst(r);
            if (c.nFctn == 3) {
                bRply = QByteArray(1, char(3)) + char(2 * c.nQnty);
                for (uint16_t w : aWord)
                    bRply.append(char(w >> 8)).append(char(w & 0xFF));
            } else if (c.nFctn == 16) {
                bRply.truncate(5);
            }
            const auto Wrap = [bAsci](const QByteArray &b) { return bAsci ? MbusAsciiWrap(1, b) : MbusRtuWrap(1, b); };
            FramLog.clear();
            {
                MbusFramTrace t(r, bAsci, Wrap(MbusPduRqst(r)));
                const QByteArray bRecv = QByteArray(c.pNois) + Wrap(bRply);
                t.Recv(bRecv.constData(), int(bRecv.size()));
                t.End(0);
            }
            ASSERT_EQ(FramLog.size(), 2);
            // A byte shows as two hex digits (RTU) or as the two characters that spell it (ASCII).
            const auto Text = [bAsci](uint16_t w) {
                const QByteArray b = QByteArray(1, char(w >> 8)) + char(w & 0xFF);
                return QString::fromLatin1((bAsci ? b.toHex().toUpper() : b).toHex(' ').toUpper());
            };
            const int aHide[] = {c.nRqst, c.nRply};
            for (int k = 0; k < 2; ++k) {
                const QString &s = FramLog[k];
                for (int nReg : {9, 18, 19})
                    EXPECT_FALSE(s.contains(Text(Valu(nReg)))) << s.toStdString();
                const int n = aHide[k] == 0 ? 0 : bAsci ? 4 * aHide[k] + 2 : 2 * aHide[k] + 2;
                EXPECT_EQ(int(s.count(QStringLiteral("**"))), n) << s.toStdString();
            }
            if (c.nFctn == 3 && c.nQnty == 20) {
                EXPECT_TRUE(FramLog[1].contains(Text(Valu(8))) && FramLog[1].contains(Text(Valu(10))));
            }
        }
    }
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(pOld);
}
