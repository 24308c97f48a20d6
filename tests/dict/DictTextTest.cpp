/*
 * Tests the texts made from dictionary entries: the type name, the description with its class,
 * unit and stream prefix, and the expansion and wrapping of markup. The table tests for names and
 * descriptions put one entry at a time into the shared DictList through DictSet and read it as
 * entry 1. The last test loads the installed file and goes the whole way from a register through
 * DictFind and a meter context to the text. Results also depend on the module type and the user's
 * spelling and separators, which TextPin saves and restores; the dictionary itself is not
 * restored.
 */
#include "dict/DictMetr.h"
#include "dict/DictText.h"
#include "model/ApplGlob.h"
#include "model/MdlType.h"
#include "model/MetrClss.h"
#include "model/MsysInfo.h"
#include "regmap/RegBlk.h"

#include <gtest/gtest.h>

namespace {

// A dictionary of the given entries, numbered from 1.
void DictSet(const std::vector<DictItem> &items)
{
    // Element 0 is a filler that is no entry, so the first item given becomes entry 1.
    DictList.assign(1, DictItem());
    DictList.insert(DictList.end(), items.begin(), items.end());
    // Has to follow the list, because entry numbers are checked against this count.
    DictCnt = int16_t(items.size());
}

// The width tells what is described: 0 a whole datum, a positive number that many bits, a negative
// one a string of that length, so -16 is 16 characters. Fields not set here keep their defaults.
DictItem Item(int16_t blk, int32_t flagB, int32_t flagC, int16_t wdth = 0)
{
    DictItem e;
    e.Blok = blk;
    e.FlagB = flagB;
    e.FlagC = flagC;
    e.Wdth = wdth;
    return e;
}

// Both copies are made before the constructor body runs. The body then sets a module with firmware
// 0x207, 4 streams and 16 meters, which a test may change further.
struct TextPin {
    MdlTCurrRec type = MdlTCurr;
    ApplGlobRec appl = Appl;
    TextPin()
    {
        MsysInit();
        DnsUInit();
        RegBlkInit();
        PtfmInit();
        MdlTCurr.FirmVrsn = 0x207;
        MdlTCurr.Strs = 4;
        MdlTCurr.Mtrs = 16;
    }
    // Restores what the tests change in the module type and the user settings, even after an early
    // exit by ASSERT.
    ~TextPin()
    {
        MdlTCurr = type;
        Appl = appl;
    }
};

} // namespace

TEST(DictText, TypeNames)
{
    TextPin pin;
    // The low bits of flagB give the kind: 1 word, 2 integer, 3 float. In flagC 0x10 doubles the
    // size and 0x20 makes a word plain or an integer signed. So kind 2 with 0x30 is a signed long,
    // and adding 0x20 to flagB takes one register of it, a signed int.
    struct Case { DictItem e; int32_t ctrl; const char *want; } cases[] = {
        {Item(4, 1, 0, 1), 0, "Bit"},
        {Item(4, 1, 0, 3), 0, "Bit field (3 bits)"},
        {Item(4, 0, 0, -16), 0, "String (16 ch)"},
        {Item(4, 1, 0), 0, "Bitmap"},
        {Item(4, 1, 0x10), 0, "Bitmap"},
        {Item(4, 1, 0x20), 0, "Word"},
        {Item(4, 1, 0x30), 0, "Dword"},
        {Item(4, 1 | 0x20, 0x30), 0, "Word"},   // one register of a 32-bit word
        {Item(4, 1 | 0x10, 0x20), 0, "Byte"},
        {Item(4, 2, 0x30), 0, "Signed long"},
        {Item(4, 2 | 0x20, 0x30), 0, "Signed int"}, // its high register
        {Item(4, 2 | 0x10, 0), 0, "Unsigned byte"},
        {Item(4, 2, 0), 0, "Unsigned int"},
        {Item(4, 2, 0x32), 0x100, "Split-double"},
        {Item(4, 2, 0x32), 0x8000, "Signed long"}, // split-double only with control option bit 8
        {Item(4, 3, 0x10), 0x100, "Float"},
        {Item(4, 0, 0), 0, ""},
    };
    for (const Case &c : cases) {
        DictSet({c.e});
        // A fresh context for each row, so nothing but the control options can influence the name.
        MetrCntx ctx;
        ctx.CtrlOpts = c.ctrl;
        EXPECT_EQ(DictTypeName(1, ctx), QString::fromUtf8(c.want)) << c.want;
    }
    EXPECT_EQ(DictTypeName(0, MetrCntx()), QString());
    // The last DictSet left a single entry, so 2 is just beyond the count.
    EXPECT_EQ(DictTypeName(2, MetrCntx()), QString());
}

TEST(DictText, DescriptionsTakeClassUnitAndStreamPrefix)
{
    TextPin pin;
    // Builds a whole, float entry (kind 3 with the two-register flag), so that the rows differ
    // only in what shapes the description.
    auto item = [](const char *desc, int16_t kind, int16_t sel, int16_t mode, int32_t flagC = 0, int16_t blk = 4,
                   int16_t strm = 0) {
        DictItem e = Item(blk, 3, flagC | 0x10);
        e.Desc = QString::fromUtf8(desc);
        e.UnitKind = kind;
        e.UnitSlct = sel;
        e.Mode = mode;
        e.Strm = strm;
        return e;
    };
    MetrCntx gasSi;
    // A selection is one above the accumulator class, with 0 for unassigned: 5 is class 4 and 6 is
    // class 5 in the rows below, and 3 reads as net.
    gasSi.RaslSlct = {0, 5, 6, 3};
    gasSi.Unit.UnitText[0] = QStringLiteral("pul/bbl");
    gasSi.Unit.UnitText[8] = QStringLiteral("MCF/d");
    gasSi.Unit.UnitText[9] = QStringLiteral("MCF");
    gasSi.Unit.PrmQnty = 2;
    // The first word of archive file 1 selects the accumulator in the same way; 4 makes the
    // "Period" row read gross.
    gasSi.Rkiv[1].Word[0] = 4;
    // Copied after the texts and selections are set, so both contexts share them and differ only
    // in the three class fields below.
    MetrCntx oilUs = gasSi;
    oilUs.Clss.PrdGrup = 6;
    oilUs.Clss.UnitSyst = 1;
    oilUs.Clss.DnsUnit = 2;
    // Bit 8 of the stream options chooses between the two wordings: with kfac "Meter/K-factor"
    // becomes "K-factor" and takes the unit pul/bbl, with mfac it becomes "Meter factor" and has
    // no unit.
    StrmCntx kfac{0x100, 0}, mfac{0, 3};

    // Flag 0x80 takes the configured unit text instead of the default: the same net accumulator
    // reads (m3) without it and (MCF) with it. Block 7 is prefixed as an analysis slot from
    // firmware 0x206 and as a stream at 0x205. With flag 0x2000 a fixed text replaces the whole
    // description.
    struct Case { DictItem e; const MetrCntx *ctx; StrmCntx sctx; int16_t strs; int32_t firm; const char *want; } cases[] = {
        {item("Acc", 2, 0, 1, 0x80), &gasSi, {}, 4, 0x207, "Acc (unused)"},              // accumulator unassigned
        {item("Acc", 2, 1, 1, 0x80), &gasSi, {}, 4, 0x207, "Acc (unused)"},              // class 4 is not for gas
        {item("Acc", 2, 2, 1, 0x80), &gasSi, {}, 4, 0x207, "Acc (unused)"},              // nor is class 5
        {item("Acc", 2, 3, 1), &gasSi, {}, 4, 0x207, "Acc (net) (m3)"},
        {item("Acc", 2, 3, 1, 0x80), &gasSi, {}, 4, 0x207, "Acc (net) (MCF)"},           // the configured unit
        {item("Acc", 2, 1, 1), &oilUs, {}, 4, 0x207, "Acc (grs cln oil) (cf)"},
        {item("Acc", 2, 7, 1), &gasSi, {}, 4, 0x207, "Acc (unused)"},                    // no such accumulator
        {item("Period", 0, 1, 2), &gasSi, {}, 4, 0x207, "Period (gross)"},
        {item("Period", 0, 2, 2), &gasSi, {}, 4, 0x207, "Period (unused)"},              // no such archive file
        {item("Value", 2, 0, 3), &oilUs, mfac, 4, 0x207, "Value (net) (cf)"},
        {item("Mass rate", 1, 1, 5), &gasSi, {}, 4, 0x207, "Mass rate (kg/h)"},          // whatever K says
        {item("Mass rate", 3, 0, 5), &oilUs, {}, 4, 0x207, "Mass rate (lb/h)"},
        {item("Heating value", 2, 0, 6), &gasSi, {}, 4, 0x207, "Heating value (MJ/kg)"},
        {item("Point 1 Meter/K-factor", 0, 14, 4), &gasSi, kfac, 4, 0x207, "Point 1 K-factor (pul/bbl)"},
        {item("Point 1 Meter/K-factor", 0, 14, 4), &gasSi, mfac, 4, 0x207, "Point 1 Meter factor"},
        {item("Rate (Meter/K-factor curve)", 3, 1, 4), &gasSi, kfac, 4, 0x207, "Rate (K-factor curve) (MCF/d)"},
        {item("Default K-factor", 1, 0, 4), &gasSi, mfac, 4, 0x207, "Default K-factor (pul/bbl)"},
        {item("Temp", 1, 1, 0), &oilUs, {}, 4, 0x207, "Temp (\u00b0F)"},
        {item("Pres", 1, 9, 0), &gasSi, {}, 4, 0x207, "Pres (kPaa)"},
        {item("Dens", 1, 6, 0), &oilUs, {}, 4, 0x207, "Dens (\u00b0API)"},
        {item("Dens", 1, 12, 0), &oilUs, {}, 4, 0x207, "Dens (lb/cf)"},
        {item("Water", 1, 13, 0), &oilUs, {}, 4, 0x207, "Water (kg/m3)"},
        {item("Odd", 1, 15, 0), &gasSi, {}, 4, 0x207, "Odd"},
        {item("Opts", 0, 0, 0, 0, 5, 2), &gasSi, {}, 4, 0x207, "Stream 2: Opts"},
        {item("Opts", 0, 0, 0, 0, 5, 1), &gasSi, {}, 1, 0x207, "Opts"},                  // one stream: no prefix
        {item("Opts", 0, 0, 0, 0, 4, 2), &gasSi, {}, 4, 0x207, "Opts"},                  // not a stream block
        {item("C1", 0, 0, 8, 0, 7, 3), &gasSi, {}, 4, 0x206, "Analysis slot 3: C1"},
        {item("C1", 0, 0, 8, 0, 7, 3), &gasSi, {}, 4, 0x205, "Stream 3: C1"},
        {item("Old", 1, 1, 0, 0x2000), &gasSi, {}, 4, 0x207, "Grandfathered item (inapplicable)"},
    };
    for (const Case &c : cases) {
        // Stream count and firmware are shared state, so each row sets both before the description
        // is made; pin puts them back at the end.
        MdlTCurr.Strs = c.strs;
        MdlTCurr.FirmVrsn = c.firm;
        DictSet({c.e});
        EXPECT_EQ(DictDesc(1, *c.ctx, c.sctx), QString::fromUtf8(c.want)) << c.want;
    }
    EXPECT_EQ(DictDesc(0, gasSi, StrmCntx()), QString());
}

// Only the first match is replaced, and the comparison is case-sensitive: "k/meter " is left as it
// is.
TEST(DictText, ReplaceTakesTheFirstExactOccurrence)
{
    EXPECT_EQ(DictRplc(QStringLiteral("a K/Meter b K/Meter "), QStringLiteral("K/Meter "), QStringLiteral("K-")),
              QStringLiteral("a K-b K/Meter "));
    EXPECT_EQ(DictRplc(QStringLiteral("k/meter "), QStringLiteral("K/Meter "), QStringLiteral("x")),
              QStringLiteral("k/meter "));
}

TEST(DictText, MarkupExpandsAndWraps)
{
    TextPin pin;
    // Width 0 means no wrapping, and then a line break mark stays in the text. ~H gives 8000 +
    // 2000 for each meter before this one + the offset: meter 2 with 10 gives 10010. The offset
    // keeps four digits, so 40000 counts as 4000 and gives 12000. In the ~N(2) row at width 6, "ab
    // cd" fits, but " ef" would make 8, so it moves to a new line indented by 2.
    struct Case { const char *text; int16_t wdth; int16_t metr; bool us; const char *want; } cases[] = {
        {"a~/b", 0, 1, false, "a~/b"},
        {"a~/b", 40, 1, false, "a\r\nb"},
        {"~/~/x", 40, 1, false, "x"},                     // no empty lines
        {"~#0 ~#1", 0, 3, false, "2 3"},
        {"End. Next", 0, 1, false, "End.  Next"},
        {"He said \"End.\" Next", 0, 1, false, "He said \"End.\"  Next"},
        {"e.g~. x", 0, 1, false, "e.g. x"},
        {"cent~^re", 0, 1, false, "centre"},
        {"cent~^re", 0, 1, true, "center"},
        {"colo~&ur", 0, 1, false, "colour"},
        {"colo~&ur", 0, 1, true, "color"},
        {"~H(10)", 0, 2, false, "10010"},
        {"~I(0)", 0, 2, false, "2500"},
        {"~H()", 0, 1, false, "8000"},
        {"~H(40000)", 0, 1, false, "12000"},              // the overflowing digit is dropped
        {"~H(1x)", 0, 1, false, "~H(1x)"},
        {"~Q", 0, 1, false, "~Q"},
        {"ab~", 0, 1, false, "ab~"},
        {"~~ ~_x", 0, 1, false, "~  x"},
        {"1~:.5 1~:,000", 0, 1, false, "1,5 1.000"},
        {"aaaa bbbb cccc", 10, 1, false, "aaaa bbbb\r\ncccc"},
        {"abcdefghijkl x", 5, 1, false, "abcdefghijkl\r\nx"}, // a long word is not cut
        {"  lead   many  ", 0, 1, false, "lead many"},
        {"ab ~N(2)cd ef gh", 6, 1, false, "ab cd\r\n  ef\r\n  gh"}, // from the next line on
        {"~N(2)x", 0, 1, false, "~N(2)x"},               // indentation only when wrapping
        {"a~Bb c~B(3)d", 0, 1, false, "a b c   d"},
        {"Name ~T(8)Value", 0, 1, false, "Name    Value"},
        {"~T(2)x", 0, 1, false, "  x"},
    };
    for (const Case &c : cases) {
        Appl.UsEnglish = c.us;
        // The user's symbols are the reverse of those in the texts, so a symbol that is not
        // translated shows up: "1~:.5" has to become "1,5".
        Appl.DcmlSymb = QStringLiteral(",");
        Appl.ThouSep = QStringLiteral(".");
        const QString sText = QString::fromUtf8(c.text);
        EXPECT_EQ(DictMarkup(sText, c.wdth, c.metr), QString::fromUtf8(c.want)) << c.text << " width " << c.wdth;
    }
}

namespace {

// Finds an entry by its exact place, without the applicability test of DictFind, so stream, slot
// and single-bit entries can be picked directly. With the defaults it returns the whole datum, and
// 0 if nothing matches.
int Entry(int16_t blk, int16_t strm, int32_t reg, int16_t wdth = 0, int16_t bit = 0)
{
    for (int n = 1; n <= DictCnt; ++n) {
        const DictItem &e = DictList[size_t(n)];
        if (e.Blok == blk && e.Strm == strm && e.Reg == reg && e.Wdth == wdth && e.BitNmbr == bit)
            return n;
    }
    return 0;
}

} // namespace

TEST(DictText, InstalledEntriesReadInTheMetersUnits)
{
    TextPin pin;
    ASSERT_TRUE(DictLoadFile(QStringLiteral(QMX_BIN_DIR "/DictMetr.dat")));
    MetrCntx gas;
    DictMetrCntx(gas, false, 0); // gas, differential pressure input, SI, default units
    const StrmCntx none;
    // Searches with the mask of the context, so one register can lead to different entries: 1524
    // is the differential pressure for gas and the pulse frequency for the liquid meter. A
    // register not found gives entry 0 and an empty text, which fails the comparison.
    auto desc = [&](const MetrCntx &ctx, int32_t reg) {
        return DictDesc(DictFind(reg, false, ctx.Clss.AplcMask, ctx.SlotPrcs), ctx, none);
    };
    EXPECT_EQ(desc(gas, 890), QStringLiteral("Daily archive period accumulator (net) (m3)"));
    EXPECT_EQ(desc(gas, 896), QStringLiteral("Hourly archive period accumulator residue (net) (m3)"));
    EXPECT_EQ(desc(gas, 1524), QStringLiteral("Differential pressure (kPa)"));
    EXPECT_EQ(desc(gas, 1892), QStringLiteral("Net flow rate (m3/h)"));
    EXPECT_EQ(desc(gas, 874), QStringLiteral("Resettable accumulator 1 (net) (m3)"));
    EXPECT_EQ(desc(gas, 882), QStringLiteral("Resettable accumulator 3 (unused)")); // gross standard: not gas

    const int nAcum = DictFind(890, false, gas.Clss.AplcMask, gas.SlotPrcs);
    EXPECT_EQ(DictTypeName(nAcum, gas), QStringLiteral("Signed long"));
    MetrCntx split = gas;
    // Bit 8 of the control options; the same accumulator entry changes its type name with it.
    split.CtrlOpts = 0x100;
    EXPECT_EQ(DictTypeName(nAcum, split), QStringLiteral("Split-double"));

    MetrCntx oil = gas; // a US liquid meter with a pulse frequency input
    oil.Clss.ClssWord = 0x13;
    oil.Clss.PrdGrup = 2;
    // The class word and group have to be set before they are decoded, and decoded before the
    // default units are made and the mask is used for searching.
    ClassDcod(oil.Clss);
    UnitDflt(oil.Unit, 0, oil.Clss);
    // Set after the default units, so that it is the text that stands for the accumulators.
    oil.Unit.UnitText[9] = QStringLiteral("bbl");
    EXPECT_EQ(desc(oil, 1524), QStringLiteral("Pulse frequency (Hz)"));
    EXPECT_EQ(desc(oil, 1520), QStringLiteral("Temperature (\u00b0F)"));
    EXPECT_EQ(desc(oil, 882), QStringLiteral("Resettable accumulator 3 (grs std) (bbl)"));

    EXPECT_EQ(DictDesc(Entry(5, 2, 550), gas, none), QStringLiteral("Stream 2: Stream options"));
    EXPECT_EQ(DictDesc(Entry(7, 2, 750), gas, none),
              QStringLiteral("Analysis slot 2: C1 methane mole fraction (x 10000)"));
    // With a single stream the prefix is dropped, as the next check shows for stream 1.
    MdlTCurr.Strs = 1;
    EXPECT_EQ(DictDesc(Entry(5, 1, 500), gas, none), QStringLiteral("Stream options"));

    const DictItem &ctrl = DictList[size_t(Entry(4, 0, 27))];
    // The last line shows the register of meter 3: 8000 + 2 * 2000 + 27 = 12027.
    EXPECT_EQ(DictMarkup(ctrl.Detl, 82, 3),
              QStringLiteral("Bit 15 enables the meter.  Bit set:\r\n"
                             "  7 \"Split-double pulse input\" (linear meter with a pulse count, firmware 2.05 on)\r\n"
                             "  8 \"Split-double accumulators\"\r\n"
                             "  10 \"Treat analysis as process input\" (gas meter)\r\n"
                             "  15 \"Meter enable\"\r\n"
                             "The word is at register 12027."));
    // At width 40 the second line ends after 38 characters, because " meter" would make it 44. The
    // continuation lines keep the indent of 2.
    EXPECT_TRUE(DictMarkup(ctrl.Detl, 40, 3)
                    .startsWith(QStringLiteral("Bit 15 enables the meter.  Bit set:\r\n"
                                               "  7 \"Split-double pulse input\" (linear\r\n"
                                               "  meter with a pulse count, firmware\r\n"
                                               "  2.05 on)\r\n")));
    // Picks the single-bit entry for bit 12 of register 25. Descriptions may carry markup too,
    // here a word whose spelling follows the user's setting.
    const QString sVapr = DictList[size_t(Entry(4, 0, 25, 1, 12))].Desc;
    Appl.UsEnglish = true;
    EXPECT_EQ(DictMarkup(sVapr, 0, 1), QStringLiteral("Vapor pressure via TP-15"));
    Appl.UsEnglish = false;
    EXPECT_EQ(DictMarkup(sVapr, 0, 1), QStringLiteral("Vapour pressure via TP-15"));
}
