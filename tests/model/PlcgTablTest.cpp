/*
 * Checks the lookups for PLC register addresses, block sizes and names, prover types and variation
 * limits. Some block sizes depend on the firmware version in MdlTCurr, which has to be set before
 * they are asked for. The limits that depend on a unit system or density unit are read after
 * MsysInit and DnsUInit have filled those tables. An index outside a table gives 0 or an empty
 * text, and a prover keyword that is not recognised gives -1.
 */
#include "model/PlcgTabl.h"

#include "model/MsysInfo.h"
#include "tests/model/TablFixture.h"

#include <set>

namespace {
// Expected texts are read as UTF-8, since some of them hold a degree sign.
QString L(const char *p) { return QString::fromUtf8(p); }
} // namespace

class PlcgTabl : public TablTest {};

TEST_F(PlcgTabl, ImageAddressesAndOffsets)
{
    // The offset is the address less 400000, so 465535 gives 65535. The next address would need
    // more than 16 bits and gives 0, as do the negative and small addresses.
    struct Case { int32_t in, out; } from4x[] = {
        {400000, 0}, {400001, 1}, {465535, 65535}, {465536, 0}, {0, 0}, {-400001, 0}, {1, 0},
    };
    for (const Case &c : from4x)
        EXPECT_EQ(PlcAOfstFrom4x(c.in), c.out) << c.in;
    // Offset 0 goes back to 0 and not to 400000, so an empty address survives the round trip.
    struct Case2 { int32_t in, out; } fromOfst[] = {{0, 0}, {1, 400001}, {65535, 465535}};
    for (const Case2 &c : fromOfst)
        EXPECT_EQ(PlcA4xFromOfst(c.in), c.out) << c.in;
}

TEST_F(PlcgTabl, BlockSizesFollowTheFirmware)
{
    // The two analysis blocks get their sizes at 0x206; at 0x207 the clock block changes only its
    // sign, from -8 to 8.
    struct Case { int32_t vrsn; int16_t clock, anlzCnfg, anlz32; } cases[] = {
        {0x200, -8, 0, 0}, {0x205, -8, 0, 0}, {0x206, -8, 8, 50}, {0x207, 8, 8, 50},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.vrsn);
        // The size functions take no version argument, so this assignment is what selects the row
        // under test.
        MdlTCurr.FirmVrsn = c.vrsn;
        // The last 0 in each expected list belongs to the index just past the last block.
        const int16_t site[] = {52, 50, 6, 129, 130, 130, c.clock, 0};
        for (int16_t j = 0; j < 8; ++j)
            EXPECT_EQ(PlcASiteSize(j), site[j]) << j;
        const int16_t metr[] = {56, 38, 42, c.anlzCnfg, c.anlz32, 0};
        for (int16_t j = 0; j < 6; ++j)
            EXPECT_EQ(PlcAMetrSize(j), metr[j]) << j;
        EXPECT_EQ(PlcASiteSize(-1), 0);
        EXPECT_EQ(PlcAMetrSize(-1), 0);
    }
    // These sizes are checked once, outside the version loop, while 0x207 is still set from its
    // last pass.
    const int16_t prvr[] = {64, 42, 0};
    for (int16_t j = 0; j < 3; ++j)
        EXPECT_EQ(PlcAPrvrSize(j), prvr[j]);
    EXPECT_EQ(PlcAPrvrSize(-1), 0);
}

TEST_F(PlcgTabl, BlockNames)
{
    EXPECT_EQ(PlcASiteName(0), L("Supervisory output from PLC to QMX"));
    EXPECT_EQ(PlcASiteName(6), L("Quantum time-of-day clock"));
    EXPECT_EQ(PlcAMetrName(0), L("Process input from PLC to QMX"));
    EXPECT_EQ(PlcAMetrName(4), L("32-bit analysis from PLC to QMX"));
    EXPECT_EQ(PlcAPrvrName(1), L("Status and config to PLC from QMX"));
    // Every block that exists has a name; past the last one, names are empty.
    for (int16_t j = 0; j < 7; ++j)
        EXPECT_FALSE(PlcASiteName(j).isEmpty()) << j;
    for (int16_t j : {int16_t(-1), int16_t(7)})
        EXPECT_TRUE(PlcASiteName(j).isEmpty());
    for (int16_t j : {int16_t(-1), int16_t(5)})
        EXPECT_TRUE(PlcAMetrName(j).isEmpty());
    for (int16_t j : {int16_t(-1), int16_t(2)})
        EXPECT_TRUE(PlcAPrvrName(j).isEmpty());
}

TEST_F(PlcgTabl, ProverTypesAndFormats)
{
    // One code serves both the type and the format of its count. A master meter is a valid type
    // without a format, so only its format name is empty.
    struct Case { int16_t t; const char *kywd, *name, *shrt, *fmat; } cases[] = {
        {0, "NONE", "[none]", "[none]", "[none]"},
        {1, "UNIDIR", "Unidirectional pipe, or tank", "Unidirectional", "32-bit integer"},
        {2, "BIDIR", "Bidirectional pipe", "Bidirectional", "Split double"},
        {3, "SHORT", "Compact (short, small-volume)", "Compact", "Floating point"},
        {4, "METER", "Master meter", "Master meter", ""},
        {5, "", "", "", ""},
        {-1, "", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(PrvrTypeKywd(c.t), L(c.kywd));
        EXPECT_EQ(PrvrTypeName(c.t), L(c.name));
        EXPECT_EQ(PrvrTypeShrt(c.t), L(c.shrt));
        EXPECT_EQ(PrvrFmatName(c.t), L(c.fmat));
    }
    // The parser ignores case but wants the whole keyword: it neither trims spaces nor accepts a
    // longer word or a display name. An empty text gives -1 instead of matching the empty keyword
    // of an unknown type.
    struct Prs { const char *text; int16_t t; } prs[] = {
        {"bidir", 2}, {"BIDIR", 2}, {"Meter", 4}, {"none", 0}, {"short", 3}, {"unidir", 1},
        {"BIDIRECTIONAL", -1}, {"", -1}, {" BIDIR", -1}, {"BIDIR ", -1}, {"[none]", -1},
    };
    for (const Prs &c : prs)
        EXPECT_EQ(PrvrTypePrs(L(c.text)), c.t) << c.text;
}

TEST_F(PlcgTabl, VariationLimitNamesAndDefaults)
{
    std::set<QString> kywd;
    for (int16_t t = 0; t < 23; ++t) {
        kywd.insert(VlmtKywd(t));
        EXPECT_FALSE(VlmtName(t).isEmpty()) << t;
        // Only types 21 and 22 start with a limit of their own. They are fractions, so 0.0005
        // means 0.05 %.
        EXPECT_EQ(VlmtDflt(t), t >= 21 ? 0.0005f : 0.0f) << t;
    }
    EXPECT_EQ(kywd.size(), 23u);          // distinct, so the project file reads each back to its type
    EXPECT_FALSE(kywd.count(QString()));
    EXPECT_EQ(VlmtKywd(0), L("MTMP"));
    EXPECT_EQ(VlmtKywd(22), L("CHGF"));
    EXPECT_EQ(VlmtName(3), L("Prover inlet-outlet temperature"));
    EXPECT_EQ(VlmtName(22), L("Change in factor"));
    for (int16_t t : {int16_t(-1), int16_t(23)}) {
        EXPECT_TRUE(VlmtKywd(t).isEmpty());
        EXPECT_TRUE(VlmtName(t).isEmpty());
        EXPECT_EQ(VlmtDflt(t, 1, 2), 0.0f);
    }
}

TEST_F(PlcgTabl, VariationLimitBoundsAndUnitsBySystemAndDensityUnit)
{
    MsysInit();
    DnsUInit();
    // t is the limit type, u the unit system and d the density unit. An index matters only to the
    // types that use it: density type 13 with system 5 still gives 320 °API, and temperature type
    // 0 with density unit 9 still gives 932 °F. The two temperature limits are the same point, as
    // 500 * 9 / 5 + 32 = 932.
    struct Case { int16_t t, u, d; float max; const char *unit; } cases[] = {
        {0, 0, 0, 500, "°C"}, {0, 1, 0, 932, "°F"}, {6, 1, 2, 932, "°F"},
        {7, 0, 0, 100000, "kPa"}, {12, 1, 0, 15000, "psi"},
        {13, 0, 0, 2000, "kg/m3"}, {14, 1, 1, 2, "Rd/60"}, {15, 0, 2, 320, "°API"},
        {16, 0, 0, 100, "%"}, {16, 1, 2, 100, "%"},
        {17, 0, 0, 1e12f, "meter units"}, {18, 1, 0, 1e12f, "Mmeter units"},
        {19, 0, 0, 100, "%"}, {20, 1, 0, 100, "%"},
        {21, 0, 0, 1, "fraction"}, {22, 1, 2, 1, "fraction"},
        {23, 0, 0, 0, ""}, {-1, 0, 0, 0, ""},
        // A unit system or density unit outside its table.
        {0, 2, 0, 0, ""}, {7, -1, 0, 0, ""}, {13, 0, 3, 0, ""}, {15, 0, -1, 0, ""},
        {13, 5, 2, 320, "°API"}, {0, 1, 9, 932, "°F"}, {21, 7, 7, 1, "fraction"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.t << " " << c.u << " " << c.d);
        EXPECT_EQ(VlmtMax(c.t, c.u, c.d), c.max);
        EXPECT_EQ(VlmtUnit(c.t, c.u, c.d), L(c.unit));
    }
    // A float cannot hold 1e12 exactly; the nearest value is 999999995904, which shows as soon as
    // the limit is widened to double.
    EXPECT_EQ(double(VlmtMax(17, 0, 0)), 999999995904.0);
}
