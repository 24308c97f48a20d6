// Every firmware-dependent answer of the reference tables, for each firmware version a module type
// can have: each row is one version, each column one gated value.
#include "model/PlcgTabl.h"
#include "model/RkivTabl.h"
#include "model/UnitUtil.h"

#include "tests/model/TablFixture.h"

// Relies on TablTest to save and restore the module-type table, which the test rewrites for each
// version.
class TablFirm : public TablTest {};

// The answers change at four versions: the cubic-foot unit at 0x201, the product names and
// extended sizes at 0x205, the analysis blocks at 0x206 and the clock block at 0x207.
TEST_F(TablFirm, GatedValuesForEveryVersion)
{
    struct Case {
        int32_t vrsn;
        const char *cf10, *crude, *emul;
        int16_t dailyXsiz, hourlyXsiz, clock, anlzCnfg, anlz32;
    } cases[] = {
        {0x103, "CF", "Crude, NGL, LPG, JP4", "Oil-water emulsion", 350, 1260, -8, 0, 0},
        {0x200, "CF", "Crude, NGL, LPG, JP4", "Oil-water emulsion", 350, 1260, -8, 0, 0},
        {0x201, "MCF", "Crude, NGL, LPG, JP4", "Oil-water emulsion", 350, 1260, -8, 0, 0},
        {0x202, "MCF", "Crude, NGL, LPG, JP4", "Oil-water emulsion", 350, 1260, -8, 0, 0},
        {0x203, "MCF", "Crude, NGL, LPG, JP4", "Oil-water emulsion", 350, 1260, -8, 0, 0},
        {0x204, "MCF", "Crude, NGL, LPG, JP4", "Oil-water emulsion", 350, 1260, -8, 0, 0},
        {0x205, "MCF", "Crude oils, JP4", "Oil-wtr emulsions (Crd)", 1440, 1440, -8, 0, 0},
        {0x206, "MCF", "Crude oils, JP4", "Oil-wtr emulsions (Crd)", 1440, 1440, -8, 8, 50},
        {0x207, "MCF", "Crude oils, JP4", "Oil-wtr emulsions (Crd)", 1440, 1440, 8, 8, 50},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.vrsn);
        // The version reaches the functions in three ways that have to agree here. The unit symbol
        // looks it up in the module-type row, the product names and extended sizes take it as an
        // argument, and the block sizes read MdlTCurr. Row 0 has version 0, so module type 1 below
        // means the row with the version under test.
        MdlTRows({0, c.vrsn});
        MdlTCurr.FirmVrsn = c.vrsn;
        EXPECT_EQ(UnitSymbVolm(1, 10, UnitPerdNone), QString::fromLatin1(c.cf10));
        EXPECT_EQ(PrdGName(2, c.vrsn), QString::fromLatin1(c.crude));
        EXPECT_EQ(PrdGName(4, c.vrsn), QString::fromLatin1(c.emul));
        EXPECT_EQ(RkivXsizMax(0, c.vrsn), c.dailyXsiz);
        EXPECT_EQ(RkivXsizMax(1, c.vrsn), c.hourlyXsiz);
        EXPECT_EQ(PlcASiteSize(6), c.clock);
        EXPECT_EQ(PlcAMetrSize(3), c.anlzCnfg);
        EXPECT_EQ(PlcAMetrSize(4), c.anlz32);
    }
}
