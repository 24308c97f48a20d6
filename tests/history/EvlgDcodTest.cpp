// Decoding event records: every scope's description, the value types, the system events, and the
// marks of doubtful timestamps and of meters or streams the module type does not have.
#include "history/EvlgDcod.h"
#include "model/ApplGlob.h"
#include "model/MdlType.h"
#include "platform/LumoUtl.h"

#include <gtest/gtest.h>

namespace {

// Checks how an event record of eight registers becomes a row of six texts: number, tag,
// description, time, old value and new value. The same tag can read differently with the firmware,
// the size of the module type and its PLC setting, all of which are globals. So a test first pins
// them with a TypePin, which restores them and Appl when its scope ends, and then decodes through
// Dcod.
struct TypePin {
    MdlTCurrRec saved = MdlTCurr;
    ApplGlobRec appl = Appl;
    TypePin(int32_t nFirm, bool bPlc)
    {
        MdlTCurr.FirmVrsn = nFirm;
        MdlTCurr.Mtrs = 16;
        MdlTCurr.Strs = 4;
        MdlTCurr.PlcI = bPlc;
    }
    ~TypePin()
    {
        MdlTCurr = saved;
        Appl = appl;
    }
};

// Lays out tag, time, old and new value as word pairs, high word first. The default time is one
// day in seconds and reads as 1996-01-02, so the clock counts from the start of 1996.
EvlgRow Dcod(uint32_t nTag, uint32_t nOld, uint32_t nNew, uint32_t nTime = 86400, uint16_t nEvnt = 7)
{
    const uint16_t w[8] = {uint16_t(nTag >> 16), uint16_t(nTag), uint16_t(nTime >> 16), uint16_t(nTime),
                           uint16_t(nOld >> 16), uint16_t(nOld), uint16_t(nNew >> 16), uint16_t(nNew)};
    EvlgRow r;
    EvlgEvntDcod(r, nEvnt, w);
    return r;
}

TEST(EvlgDcod, RecordsOfEveryKind)
{
    TypePin pin(0x207, true);
    // With the top bit set, a tag names a changed value. 0x82320300 is meter 2, stream 3, value
    // type 2, group 3, item 0, shown as component 1 because items count from 0. Meter 18 and
    // stream 5 exceed the pinned 16 and 4 and get an asterisk.
    struct Case { uint32_t nTag, nOld, nNew; const char *sDesc, *sOld, *sNew; };
    // The value type decides the text: type 2 shows 0xFFFFFFFE as -2, type F is a float in which
    // infinity shows as live, type E splits 0x2A3F into 2, 10 and 63, and type D splits 0xABCD
    // into 171 and 205.
    const Case aCase[] = {
        {0x82320300, 0xFFFFFFFE, 5, "M02S3: mole frac 16b: cmpt 1", "-2", "5"},
        {0x801F0705, 0x42280000, 0x7F800000, "Prover: varlmt: pvr-mtr temp", "42", "<live>"},
        {0x810F0401, 0x40490FDB, 0x3FC00000, "Mt01: prcs in: temperature: hi", "3.141593", "1.5"},
        {0x810E0000, 0x00002A3F, 0x00001203, "Mt01: input calib: temperature", "2,10,63", "1,2,3"},
        {0x800D0100, 0x0000ABCD, 0, "Site: barometric pressure", "171,205", "0,0"},
        {0x80030C05, 1, 2, "*unkn* Mt0/Sm0/Gp12/Sg0/It5", "1", "2"},
        {0x81000B0E, 0, 0, "Mt01: densitometer: calb val 14", "0", "0"},
        {0x83130317, 0, 0, "M03S1: mole frac 16b: cmpt 24", "0", "0"},
        {0x83130318, 0, 0, "*unkn* Mt3/Sm1/Gp3/Sg0/It24", "0", "0"},
        {0x92000000, 0, 0, "Mt18*: input calib: temperature", "0", "0"},
        {0x83500000, 0, 0, "M03S5*: options", "0", "0"},
        {0x80000F20, 0, 0, "Site: PLC img: wallclock", "0", "0"},
        {0x80000830, 0, 0, "Site: arbitrary value #3", "0", "0"},
        {0x80000805, 0, 0, "*unkn* Mt0/Sm0/Gp8/Sg0/It5", "0", "0"},
        {0x0C000007, 3, 4, "Stream change (mtr 12)", "3", "4"},
        {0x00000004, 9, 0, "PLC mode change", "offline", "online"},
        {0x03000005, 1, 2, "Checksum alarm (mtr 3)", "1", "2"},
        {0x00000005, 1, 2, "Checksum alarm (site)", "1", "2"},
        {0x00000003, 86400, 5, "Power-up", "1996-01-02.00:00:00", ""},
        {0x00000006, 0, 86400, "Wallclock change", "<clock not set>", "1996-01-02.00:00:00"},
        {0x00000008, 0xAB, 1, "*unknown*: 8", "000000ABh", "00000001h"},
        {0x00000001, 5, 5, "Download", "", ""},
    };
    for (const Case &c : aCase) {
        SCOPED_TRACE(QString::number(c.nTag, 16).toStdString());
        // Tags without the top bit are system events: the low digits give the kind and the high
        // byte the meter, so 0x0C000007 is a stream change on meter 12.
        const EvlgRow r = Dcod(c.nTag, c.nOld, c.nNew);
        EXPECT_EQ(r[2], QString::fromUtf8(c.sDesc));
        EXPECT_EQ(r[4], QString::fromUtf8(c.sOld));
        EXPECT_EQ(r[5], QString::fromUtf8(c.sNew));
    }
    const EvlgRow r = Dcod(0x82320300, 0, 0);
    EXPECT_EQ(r[0], "7");
    EXPECT_EQ(r[1], "82320300h");
    EXPECT_EQ(r[3], "1996-01-02.00:00:00");
}

// Tags that decode in the test above turn unknown when the type lacks their scope: the prover tag
// with firmware 0x206, the PLC image tag without a PLC.
TEST(EvlgDcod, ScopesThatDependOnTheModuleType)
{
    {
        TypePin pin(0x206, true);
        EXPECT_EQ(Dcod(0x801F0705, 0, 0)[2], "*unkn* Mt0/Sm1/Gp7/Sg0/It5");
    }
    TypePin pin(0x207, false);
    EXPECT_EQ(Dcod(0x80000F20, 0, 0)[2], "*unkn* Mt0/Sm0/Gp15/Sg2/It0");
    EXPECT_EQ(Dcod(0x80200000, 0, 0)[2], "*unkn* Mt0/Sm2/Gp0/Sg0/It0");
}

TEST(EvlgDcod, DoubtfulTimestampAndEmptyRecord)
{
    TypePin pin(0x207, true);
    // Bit 0x40000000 marks the time as doubtful; the rest of the tag still decodes, here as kind
    // 1, a download.
    const EvlgRow a = Dcod(0x40000001, 0, 0, 86400);
    EXPECT_EQ(a[3], "1996-01-02.00:00:00 (*)");
    EXPECT_EQ(a[2], "Download");
    const EvlgRow z = Dcod(0, 0, 0, 0, 65535);
    EXPECT_EQ(z, (EvlgRow{"65535", "00000000h", "Never used", "<clock not set>", "", ""}));
    Appl.DcmlSymb = QStringLiteral(",");
    EXPECT_EQ(Dcod(0x810F0401, 0x3FC00000, 0)[4], "1,5");
}

} // namespace
