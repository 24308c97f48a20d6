/*
 * Checks the packing, defaults and validation of the stream-to-slot assignment, together with the
 * names and limits of input formats and densitometer parameters. The assignment is held as two
 * arrays of four, a precision per slot and a slot per stream, and packed into one 16-bit word. Its
 * functions read the stream count from MdlTCurr.Strs, so a test sets that before it calls them.
 * The cases are tables of literal values run through one loop.
 */
#include "model/IsclTabl.h"

#include "model/PjctData.h"
#include "tests/model/TablFixture.h"

#include <array>

namespace {
// The labels contain characters such as ° and µ, so the literals are decoded as UTF-8.
QString L(const char *p) { return QString::fromUtf8(p); }
using Quad = std::array<int16_t, 4>;
} // namespace

class IsclTabl : public TablTest {};

TEST_F(IsclTabl, RawInputFormatNames)
{
    struct Case { int16_t fmat; const char *name; } cases[] = {
        {0, "Scaled integer"}, {1, "4 - 20 ma"}, {-1, "Floating point"},
        {2, "*Unknown*"}, {-2, "*Unknown*"}, {5, "*Unknown*"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IsclFmatName(c.fmat), L(c.name)) << c.fmat;
        // The record version must give the same name as the bare format number, also for unknown
        // ones.
        IsclRec rec;
        rec.RawFmat = c.fmat;
        EXPECT_EQ(IsclRcrdFmat(rec), L(c.name)) << c.fmat;
    }
}

TEST_F(IsclTabl, SlotWordPacksAndUnpacks)
{
    // The low byte holds four 2-bit precisions and the high byte four 2-bit slot numbers less one,
    // stream 1 lowest. For 0x1409, precisions 1 and 2 give 1 + 2*4 = 0x09, and slots 1, 2, 2 give
    // 0 + 1*4 + 1*16 = 0x14.
    struct Case { int16_t strs; Quad prcs, slot; int32_t word; } cases[] = {
        {1, {1, 0, 0, 0}, {1, 0, 0, 0}, 0x0001},
        {2, {1, 1, 0, 0}, {1, 2, 0, 0}, 0x0405},
        {2, {2, 0, 0, 0}, {1, 1, 0, 0}, 0x0002},
        {4, {1, 1, 1, 1}, {1, 2, 3, 4}, 0xE455},
        {4, {2, 0, 1, 1}, {1, 1, 3, 4}, 0xE052},
        {3, {1, 2, 0, 0}, {1, 2, 2, 0}, 0x1409},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.word);
        MdlTCurr.Strs = c.strs;
        EXPECT_EQ(ZpSaPack(c.prcs, c.slot), c.word);
        Quad prcs, slot;
        // 9 is no valid result, so an element that ZpSaUnpk fails to write shows up, including
        // those past the stream count, which must become 0.
        prcs.fill(9);
        slot.fill(9);
        ZpSaUnpk(prcs, slot, c.word, true);
        EXPECT_EQ(prcs, c.prcs);
        EXPECT_EQ(slot, c.slot);
    }
}

TEST_F(IsclTabl, SlotWordFollowsTheStreamCount)
{
    // Fields beyond the stream count are neither unpacked nor packed.
    MdlTCurr.Strs = 2;
    Quad prcs, slot;
    ZpSaUnpk(prcs, slot, 0xFFFF, true);
    // All bits set reads as precision 3 and slot 3 + 1 = 4 in the two fields in use. Unpacking
    // does not reject the invalid precision; that is left to ZpSaChek.
    EXPECT_EQ(prcs, (Quad{3, 3, 0, 0}));
    EXPECT_EQ(slot, (Quad{4, 4, 0, 0}));
    EXPECT_EQ(ZpSaPack(Quad{1, 1, 1, 1}, Quad{1, 2, 3, 4}), 0x0405);

    // Without the flag the word is ignored and every stream takes its default.
    for (int16_t n = 1; n <= 4; ++n) {
        MdlTCurr.Strs = n;
        ZpSaUnpk(prcs, slot, 0xFFFF, false);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(prcs[i], i < n ? 1 : 0) << n << " " << i;
            EXPECT_EQ(slot[i], i < n ? i + 1 : 0) << n << " " << i;
        }
    }
}

TEST_F(IsclTabl, UncheckedBlockStaysInItsFields)
{
    // A stream without a slot, or a precision or slot too large for two bits, from a damaged file:
    // each field is cut to its own two bits instead of spilling over the others.
    MdlTCurr.Strs = 2;
    // Slot 0 packs as -1, cut to 3, and slot 2 as 1 shifted by two, so the high byte is 3 + 4 = 7.
    EXPECT_EQ(ZpSaPack(Quad{1, 1, 0, 0}, Quad{0, 2, 0, 0}), 0x0705);
    // Precision 5 is cut to 1 and -1 to 3, giving 1 + 12 = 0x0D. Slot 6 packs as 5, cut to 1,
    // giving 0x04.
    EXPECT_EQ(ZpSaPack(Quad{5, -1, 0, 0}, Quad{1, 6, 0, 0}), 0x040D);
    MdlTCurr.Strs = 4;
    // In stream 4 the cut field reaches bit 15, and an uncut negative value would also set the
    // bits above the 16-bit word.
    EXPECT_EQ(ZpSaPack(Quad{1, 1, 1, 1}, Quad{1, 2, 3, 0}) & ~0xFFFF, 0);
}

TEST_F(IsclTabl, DefaultsFollowAHighPrecisionSlot)
{
    MdlTCurr.Strs = 3;
    // The sevens mark elements not yet set. Defaults are then taken in ascending order, because
    // each depends on the precision of the slot before it.
    Quad prcs{2, 7, 7, 7}, slot{1, 7, 7, 7};
    ZpSaDflt(prcs, slot, 2);   // slot 1 is high: slot 2 is its extension, stream 2 shares slot 1
    ZpSaDflt(prcs, slot, 3);
    ZpSaDflt(prcs, slot, 4);   // beyond the stream count
    EXPECT_EQ(prcs, (Quad{2, 0, 1, 0}));
    EXPECT_EQ(slot, (Quad{1, 1, 3, 0}));
    ZpSaDflt(prcs, slot, 1);
    // Only element 1 is reset; slot 2 keeps its 0 although slot 1 is no longer high, so a caller
    // has to renew the later ones itself.
    EXPECT_EQ(prcs[0], 1);
    // Stream numbers outside 1..4 change nothing.
    ZpSaDflt(prcs, slot, 0);
    ZpSaDflt(prcs, slot, 5);
    EXPECT_EQ(prcs, (Quad{1, 0, 1, 0}));
    EXPECT_EQ(slot, (Quad{1, 1, 3, 0}));
}

TEST_F(IsclTabl, CheckFindsTheFirstFault)
{
    // strm and slt name the faulty stream or slot and the other is 0; both are 0 when the block is
    // valid. high is true when the faulty slot's precision is 2. A high slot uses the next one as
    // its extension, which is why {2, 0, 2, 0} passes with four streams and slot 4 cannot be high.
    struct Case { int16_t strs; Quad prcs, slot; const char *msg; int16_t strm, slt; bool high; } cases[] = {
        {1, {1, 0, 0, 0}, {1, 0, 0, 0}, "", 0, 0, false},
        {4, {1, 1, 1, 1}, {1, 2, 3, 4}, "", 0, 0, false},
        {2, {2, 0, 0, 0}, {1, 1, 0, 0}, "", 0, 0, false},
        {4, {2, 0, 2, 0}, {1, 1, 3, 3}, "", 0, 0, false},
        {4, {1, 1, 1, 2}, {1, 2, 3, 4}, "Last possible slot cannot be high-precision", 0, 4, true},
        {2, {3, 0, 0, 0}, {1, 1, 0, 0}, "Invalid precision specification", 0, 1, false},
        {2, {1, 1, 0, 0}, {1, 2, 1, 0}, "Cannot specify unsupported streams", 3, 0, false},
        {2, {1, 0, 0, 0}, {1, 2, 0, 0}, "Cannot assign extension slot or unsupported slot", 2, 0, false},
        {2, {1, 1, 0, 0}, {1, 5, 0, 0}, "Cannot assign extension slot or unsupported slot", 2, 0, false},
        {2, {1, 1, 0, 0}, {-1, 2, 0, 0}, "Cannot assign extension slot or unsupported slot", 1, 0, false},
        {2, {1, 1, 2, 0}, {1, 2, 0, 0}, "Cannot specify unsupported analysis slots", 0, 3, true},
        {2, {1, 1, 0, 1}, {1, 2, 0, 0}, "Cannot specify unsupported analysis slots", 0, 4, false},
        {3, {2, 1, 1, 0}, {1, 1, 3, 0}, "Cannot specify precision of extension slot", 0, 2, false},
        {3, {2, 2, 1, 0}, {1, 1, 3, 0}, "Cannot specify precision of extension slot", 0, 2, true},
        {3, {1, 0, 1, 0}, {1, 1, 3, 0}, "Must specify precision of non-extension slot", 0, 2, false},
        // Streams are checked before slots.
        {1, {3, 0, 0, 0}, {1, 1, 0, 0}, "Cannot specify unsupported streams", 2, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.msg);
        MdlTCurr.Strs = c.strs;
        // Preset to values no case expects together, so a valid block must clear all three outputs
        // as well.
        int16_t nStrm = 9, nSlot = 9;
        bool bHigh = true;
        EXPECT_EQ(ZpSaChek(c.prcs, c.slot, nStrm, nSlot, bHigh), L(c.msg));
        EXPECT_EQ(nStrm, c.strm);
        EXPECT_EQ(nSlot, c.slt);
        EXPECT_EQ(bHigh, c.high);
    }
}

TEST_F(IsclTabl, DensitometerTypesAndLabels)
{
    struct Case { int16_t type; const char *name; int labels; } cases[] = {
        {0, "[none]", 0}, {1, "Solartron 78xx", 11}, {2, "Solartron 1762", 8}, {3, "UGC", 11},
        {4, "", 1}, {7, "", 1}, {-1, "", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(DmtrTypeName(c.type), L(c.name));
        int n = 0;
        // The range goes past both ends of the parameter numbers, so a label given for -1 or 14
        // would be counted. An unknown type still has one label, the calibration temperature.
        for (int16_t p = -1; p <= 14; ++p)
            n += !DmtrParmName(c.type, p).isEmpty();
        EXPECT_EQ(n, c.labels);
    }
    struct Lbl { int16_t type, p; const char *name; } lbls[] = {
        {2, 8, ""}, {0, 0, ""}, {7, 0, "Calibration temperature (°C)"}, {7, 1, ""},
        {1, 0, "Calibration temperature (°C)"}, {1, 1, "Calibration pressure (bar(a))"},
        {3, 1, "Calibration pressure (psia)"}, {1, 2, "K0 (kg/m³)"}, {1, 4, "K2 (kg/m³/µs²)"},
        {1, 10, "K21b (kg/m³/bar²)"}, {2, 7, "TCF"}, {3, 7, "Kt3 (/°C/(g/cc))"}, {3, 10, "Kp3 (/psi/(g/cc))"},
        {1, 11, ""}, {3, 13, ""},
    };
    for (const Lbl &c : lbls)
        EXPECT_EQ(DmtrParmName(c.type, c.p), L(c.name)) << c.type << " " << c.p;
}

TEST_F(IsclTabl, DensitometerLimits)
{
    // Limits do not depend on a label being present: type 0 has a temperature range and type 3 has
    // limits for parameter 13, though both names are empty. Parameters outside 0 to 13 get 0 and
    // 0.
    struct Case { int16_t type, p; float lo, hi; } cases[] = {
        {0, 0, -40, 100}, {3, 0, -40, 100}, {9, 0, -40, 100},
        {1, 1, 0, 90}, {2, 1, 0, 90}, {3, 1, 0, 1350},
        {1, 2, -100000000, 100000000}, {3, 13, -100000000, 100000000},
        {1, 14, 0, 0}, {1, -1, 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DmtrLoLim(c.type, c.p), c.lo) << c.type << " " << c.p;
        EXPECT_EQ(DmtrHiLim(c.type, c.p), c.hi) << c.type << " " << c.p;
    }
}
