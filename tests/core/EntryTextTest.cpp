/*
 * Checks text formatting for entry fields and files: CSV quoting, padded and centred fields,
 * hexadecimal, version and number patterns, and the display of raw 32-bit inputs. Most tests walk
 * a table of inputs and expected strings, with the failing input in the message. Results that
 * depend on the list separator or decimal symbol read them from the shared Appl settings, so those
 * tests set both through a scope guard before calling. The raw input test also changes the shared
 * module type and must put it back for later tests.
 */
#include "ApplGlob.h"
#include "EntryUtil.h"
#include "MdlType.h"

#include <gtest/gtest.h>

namespace {
QString L(const char *s) { return QString::fromLatin1(s); }

// Swaps the two global separators for one scope. The old values are copied in the initializer
// list, before the body overwrites them, and the destructor restores them even when a failed check
// leaves the scope early.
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
    // Quotes appear only if the text holds the current list separator or a quote, so "a,b" is
    // quoted under a comma and left alone under a semicolon.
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
    // The sign of the width picks the side: positive pads or cuts on the right, negative on the
    // left, so "abc" at -2 keeps "bc".
    struct Pad { const char *text; int16_t w; const char *out; } pads[] = {
        {"abc", 5, "abc  "}, {"abc", -5, "  abc"}, {"abc", 2, "ab"}, {"abc", -2, "bc"},
        {"abc", 0, ""}, {"", -3, "   "},
    };
    for (const Pad &c : pads)
        EXPECT_EQ(FldPad(L(c.text), c.w), L(c.out)) << c.text << " " << c.w;

    // An odd blank goes to the left: "abc" in 6 has 3 spare, 2 before and 1 after. The trimmed
    // form drops only the blanks on the right.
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
    // The magnitude of this width, 32768, does not fit in int16_t, so the sign has to be dropped
    // in a wider type.
    EXPECT_EQ(FldCntr(L("x"), INT16_MIN).size(), 32768);
}

TEST(EntryText, HexVersionAndDigitPatterns)
{
    // Narrow widths keep the low digits; wider ones fill with zeros, even for -1, whose 32 bits
    // give eight F digits.
    struct Hex { int32_t v; int16_t w; const char *out; } hexes[] = {
        {255, 4, "00FF"}, {0x12345, 4, "2345"}, {-1, 4, "FFFF"}, {-1, 10, "00FFFFFFFF"},
        {0xABCDEF, 6, "ABCDEF"}, {7, 0, ""},
    };
    for (const Hex &c : hexes)
        EXPECT_EQ(HexFld(c.v, c.w), L(c.out)) << c.v;

    // The high byte is the major number and the low byte the minor in decimal: 517 is 0x205, hence
    // 2.05.
    EXPECT_EQ(VrsnText(517), L("2.05"));
    EXPECT_EQ(VrsnText(256), L("1.00"));
    EXPECT_EQ(VrsnText(0x20A), L("2.10"));
    EXPECT_EQ(VrsnRvsnText(517, 3), L("2.05.003"));
    EXPECT_EQ(VrsnRvsnText(519, 0), L("2.07.000"));

    // Decimals are the width less the characters of the integer part, not below zero: 12.345 in 6
    // leaves 6 - 2 = 4. 99999.9 counts as five characters, before any rounding up to 100000.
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
    const bool bSg16 = MdlTCurr.Sg16;
    const int32_t nFlot = 0x3FC00000; // 1.5f
    const int32_t nLow = 0x0001FFFF;  // low word -1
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
    for (const Case &c : cases) {
        MdlTCurr.Sg16 = c.sg16;
        EXPECT_EQ(PinpRawText(c.raw, c.fmat, c.sgnx, c.flot), L(c.out)) << c.raw << " " << c.fmat;
    }
    // The same 1.5f as nFlot, with its lowest byte first.
    const uint8_t bytes[4] = {0x00, 0x00, 0xC0, 0x3F};
    EXPECT_EQ(PinpRawText(bytes, -1, false, false), L("1,5"));
    MdlTCurr.Sg16 = bSg16;

    ValuSpltRec r;
    // The halves are 0xFFFE and 0x8001, each read both signed and unsigned: 0x8001 is 32769, or
    // 32769 - 65536 = -32767.
    ValuSplt(r, int32_t(0xFFFE8001u));
    EXPECT_EQ(r.Lng, int32_t(0xFFFE8001u));
    EXPECT_EQ(r.HiI, -2);
    EXPECT_EQ(r.LoI, -32767);
    EXPECT_EQ(r.HiU, 65534);
    EXPECT_EQ(r.LoU, 32769);
    ValuSplt(r, nFlot);
    EXPECT_EQ(r.Flot, 1.5f);
}
