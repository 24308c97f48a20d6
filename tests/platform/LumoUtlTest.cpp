/*
 * Checks the register, date and number helpers against fixed values worked out by hand. Most tests
 * stand alone, but the fixed clock is shared state that the date test must release before it ends.
 */
#include "platform/LumoUtl.h"
#include "platform/NumText.h"

#include <gtest/gtest.h>

TEST(LumoUtl, BitMaskTestAnswersExactlyOneOrZero)
{
    int32_t m = 0;
    LumoBitMskSet(m, 0);
    LumoBitMskSet(m, 31);
    EXPECT_EQ(m, int32_t(0x80000001u));
    // Bit 31 is the sign bit, so m is negative here; a plain signed right shift would give -1, not
    // 1.
    EXPECT_EQ(LumoBitMskTst(m, 31), 1);
    EXPECT_EQ(LumoBitMskTst(m, 0), 1);
    EXPECT_EQ(LumoBitMskTst(m, 1), 0);
    LumoBitMskClr(m, 31);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(LumoBitMskTst(m, 40), 0); // out of range is never set
}

TEST(LumoUtl, TextRegistersHighByteFirstPaddedWithNul)
{
    // Starting from all ones shows that the padding is really written, not just left over.
    uint16_t w[3] = {0xFFFF, 0xFFFF, 0xFFFF};
    LumoUtil_szW(w, "ABC", 5);
    EXPECT_EQ(w[0], 0x4142);
    EXPECT_EQ(w[1], 0x4300);
    EXPECT_EQ(w[2], 0x0000);
    QByteArray b;
    EXPECT_EQ(LumoUtil_szR(b, w, 5), 3);
    EXPECT_EQ(b, "ABC");
    const uint16_t full[2] = {0x4142, 0x4344};
    EXPECT_EQ(LumoUtil_szR(b, full, 3), 3); // a length limit cuts before the register ends
    EXPECT_EQ(b, "ABC");
}

TEST(LumoUtl, Accumulators)
{
    // The first register is the high part, weighted 65536, or 10000 when the flag is true: 65535 *
    // 10000 + 9999 = 655359999.
    const uint16_t w[2] = {0xFFFF, 0xFFFF};
    EXPECT_EQ(LumoUtil_acR(w, false), 4294967295u);
    const uint16_t s[2] = {65535, 9999};
    EXPECT_EQ(LumoUtil_acR(s, true), 655359999u);
    const uint16_t p[2] = {1, 2};
    EXPECT_EQ(LumoUtil_acR(p, false), 65538u);
    EXPECT_EQ(LumoUtil_acR(p, true), 10002u);
}

TEST(LumoUtl, PackedDateTimeRoundTripsFrom1996To2100)
{
    QByteArray b(DttmTmpl);
    LumoDttmUpk(0, b);
    EXPECT_EQ(b, "1996-01-01.00:00:00");
    for (int y = 1996; y <= 2100; y += 7) {
        const QByteArray t = QByteArray::number(y) + "-02-28.23:59:58";
        const uint32_t p = LumoDttmPak(t);
        LumoDttmUpk(p, b);
        EXPECT_EQ(b, t);
    }
    // 1996 is a leap year, hence the extra day; 29 February then lies 59 days after 1 January
    // 2000.
    EXPECT_EQ(LumoDttmPak("2000-02-29.12:00:00"), 4*365*86400u + 86400u + 59*86400u + 12*3600u);
    // Zero also unpacks to 1996-01-01, so a refused text cannot be told from the epoch by its
    // value.
    EXPECT_EQ(LumoDttmPak("2001-02-29.12:00:00"), 0u); // no such day
    EXPECT_EQ(LumoDttmPak("1995-12-31.23:59:59"), 0u); // before the epoch
    EXPECT_EQ(LumoDttmPak("garbage"), 0u);
    LumoDttmSysFix(12345);
    EXPECT_EQ(LumoDttmSys(), 12345u);
    // Zero lifts the fixed time; otherwise 12345 would stay in force for later callers.
    LumoDttmSysFix(0);
    EXPECT_GT(LumoDttmSys(), 900000000u); // after 2024
}

TEST(NumText, SevenSignificantDigitsAndExponentForm)
{
    // 1234567 fits seven digits and stays plain, while 12345678 is rounded and takes an exponent;
    // small values switch between 0.0001 and 0.00001.
    struct Case { float f; const char *text; } cases[] = {
        {0.0f, "0"}, {1.0f, "1"}, {-2.5f, "-2.5"}, {0.6f, "0.6"}, {101.325f, "101.325"},
        {1234567.0f, "1234567"}, {12345678.0f, "1.234568E+07"}, {1e12f, "1E+12"},
        {0.0001f, "0.0001"}, {0.00001f, "1E-05"}, {0.010268f, "0.010268"}, {15.5555556f, "15.55556"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SnglText(c.f), QString::fromLatin1(c.text)) << c.text;
    EXPECT_EQ(SnglText(101.325f, QStringLiteral(",")), QStringLiteral("101,325"));
    EXPECT_EQ(SnglText(12345678.0f, QStringLiteral(",")), QStringLiteral("1,234568E+07"));
}
