/*
 * Checks how unit, quantity, period and device codes become symbols and names, and how the eleven
 * texts of a UnitCnfg are filled from its ten codes. The cubic-foot units depend on the firmware
 * of the module type passed in, so the fixture installs three types and the tests pass a row
 * index. A code outside its table gives an empty text, and a symbol joined from several parts
 * keeps those that are valid. UnitIndx gives the slot where a quantity and kind have their code
 * and text.
 */
#include "model/UnitUtil.h"

#include "model/PjctData.h"
#include "tests/model/TablFixture.h"

namespace {
QString L(const char *p) { return QString::fromUtf8(p); }
// Rows of the module-type table used below.
constexpr int16_t T200 = 0, T201 = 1, T207 = 2;
} // namespace

class UnitUtil : public TablTest {
protected:
    void SetUp() override
    {
        TablTest::SetUp();
        // The order has to match T200, T201 and T207, which index these rows. It also has to
        // follow the base set-up, which saves the table that TearDown puts back; the other way
        // round these test rows would be saved instead.
        MdlTRows({0x200, 0x201, 0x207});
    }
};

TEST_F(UnitUtil, CubicFeetFollowTheFirmwareOfTheModuleType)
{
    // From 0x201 on, codes 7 to 13 stand for a unit 1000 times larger: 7 goes from 0.001CF to CF
    // and 10 from CF to MCF. Codes 6 and 14 lie just outside that range and must not change.
    struct Case { int16_t code; const char *oldSymb, *oldName, *newSymb, *newName; } cases[] = {
        {6, "1000m3", "1000 cu metres", "1000m3", "1000 cu metres"},
        {7, "0.001CF", "0.001 cu feet", "CF", "cubic feet"},
        {8, "0.01CF", "0.01 cu feet", "10CF", "10 cu feet"},
        {9, "0.1CF", "0.1 cu feet", "100CF", "100 cu feet"},
        {10, "CF", "cubic feet", "MCF", "1000 cu feet"},
        {11, "10CF", "10 cu feet", "10MCF", "10000 cu feet"},
        {12, "100CF", "100 cu feet", "100MCF", "100000 cu feet"},
        {13, "MCF", "1000 cu feet", "MMCF", "1000000 cu feet"},
        {14, "0.001USG", "0.001 US gallons", "0.001USG", "0.001 US gallons"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(UnitSymbVolm(T200, c.code, UnitPerdNone), L(c.oldSymb));
        EXPECT_EQ(UnitNameVolm(T200, c.code), L(c.oldName));
        EXPECT_EQ(UnitSymbVolm(T201, c.code, UnitPerdNone), L(c.newSymb));
        EXPECT_EQ(UnitNameVolm(T201, c.code), L(c.newName));
        // The general functions take the quantity as well; with 2 for volume they must agree with
        // the volume functions.
        EXPECT_EQ(UnitSymb(T207, c.code, 2, UnitPerdNone), L(c.newSymb));
        EXPECT_EQ(UnitName(T207, c.code, 2), L(c.newName));
    }
}

TEST_F(UnitUtil, SymbolsWithRatePeriods)
{
    // A code means something only together with its quantity: 13 is 1000lb as mass but MMBTU as
    // energy. Unit and period are looked up separately and then joined, which is why one can be
    // missing without the other.
    struct Case { int16_t code, qnty, perd; const char *symb; } cases[] = {
        {3, 2, 2, "m3/h"},
        {3, 2, 7, "m3"},            // no such period: no suffix
        {3, 2, UnitPerdNone, "m3"},
        {3, 5, 2, "/h"},            // no such quantity: the suffix alone
        {3, -1, UnitPerdNone, ""},
        {0, 0, 0, "g/s"},
        {6, 0, 1, "1000kg/m"},
        {13, 0, 3, "1000lb/d"},
        {0, 1, 2, "kJ/h"},
        {13, 1, 3, "MMBTU/d"},
        {27, 2, 0, "1000bbl/s"},
        {14, 0, UnitPerdNone, ""},  // mass and energy end at 13
        {14, 1, 2, "/h"},
        {28, 2, UnitPerdNone, ""},  // volume ends at 27
        {-1, 2, UnitPerdNone, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UnitSymb(T207, c.code, c.qnty, c.perd), L(c.symb)) << c.code << " " << c.qnty << " " << c.perd;
    // The functions for a single quantity take no quantity code, so their third argument is the
    // period.
    EXPECT_EQ(UnitSymbMass(T207, 3, 2), L("kg/h"));
    EXPECT_EQ(UnitSymbEnrg(T207, 10, 0), L("MBTU/s"));
    EXPECT_EQ(UnitNameMass(T207, 6), L("tonnes"));
    EXPECT_EQ(UnitNameEnrg(T207, 7), L("BTUs"));
    EXPECT_EQ(UnitName(T207, 3, 3), QString());
}

TEST_F(UnitUtil, KFactorWordingByDevice)
{
    // Of the devices tried, only 1 gives pulses per unit. Its text repeats the symbol, while the
    // other devices use the plain unit name, as in pul/bbl against barrels. After "pulses per" a
    // single unit turns singular, and so does a fraction: 0.001 cu feet becomes 0.001 cu foot.
    struct Case { int16_t t, code, qnty, devc; const char *symb, *name, *text; } cases[] = {
        {T207, 24, 2, 1, "pul/bbl", "pulses per barrel", "pul/bbl"},
        {T207, 24, 2, 0, "bbl", "barrels", "barrels"},
        {T207, 24, 2, 2, "bbl", "barrels", "barrels"},
        {T207, 6, 0, 1, "pul/1000kg", "pulses per tonne", "pul/1000kg"},
        {T207, 7, 2, 1, "pul/CF", "pulses per cubic foot", "pul/CF"},
        {T200, 7, 2, 1, "pul/0.001CF", "pulses per 0.001 cu foot", "pul/0.001CF"},
        {T207, 8, 2, 1, "pul/10CF", "pulses per 10 cu feet", "pul/10CF"},     // a multiple stays plural
        {T207, 1, 1, 1, "pul/10kJ", "pulses per 10 kilojoules", "pul/10kJ"},
        {T207, 3, 2, 1, "pul/m3", "pulses per cubic metre", "pul/m3"},
        {T207, 17, 2, 1, "pul/USG", "pulses per US gallon", "pul/USG"},
        {T207, 13, 1, 1, "pul/MMBTU", "pulses per MMBTU", "pul/MMBTU"},
        {T207, 1, 2, 1, "pul/10L", "pulses per decalitre", "pul/10L"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.qnty << " " << c.devc);
        EXPECT_EQ(UnitSymbKfac(c.t, c.code, c.qnty, c.devc), L(c.symb));
        EXPECT_EQ(UnitNameKfac(c.t, c.code, c.qnty, c.devc), L(c.name));
        EXPECT_EQ(UnitTextKfac(c.t, c.code, c.qnty, c.devc), L(c.text));
    }
}

TEST_F(UnitUtil, ModuleTypeOutsideTheTableLeavesOnlyTheCubicFeetEmpty)
{
    // -1 and 3 lie just outside the three rows. Only cubic-foot codes need the row, so code 10
    // loses its symbol but keeps the period, while code 3 still gives m3/h.
    for (int16_t t : {int16_t(-1), int16_t(3), int16_t(32767)}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(UnitSymbVolm(t, 10, 2), L("/h"));
        EXPECT_EQ(UnitNameVolm(t, 13), QString());
        EXPECT_EQ(UnitSymbVolm(t, 3, 2), L("m3/h"));
        EXPECT_EQ(UnitSymbMass(t, 10, UnitPerdNone), L("lb"));
    }
}

TEST_F(UnitUtil, CodeNames)
{
    // The same number is tried in tables of different length: quantities and kinds end at 2,
    // periods at 3, so row 3 is filled only in part.
    struct Case { int16_t code; const char *qnty, *gros, *letr, *kind, *perd, *abbr; } cases[] = {
        {0, "Mass", "Mass", "M", "Flow Rate Period", "second", "Sc"},
        {1, "Energy", "Energy", "E", "Flow Rate", "minute", "Mn"},
        {2, "Volume", "Gross volume", "V", "Accumulation", "hour", "Hr"},
        {3, "", "", "", "", "day", "Dy"},
        {4, "", "", "", "", "", ""},
        {-1, "", "", "", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(QntyName(c.code), L(c.qnty));
        EXPECT_EQ(QntyNameGros(c.code), L(c.gros));
        EXPECT_EQ(QntyLetr(c.code), L(c.letr));
        EXPECT_EQ(UnitKindName(c.code), L(c.kind));
        EXPECT_EQ(RatePerdName(c.code), L(c.perd));
        EXPECT_EQ(RatePerdAbbr(c.code), L(c.abbr));
    }
    EXPECT_EQ(UnitPerdText(L("kg"), 3), L("kg/d"));
    EXPECT_EQ(UnitPerdText(L("kg"), -1), L("kg"));
}

TEST_F(UnitUtil, CodeRangesAndSlots)
{
    // Kind 0 is the period, with 3 as highest code for each valid quantity; kinds 1 and 2 are the
    // units of rate and accumulation. The slot is 3 * quantity + kind + 1, so 2 and 2 give 9. It
    // is not limited to the table: quantity 3 with kind 1 gives 11, so a caller has to check it
    // before using it as an index.
    struct Case { int16_t qnty, kind, max, indx; } cases[] = {
        {0, 0, 3, 1}, {0, 1, 13, 2}, {0, 2, 13, 3},
        {1, 0, 3, 4}, {1, 1, 13, 5}, {1, 2, 13, 6},
        {2, 0, 3, 7}, {2, 1, 27, 8}, {2, 2, 27, 9},
        {3, 1, 0, 11}, {-1, 2, 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(UnitCodeMax(c.qnty, c.kind), c.max) << c.qnty << " " << c.kind;
        EXPECT_EQ(UnitIndx(c.qnty, c.kind), c.indx) << c.qnty << " " << c.kind;
    }
}

TEST_F(UnitUtil, ValueClasses)
{
    // c is the value class and g the product group. The group changes only the wording of class 4,
    // which is clean oil for groups 4 and 6. The base is the quantity's period slot, 7 for volume.
    // An unknown class gives quantity 0, the same as mass, so only its base of 0 tells the two
    // apart.
    struct Case { int16_t c, g; const char *abbr, *name, *lng; int16_t qnty, base; } cases[] = {
        {0, 0, "Mass", "Mass", "Mass", 0, 1},
        {1, 0, "Energy", "Energy", "Energy", 1, 4},
        {2, 2, "Net", "Net", "Net volume", 2, 7},
        {3, 2, "Gross", "Gross", "Gross volume", 2, 7},
        {4, 2, "Grs std", "Gross standard", "Gross standard volume", 2, 7},
        {4, 4, "Grs cln oil", "Gross clean oil", "Gross clean oil volume", 2, 7},
        {4, 6, "Grs cln oil", "Gross clean oil", "Gross clean oil volume", 2, 7},
        {4, 5, "Grs std", "Gross standard", "Gross standard volume", 2, 7},
        {5, 4, "Water", "Water", "Water volume", 2, 7},
        {6, 4, "", "", "", 0, 0},
        {-1, 0, "", "", "", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.c << " " << c.g);
        EXPECT_EQ(CvalAbbr(c.c, c.g), L(c.abbr));
        EXPECT_EQ(CvalName(c.c, c.g), L(c.name));
        EXPECT_EQ(CvalNameLong(c.c, c.g), L(c.lng));
        EXPECT_EQ(CvalQnty(c.c), c.qnty);
        EXPECT_EQ(CvalUnitBase(c.c), c.base);
    }
}

// Mask 15 is binary 1111, classes 0 to 3; 13 is 1101, which leaves out energy, class 1; 61 is
// 111101, which also leaves out energy but adds classes 4 and 5.
TEST_F(UnitUtil, ClassesThatApplyToAProductGroup)
{
    // Bit c of each row's mask: the classes of the group.
    struct Case { int16_t g; int mask; } cases[] = {
        {0, 15}, {1, 13}, {2, 61}, {4, 61}, {6, 61}, {8, 61}, {9, 0}, {-1, 0},
    };
    for (const Case &c : cases) {
        MetrClss clss;
        clss.PrdGrup = c.g;
        for (int16_t k = -1; k <= 6; ++k) {
            // The test for k >= 0 has to come first, since shifting by a negative count is
            // undefined.
            const bool bWant = k >= 0 && ((c.mask >> k) & 1);
            EXPECT_EQ(CvalApplies(k, c.g), bWant) << "group " << c.g << " class " << k;
            // The overload for a whole meter class must agree although ClassDcod has not run on
            // it: only PrdGrup is set.
            EXPECT_EQ(CvalApplies(k, clss), bWant) << "group " << c.g << " class " << k;
        }
    }
}

TEST_F(UnitUtil, ProductGroupNamesChangeAt205)
{
    // Only groups 2 and 4 are renamed; 0x204 and 0x205 stand on either side of the change.
    struct Case { int16_t g; const char *old, *nw; } cases[] = {
        {0, "Gas", "Gas"},
        {1, "Ethanes", "Ethanes"},
        {2, "Crude, NGL, LPG, JP4", "Crude oils, JP4"},
        {3, "Refined products (xJP4)", "Refined products (xJP4)"},
        {4, "Oil-water emulsion", "Oil-wtr emulsions (Crd)"},
        {5, "NGLs, LPGs", "NGLs, LPGs"},
        {6, "Oil-wtr emulsions (NGL)", "Oil-wtr emulsions (NGL)"},
        {7, "Lubricating oils", "Lubricating oils"},
        {8, "Special applications", "Special applications"},
        {9, "", ""},
        {-1, "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PrdGName(c.g, 0x204), L(c.old)) << c.g;
        EXPECT_EQ(PrdGName(c.g, 0x205), L(c.nw)) << c.g;
        EXPECT_EQ(PrdGName(c.g, 0x207), L(c.nw)) << c.g;
    }
}

TEST_F(UnitUtil, RefreshRebuildsEveryTextFromTheCodes)
{
    UnitCnfg u;
    // A slot that the refresh skipped would still read "stale", so this shows that each one is
    // rewritten, the empty ones included.
    u.UnitText.fill(L("stale"));
    // A US linear meter on 2.00 firmware: volume primary per second; the mass rate per minute, the
    // energy rate with no valid period, the volume rate per day.
    u.PrmQnty = 2;
    u.PrmPerd = 0;
    // Slot 0 is the K-factor unit. Then come period, rate and accumulation for each quantity: 1,
    // 10, 10 for mass, 9, 10, 10 for energy and 3, 10, 13 for volume.
    u.UnitCode = {10, 1, 10, 10, 9, 10, 10, 3, 10, 13};
    UnitTextRfsh(u, T200, 1);
    // The period slots 1, 4 and 7 get no text, as the period shows up in the rate after them. Slot
    // 10 has no code of its own and shows the primary rate, here CF/s.
    const char *want[11] = {"pul/CF", "", "lb/m", "lb", "", "MBTU", "MBTU", "", "CF/d", "MCF", "CF/s"};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(u.UnitText[i], L(want[i])) << i;

    // The same codes for 2.01 and a differential meter of the mass primary per hour.
    u.PrmQnty = 0;
    u.PrmPerd = 2;
    UnitTextRfsh(u, T201, 0);
    // Code 10 has not changed, but with mass as primary quantity it reads lb, and device 0 drops
    // the "pul/".
    EXPECT_EQ(u.UnitText[0], L("lb"));
    EXPECT_EQ(u.UnitText[8], L("MCF/d"));
    EXPECT_EQ(u.UnitText[9], L("MMCF"));
    EXPECT_EQ(u.UnitText[10], L("lb/h"));

    // A damaged record: codes and quantity outside the tables give empty texts, never a crash.
    u.PrmQnty = 9;
    u.UnitCode = {-5, 99, 99, 99, 3, 40, -1, 2, 28, 30000};
    UnitTextRfsh(u, T207, 1);
    // The fixed parts remain when the unit is unknown. Slot 0 keeps its prefix, and slot 5 joins
    // the unknown unit 40 with the valid period 3 to "/d". Slot 2 has an unknown period too and
    // stays empty.
    EXPECT_EQ(u.UnitText[0], L("pul/"));
    EXPECT_EQ(u.UnitText[2], QString());
    EXPECT_EQ(u.UnitText[5], L("/d"));
    EXPECT_EQ(u.UnitText[8], L("/h"));
    EXPECT_EQ(u.UnitText[9], QString());
}

TEST_F(UnitUtil, OneTextAtATime)
{
    UnitCnfg u;
    u.UnitCode = {3, 2, 3, 3, 2, 3, 3, 2, 24, 3};
    // Volume and rate give slot 3 * 2 + 1 + 1 = 8, whose code 24 is bbl. The period comes from the
    // last argument, so the text ends in /d although the stored period code in slot 7 is 2.
    UnitTextOne(u, T207, 2, 1, 3);
    EXPECT_EQ(u.UnitText[8], L("bbl/d"));
    UnitTextOne(u, T207, 0, 2, UnitPerdNone);
    EXPECT_EQ(u.UnitText[3], L("kg"));
    // A slot outside the ten codes is left alone.
    UnitTextOne(u, T207, 3, 1, 2);
    UnitTextOne(u, T207, -1, 0, 2);
    // Quantity 3 with kind 1 leads to slot 11 and quantity -1 with kind 0 to slot -2. The texts at
    // the two ends of the array must still be empty, as they were when u was created.
    EXPECT_EQ(u.UnitText[10], QString());
    EXPECT_EQ(u.UnitText[0], QString());
}
