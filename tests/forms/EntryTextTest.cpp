/*
 * Checks the helpers that turn values into text and typed text into values, mostly by tables of
 * input and expected output. Many results depend on the separators in the global Appl, so a test
 * sets these, through SepPin or by hand, before the call and puts them back afterwards. Where an
 * entry may be refused, the target variable starts with a marker value, which must still be there
 * after a refusal.
 */
#include "forms/EntryUtil.h"
#include "model/ApplGlob.h"
#include "model/MdlType.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {
QString L(const char *s) { return QString::fromLatin1(s); }

// Sets the list separator and decimal symbol for one scope. The initialisers save the old values
// before the body overwrites them, and the destructor restores them however the scope is left.
struct SepPin {
    SepPin(const char *list, const char *dcml) : m_sList(Appl.ListSep), m_sDcml(Appl.DcmlSymb)
    {
        Appl.ListSep = L(list);
        Appl.DcmlSymb = L(dcml);
    }
    ~SepPin()
    {
        Appl.ListSep = m_sList;
        Appl.DcmlSymb = m_sDcml;
    }
    QString m_sList, m_sDcml;
};
} // namespace

TEST(EntryText, CsvQuoting)
{
    EXPECT_EQ(CsvQuote(L("a\"b")), L("\"a\"\"b\""));
    EXPECT_EQ(CsvQuote(QString()), L("\"\""));
    // The last two columns are the results with a comma and with a semicolon as list separator.
    // Text is quoted only if it holds the current separator or a quote mark: "a,b" is quoted under
    // the comma and left bare under the semicolon.
    struct Case { const char *sep, *text, *comma, *semi; } cases[] = {
        {",", "a,b", "\"a,b\"", "a,b"},
        {";", "a;b", "a;b", "\"a;b\""},
        {",", "say \"x\"", "\"say \"\"x\"\"\"", "\"say \"\"x\"\"\""},
        {",", "two\r\nlines", "two\r\nlines", "two\r\nlines"}, // a line break alone is left
        {",", " lead", " lead", " lead"},
        {",", "1.5", "1.5", "1.5"},
    };
    for (const Case &c : cases) {
        {
            // Each pin has its own block, so the first is undone before the second saves the
            // values it will restore.
            SepPin pin(",", ".");
            EXPECT_EQ(CsvQuoteIf(L(c.text)), L(c.comma)) << c.text;
        }
        {
            SepPin pin(";", ",");
            EXPECT_EQ(CsvQuoteIf(L(c.text)), L(c.semi)) << c.text;
        }
    }
}

TEST(EntryText, FixedWidthFields)
{
    // A positive width keeps the left end and pads on the right; a negative one keeps the right
    // end and pads on the left. Text that is too long is cut by the same rule: "abc" gives "ab"
    // for 2 and "bc" for -2.
    struct Pad { const char *text; int16_t w; const char *out; } pads[] = {
        {"abc", 5, "abc  "}, {"abc", -5, "  abc"}, {"abc", 2, "ab"}, {"abc", -2, "bc"},
        {"abc", 0, ""}, {"", -3, "   "},
    };
    for (const Pad &c : pads)
        EXPECT_EQ(FldPad(L(c.text), c.w), L(c.out)) << c.text << " " << c.w;

    // An odd spare blank goes to the left: "abc" in 6 has three to share, two before and one
    // after. The sign of the width makes no difference, and the trimmed form drops only the blanks
    // on the right.
    struct Cntr { const char *text; int16_t w; const char *out, *trim; } cntrs[] = {
        {"ab", 6, "  ab  ", "  ab"},
        {"abc", 6, "  abc ", "  abc"},
        {"abc", -6, "  abc ", "  abc"},
        {"", 3, "   ", ""},
        {"abcdefgh", 5, "bcdef", "bcdef"}, // the middle stays, an odd excess is cut on the right
        {"abcdefg", 5, "bcdef", "bcdef"},
        {"abc", 0, "", ""},
    };
    for (const Cntr &c : cntrs) {
        EXPECT_EQ(FldCntr(L(c.text), c.w), L(c.out)) << c.text << " " << c.w;
        EXPECT_EQ(FldCntrTrim(L(c.text), c.w), L(c.trim)) << c.text << " " << c.w;
    }
    // The size of INT16_MIN, 32768, does not fit an int16_t, so the width has to be negated in a
    // wider type.
    EXPECT_EQ(FldCntr(L("x"), INT16_MIN).size(), 32768);
}

TEST(EntryText, HexVersionAndDigitPatterns)
{
    // The width both pads and cuts: 0x12345 in 4 keeps its low digits, "2345". A negative value
    // shows its 32 bits, and further places are filled with zeros: -1 in 10 is "00FFFFFFFF".
    struct Hex { int32_t v; int16_t w; const char *out; } hexes[] = {
        {255, 4, "00FF"}, {0x12345, 4, "2345"}, {-1, 4, "FFFF"}, {-1, 10, "00FFFFFFFF"},
        {0xABCDEF, 6, "ABCDEF"}, {7, 0, ""},
    };
    for (const Hex &c : hexes)
        EXPECT_EQ(HexFld(c.v, c.w), L(c.out)) << c.v;

    // The high byte is the part before the point and the low byte, in decimal, the two digits
    // after it: 517 is 0x205, so "2.05", and 0x20A gives "2.10".
    EXPECT_EQ(VrsnText(517), L("2.05"));
    EXPECT_EQ(VrsnText(256), L("1.00"));
    EXPECT_EQ(VrsnText(0x20A), L("2.10"));
    EXPECT_EQ(VrsnRvsnText(517, 3), L("2.05.003"));
    EXPECT_EQ(VrsnRvsnText(519, 0), L("2.07.000"));

    // The decimals are what n leaves after the integer part, the point not being counted: 12.345
    // with 6 has two digits before the point and so gets four after it. With nothing left over,
    // the pattern is a plain "0".
    struct Dgts { float x; int16_t n; const char *out; } dgts[] = {
        {12.345f, 6, "0.0000"}, {123456.0f, 6, "0"}, {1234567.0f, 6, "0"}, {0.5f, 3, "0.00"},
        {-0.5f, 3, "0.0"}, // the minus sign counts as a character
        {99999.9f, 6, "0.0"},
    };
    for (const Dgts &c : dgts)
        EXPECT_EQ(DgtsFmat(c.x, c.n), L(c.out)) << c.x;
}

TEST(EntryText, NumberPatterns)
{
    // A 0 in the pattern forces a digit, while # shows one only if needed, and the point goes too
    // when no decimals remain: 3 with "0.##" is "3". A tie rounds away from zero: -2.25 is exact
    // in binary and gives "-2.3".
    struct Case { double x; const char *ptrn, *dot, *comma; } cases[] = {
        {2540, "#0.00", "2540.00", "2540,00"},
        {0.8, "#0.00", "0.80", "0,80"},
        {64.5, "##0.0", "64.5", "64,5"},
        {12.3456, "0.0000", "12.3456", "12,3456"},
        {-0.04, "0.0", "0.0", "0,0"},      // rounds to zero: no sign
        {-2.25, "0.0", "-2.3", "-2,3"},
        {1e12, "0.0e+00", "1.0e+12", "1,0e+12"},
        {9.96e5, "0.0e+00", "1.0e+06", "1,0e+06"}, // rounding carries into the exponent
        {0.000123, "0.00E+00", "1.23E-04", "1,23E-04"},
        {0, "0.0e+00", "0.0e+00", "0,0e+00"},
        {1.5, "#.##", "1.5", "1,5"},
        {3, "0.##", "3", "3"},
    };
    for (const Case &c : cases) {
        {
            SepPin pin(",", ".");
            EXPECT_EQ(NumFmat(c.x, L(c.ptrn)), L(c.dot)) << c.x << " " << c.ptrn;
        }
        {
            SepPin pin(";", ",");
            EXPECT_EQ(NumFmat(c.x, L(c.ptrn)), L(c.comma)) << c.x << " " << c.ptrn;
        }
    }
}

TEST(EntryText, RawInputTextAndValueSplit)
{
    SepPin pin(";", ",");
    const int32_t nFlot = 0x3FC00000; // 1.5f
    const int32_t nLow = 0x0001FFFF;  // low word -1
    // Format -1 reads the bits as a float, 0 never does, and 1 does so only with flot set. The low
    // word is taken as signed only if format 0, sgnx and sg16 come together; the last three rows
    // each drop one of these and get the full 131071.
    struct Case { int32_t raw; int16_t fmat; bool sgnx, flot, sg16; const char *out; } cases[] = {
        {nFlot, -1, false, false, false, "1,5"},     // floating-point input
        {nFlot, 1, false, true, false, "1,5"},       // 4-20 mA shown as float when formatted
        {nFlot, 1, false, false, false, "1069547520"},
        {nFlot, 0, false, true, false, "1069547520"}, // scaled integer never as float
        {nLow, 0, true, false, true, "-1"},          // signed 16-bit platform
        {nLow, 0, true, false, false, "131071"},
        {nLow, 0, false, false, true, "131071"},
        {nLow, 1, true, false, true, "131071"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PinpRawText(c.raw, c.fmat, c.sgnx, c.flot, c.sg16), L(c.out)) << c.raw << " " << c.fmat;
    // The same 1.5 as bytes, lowest first.
    const uint8_t bytes[4] = {0x00, 0x00, 0xC0, 0x3F};
    EXPECT_EQ(PinpRawText(bytes, -1, false, false, false), L("1,5"));

    ValuSpltRec r;
    // The words are taken from the bits: 0xFFFE is -2 or 65534, and 0x8001 is -32767 or 32769.
    // Dividing the whole value, -98303, by 65536 would give -1 for the high word instead.
    ValuSplt(r, int32_t(0xFFFE8001u));
    EXPECT_EQ(r.Lng, int32_t(0xFFFE8001u));
    EXPECT_EQ(r.HiI, -2);
    EXPECT_EQ(r.LoI, -32767);
    EXPECT_EQ(r.HiU, 65534);
    EXPECT_EQ(r.LoU, 32769);
    ValuSplt(r, nFlot);
    EXPECT_EQ(r.Flot, 1.5f);
}

// What the user types into a number field, in the user's locale.
TEST(EntryText, NumberEntryInTheLocale)
{
    struct Case {
        const char *dcml, *thou, *text;
        bool ok;
        float x;
    } flot[] = {
        {".", ",", "1.5", true, 1.5f},   {",", ".", "1,5", true, 1.5f},
        {".", ",", "-2.5E-3", true, -0.0025f}, {",", ".", "2,5e3", true, 2500.0f},
        {".", ",", "1,000.25", true, 1000.25f}, // the thousands separator is passed over
        {".", ",", "", false, 0},        {".", ",", " 1", false, 0}, {".", ",", "1.5x", false, 0},
        {".", ",", "inf", false, 0},     {".", ",", "nan", false, 0}, {".", ",", "0x10", false, 0},
        {".", ",", "1e39", false, 0},    // beyond the float range
        {",", " ", "1.5", false, 0},     // the other decimal symbol is other text
    };
    for (const Case &c : flot) {
        // SepPin does not cover the thousands separator, so both symbols are saved and restored by
        // hand here.
        const QString sDcml = Appl.DcmlSymb, sThou = Appl.ThouSep;
        Appl.DcmlSymb = L(c.dcml);
        Appl.ThouSep = L(c.thou);
        float x = 7.0f;
        EXPECT_EQ(EntrFlot(L(c.text), x), c.ok) << c.text;
        EXPECT_EQ(x, c.ok ? c.x : 7.0f) << c.text << ": refused leaves the value";
        Appl.DcmlSymb = sDcml;
        Appl.ThouSep = sThou;
    }

    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The range is tested after
    // rounding, so 100.4 passes as 100 while 100.6 becomes 101 and is refused.
    struct IntCase {
        const char *text;
        int lo, hi;
        bool ok;
        int n;
    } ints[] = {
        {"2.5", -100, 100, true, 2},   {"3.5", -100, 100, true, 4},   {"-2.5", -100, 100, true, -2},
        {"2.51", -100, 100, true, 3},  {"1e2", -100, 100, true, 100}, {"100.4", -100, 100, true, 100},
        {"100.6", -100, 100, false, 0}, {"-101", -100, 100, false, 0}, {"abc", -100, 100, false, 0},
        {"32767", -32768, 32767, true, 32767}, {"32768", -32768, 32767, false, 0},
        {"65536", -32768, 32767, false, 0}, // never wrapped to 0
    };
    for (const IntCase &c : ints) {
        int16_t n = 9;
        EXPECT_EQ(EntrInt16(L(c.text), n, int16_t(c.lo), int16_t(c.hi)), c.ok) << c.text;
        EXPECT_EQ(n, c.ok ? c.n : 9) << c.text;
    }
    // A float can't tell 2147483647 from 2147483648, so these limits show that the entry is read
    // with more precision than that.
    int32_t n = 0;
    EXPECT_TRUE(EntrInt32(L("2147483647"), n));
    EXPECT_EQ(n, 2147483647);
    EXPECT_FALSE(EntrInt32(L("2147483648"), n));
    EXPECT_TRUE(EntrInt32(L("-2147483648"), n));
    // Written as a difference because 2147483648 does not fit an int, even with a minus sign
    // before it.
    EXPECT_EQ(n, -2147483647 - 1);
    EXPECT_TRUE(EntrInt32(L("4.5"), n));
    EXPECT_EQ(n, 4);
    EXPECT_EQ(EntrRngText(1, 247), L("Value must lie between 1 and 247."));
}

// A number in the plain form files hold is read straight from its characters: the value, to the
// last bit and the sign of a zero, is the one the C locale reads, and what it refuses is refused.
TEST(EntryText, PlainNumbersReadAsTheCLocaleReadsThem)
{
    // Besides plain numbers there are signed zeros, values at and beyond both ends of the double
    // range, 9007199254740993, which no double holds exactly, and malformed text.
    const char *texts[] = {"0", "-0", "0.000", "-0.0", "007", "1", "-12.5", "0.1", "1E+05", "2.5e-3",
                           "3.4028235E+38", "1.7976931348623157e308", "1e309", "4.9e-324", "2.2250738585072014e-308",
                           "1e-400", "123456789012345678901234567890", "9007199254740993", "1.", ".5",
                           "+5", "1e", "1.2.3", "--1", "1e+", "0E-999"};
    for (const char *p : texts) {
        const QString s = QString::fromLatin1(p);
        bool bRef = false;
        const double dRef = QLocale::c().toDouble(s, &bRef);
        // An overflow such as 1e309 must count as refused, whatever the reference reports for it,
        // so an infinite result is ruled out here.
        bRef = bRef && std::isfinite(dRef);
        double d = 7.0;
        EXPECT_EQ(EntrDbl(s, d), bRef) << p;
        // The bytes are compared because == takes 0 and -0 as equal and would miss a lost sign.
        if (bRef)
            EXPECT_EQ(std::memcmp(&d, &dRef, sizeof d), 0) << p << ": " << d << " against " << dRef;
        else
            EXPECT_EQ(d, 7.0) << p;
    }
}
