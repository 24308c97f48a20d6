// The configuration record codecs on a register image, stated as words: no link is needed.
#include "link/CnfgCdec.h"
#include "project/PjctOper.h"
#include "tests/link/XferTestEnv.h"

#include "model/MetrClss.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the codecs in both directions on a plain array of 64 registers: a test puts words in and
// compares the decoded record, or encodes a record and compares the words, often reading it back
// as well. The outcome also hangs on shared global state, namely the current module type, the
// dictionary's swapped points and above all SiteImage.FirmCode, since several layouts change at
// firmware 0x0201. SetUp puts that state in place, and tests that need another firmware set it
// before they call the codec.
class Cdec : public XferTest {
protected:
    void SetUp() override
    {
        XferTest::SetUp();
        PjctNew(int16_t(XferMdlT(QStringLiteral("1756"), 0x0207, 4)));
        // Makes points 100 and 101 a swapped pair, the one the dictionary reference tests rely on.
        // A point such as 20 stays unswapped.
        DictSwapAdd(100);
        SiteImage.FirmCode = 0x0207;
    }
    // Writes consecutive registers from n on. There is no check against the end of the image, so n
    // plus the number of words must not exceed 64.
    void Words(int n, std::initializer_list<uint16_t> a)
    {
        for (uint16_t w : a)
            m_aImag[size_t(n++)] = w;
    }
    uint16_t Word(int n) { return m_aImag[size_t(n)]; }
    // Each test gets a fresh fixture, so registers it does not write read as zero.
    std::array<uint16_t, 64> m_aImag{};
    static constexpr DictPrcs None{};
};

TEST_F(Cdec, RawFormatReadsTheSignedLowByteWithinItsThreeValues)
{
    struct Case { uint16_t nWord; int16_t nFmat; };
    // Only the low byte counts, taken as signed and cut to -1, 0 or 1: 0x00FE is -2 and gives -1,
    // 5 gives 1, and 0x1200 has a low byte of 0.
    for (const Case c : {Case{0x0000, 0}, {0x0001, 1}, {0x0005, 1}, {0x00FE, -1}, {0x0080, -1},
                         {0x00FF, -1}, {0x1200, 0}, {0xFF01, 1}}) {
        // The format word comes seventh in the record, after three floats of two registers each,
        // hence word 6 for a record at 0.
        Words(6, {c.nWord});
        IsclRec rec;
        EXPECT_EQ(PvinScalGet(rec, m_aImag, 0), c.nFmat) << std::hex << c.nWord;
        EXPECT_EQ(rec.RawFmat, c.nFmat);
    }
}

TEST_F(Cdec, RawFormatWritesThePlatformCodeForFourToTwentyMilliamps)
{
    // Format 1 is written as this platform code, so the word becomes 3. Reading cuts 3 back to 1,
    // which is why the record still survives the round trip.
    MdlTCurr.I420Code = 3;
    struct Case { int16_t nFmat; uint16_t nWord; };
    for (const Case c : {Case{1, 3}, {-1, 0xFFFF}, {0, 0}}) {
        IsclRec rec{1.5f, -2.25f, 1e6f, c.nFmat};
        PvinScalPut(rec, m_aImag, 10);
        EXPECT_EQ(Word(16), c.nWord) << c.nFmat;
        IsclRec back;
        PvinScalGet(back, m_aImag, 10);
        EXPECT_EQ(back, rec);
    }
}

TEST_F(Cdec, DictionaryReferencesFollowTheModuleMarkFrom201AndTheDictionaryBefore)
{
    struct Case { uint32_t nFirm; uint16_t nWord; int16_t nOfst; };
    // Bit 15 marks a reference and the low eleven bits give the point, so 0x87FF is 2047 and
    // 0x0123 is none. With the newer firmware bit 13 means the other half of the pair: 0xA064
    // holds 100 and gives 101.
    const Case aCase[] = {
        {0x0207, 0x0123, -1}, {0x0207, 0x8000, 0}, {0x0207, 0xA064, 101}, {0x0207, 0x8064, 100},
        {0x0201, 0xA065, 100}, {0x0207, 0x87FF, 2047},
        // Before 2.01 the module sets no mark: the dictionary decides, and bit 13 means nothing.
        {0x0200, 0x8064, 101}, {0x0200, 0x8065, 100}, {0x0200, 0xA014, 20}, {0x0200, 0x0064, -1},
    };
    for (const Case &c : aCase) {
        SiteImage.FirmCode = c.nFirm;
        Words(3, {c.nWord});
        EXPECT_EQ(DictRefDcod(Word(3), None), c.nOfst) << std::hex << c.nFirm << " " << c.nWord;
    }
}

TEST_F(Cdec, DictionaryReferencesAreWrittenByTheHalfTheModuleNames)
{
    struct Case { int16_t nOfst; uint16_t nWord; };
    for (const uint32_t nFirm : {0x0200u, 0x0207u}) {
        SiteImage.FirmCode = nFirm;
        // Both firmwares get the same words. The swapped pair is crossed, 101 as 0x8064 and 100 as
        // 0x8065, while 20 goes out unchanged as 0x8014; a negative offset gives 0.
        for (const Case c : {Case{-1, 0}, {-5, 0}, {20, 0x8014}, {101, 0x8064}, {100, 0x8065}, {0, 0x8000}}) {
            m_aImag[7] = DictRefCode(c.nOfst, None);
            EXPECT_EQ(Word(7), c.nWord) << c.nOfst;
            EXPECT_EQ(Word(7) & 0x2000, 0);
        }
    }
}

TEST_F(Cdec, PackedUnitWordByFirmware)
{
    struct Case { uint32_t nFirm; int16_t nDevc; uint16_t nWord; int16_t nQnty, nPerd, nKfac; };
    // From 0x0201 on the word packs period, quantity and unit code: 0x3205 is period 3, quantity
    // 2, code 5. Before that only the code comes from the word; 0x2102 then gives quantity 2 and
    // period 0 for device 1, but quantity 0 and period 2 for device 0.
    const Case aCase[] = {
        {0x0201, 0, 0x2102, 1, 2, 2}, {0x0207, 1, 0x3205, 2, 3, 5},
        {0x0200, 1, 0x2102, 2, 0, 2}, {0x0200, 0, 0x2102, 0, 2, 2},
    };
    for (const Case &c : aCase) {
        SiteImage.FirmCode = c.nFirm;
        UnitCnfg unit;
        UnitPakdGet(unit, c.nDevc, int16_t(c.nWord));
        EXPECT_EQ(unit.PrmQnty, c.nQnty) << std::hex << c.nWord;
        EXPECT_EQ(unit.PrmPerd, c.nPerd);
        EXPECT_EQ(unit.UnitCode[0], c.nKfac);
    }
}

TEST_F(Cdec, UnitCodesInTheConfigurationAndProvingLayouts)
{
    UnitCnfg unit;
    unit.PrmQnty = 2;
    unit.PrmPerd = 3;
    unit.UnitCode = {5, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    SiteImage.FirmCode = 0x0201;
    UnitCnfgPut(unit, m_aImag, 10);
    // Period 3 in the top four bits, quantity 2 in the next four, and the first unit code, 5, in
    // the low byte. The other nine codes follow with a register each.
    EXPECT_EQ(Word(10), 0x3205);
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(Word(10 + i), i);
    UnitCnfg back;
    UnitCnfgGet(back, MdlTCurr.MdlTIndx, 0, m_aImag, 10);
    EXPECT_EQ(back.UnitCode, unit.UnitCode);
    EXPECT_EQ(back.PrmQnty, 2);
    EXPECT_EQ(back.PrmPerd, 3);
    SiteImage.FirmCode = 0x0200;
    UnitCnfgPut(unit, m_aImag, 10);
    // Older firmware gets the bare unit code, without quantity and period.
    EXPECT_EQ(Word(10), 5);

    SiteImage.FirmCode = 0x0207;
    // The proving layout needs seven registers for the same ten codes: after the packed word they
    // sit in bytes, high byte first. 0x0102 gives codes 1 and 2, then 0x0003 gives just code 3,
    // its high byte being unused; the pattern repeats to 9.
    Words(40, {0x1205, 0x0102, 0x0003, 0x0405, 0x0006, 0x0708, 0x0009});
    UnitCnfg prvg;
    UnitCnfgGetPrvg(prvg, MdlTCurr.MdlTIndx, 0, m_aImag, 40);
    EXPECT_EQ(prvg.UnitCode, (std::array<int16_t, 10>{5, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(prvg.PrmQnty, 2);
    EXPECT_EQ(prvg.PrmPerd, 1);
}

TEST_F(Cdec, IdentificationTextsAreTrimmedAndCleanedOnReading)
{
    DvidBlok dvid{QStringLiteral("  Turbine "), QStringLiteral("Maker of twenty char"), QStringLiteral("M-1"),
                  QStringLiteral("SN0123456789"), QStringLiteral("4 in")};
    DvidPut(dvid, m_aImag, 2);
    DvidBlok back;
    DvidGet(back, m_aImag, 2);
    EXPECT_EQ(back.Kind, QStringLiteral("Turbine"));
    EXPECT_EQ(back.Makr, dvid.Makr);
    EXPECT_EQ(back.Modl, dvid.Modl);
    // The serial number given has twelve characters and its field holds ten, so the last two are
    // dropped. The maker's name has exactly twenty and comes back whole.
    EXPECT_EQ(back.Srln, QStringLiteral("SN01234567")) << "ten characters are kept";
    EXPECT_EQ(back.SizeMtrl, dvid.SizeMtrl);
    // A module register holding a line break or an escape gives a blank in its place.
    Words(2, {0x4109, 0x0A42, 0x1B43, 0, 0});
    // Characters are packed high byte first: A and a tab, a line feed and B, an escape and C. The
    // tab and the line feed stand side by side, hence two blanks between A and B.
    DvidGet(back, m_aImag, 2);
    EXPECT_EQ(back.Kind, QStringLiteral("A  B C"));
}

TEST_F(Cdec, ClassificationsOfMeterAndProver)
{
    // Two records share the image, the meter's at word 0 and the prover's at word 2. The prover's
    // are packed low byte first: 0x0301 is type 1 and master meter 3, 0x0201 is unit system 1 and
    // density unit 2.
    Words(0, {0x0001, 0x0003, 0x0301, 0x0201});
    MetrClss clss;
    MetrClasGet(clss, m_aImag, 0);
    EXPECT_EQ(clss.ClssWord, 1);
    EXPECT_EQ(clss.PrdGrup, 3);
    EXPECT_EQ(clss.Devc, 1) << "the derived fields follow";
    PrvrClas clas;
    PrvrClasGet(clas, m_aImag, 2);
    EXPECT_EQ(clas.Type, 1);
    EXPECT_EQ(clas.MstrMetr, 3);
    EXPECT_EQ(clas.UnitSyst, 1);
    EXPECT_EQ(clas.DnsUnit, 2);
}

TEST_F(Cdec, CurvePointsAndAccumulatorPairs)
{
    CrvgCnfg crvg;
    // Every point differs in both numbers, so points swapped or shifted on the way would fail the
    // comparison.
    for (int k = 0; k < CrvgPoinCount; ++k)
        crvg[k] = {1.0f + 0.001f * float(k), 100.0f * float(k + 1)};
    CrvgPairPut(crvg, m_aImag, 30);
    EXPECT_EQ(Word(30), 0x3F80);  // the factor 1.0 first, high half first
    EXPECT_EQ(Word(32), 0x42C8);  // then the flow rate 100
    CrvgCnfg back;
    CrvgPairGet(back, m_aImag, 30);
    EXPECT_EQ(back, crvg);

    Words(60, {0x0001, 0x0002, 0x3F00, 0x0000});
    AcumPair pair;
    MetrOnln[2].CtrlOpts = 0;
    AcumPairGet(3, pair, m_aImag, 60);
    // By default the two registers are one 32-bit number: 1 * 65536 + 2 = 0x10002.
    EXPECT_EQ(pair.Acum, 0x10002u);
    EXPECT_EQ(pair.Rsdu, 0.5f);
    MetrOnln[2].CtrlOpts = 0x100;  // split-double
    AcumPairGet(3, pair, m_aImag, 60);
    // With the option set the same registers count in ten-thousands: 1 * 10000 + 2 = 10002.
    EXPECT_EQ(pair.Acum, 10002u);
}

// Components 0 and 2 selected: a packing module holds them next to each other, another keeps a
// place for every component; high precision takes a float a component.
TEST_F(Cdec, AnalysisWordsFollowPackingAndPrecision)
{
    AnlzPakd pak;
    pak.CmptBits = 0x5;
    // The integers say 0.9 and 0.1, the floats 0.75 and 0.25, so the words written show which of
    // the two sets the precision chose.
    pak.FracInt[0] = 9000;
    pak.FracInt[2] = 1000;
    pak.FracFlot[0] = 0.75f;
    pak.FracFlot[2] = 0.25f;
    pak.FracInt[1] = 7;  // not selected: never written
    struct Case { bool bPckd; int16_t nPrcs; std::vector<uint16_t> aWord; };
    const Case aCase[] = {
        {true, 0, {9000, 1000, 0}},
        {false, 0, {9000, 0, 1000}},
        {true, 2, {0x3F40, 0, 0x3E80, 0}},
        {false, 2, {0x3F40, 0, 0, 0, 0x3E80, 0}},
    };
    for (const Case &c : aCase) {
        SCOPED_TRACE(testing::Message() << c.bPckd << " " << c.nPrcs);
        pak.Prcs = c.nPrcs;
        // The buffer starts as zeros, so a place that stays zero in the expected words was either
        // left alone or written as zero.
        std::vector<uint16_t> w(c.aWord.size(), 0);
        AnlzPut(pak, w, c.bPckd);
        EXPECT_EQ(w, c.aWord);
        AnlzPakd back;
        back.CmptBits = pak.CmptBits;
        back.Prcs = c.nPrcs;
        // A leftover value, put there to show that reading clears components that are not
        // selected.
        back.FracInt[1] = 3;
        AnlzGet(back, w, c.bPckd);
        EXPECT_EQ(back.FracInt[1], 0) << "a component not selected reads as 0";
        // Reading fills both forms from the one that was sent: the float 0.75 gives the integer
        // 7500, and the integer 1000 gives the float 0.1.
        EXPECT_EQ(back.FracInt[0], c.nPrcs ? 7500 : 9000);
        EXPECT_EQ(back.FracFlot[2], c.nPrcs ? 0.25f : 0.1f);
    }
}

TEST_F(Cdec, ComponentMaskKeepsTheTwentyFourComponents)
{
    // The upper eight bits are dropped, the sign bit among them, so the result is never negative.
    EXPECT_EQ(CmptMask(int32_t(0xFFFFFFFF)), 0xFFFFFF);
    EXPECT_EQ(CmptMask(0x7F123456), 0x123456);
}

TEST_F(Cdec, PortWords)
{
    struct Case { uint16_t w0; int16_t nBaud, nPrty, nDbts, nSbts, nMode, nRole, nHide, nSwpB, nSwpW, nNoPt; };
    // The low three bits hold the rate index plus one: 6 gives 5 and 7 gives 6. A field of 0 would
    // give -1 and is raised to 0.
    const Case aCase[] = {
        {0x00C6, 5, 0, 0, 1, 1, 0, 0, 0, 0, 0},
        {0x001E, 5, 1, 0, 0, 0, 0, 0, 0, 0, 0},
        {0xFF37, 6, 2, 1, 0, 0, 1, 1, 1, 1, 1},
        {0x0000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // no rate at all: the lowest rather than none
    };
    for (const Case &c : aCase) {
        // The three later words are the same for every case and carry a byte per value: 0x140A is
        // a receive timeout of 20 over a CTS timeout of 10. The high byte 0xFF of the last word
        // must not disturb the authorization.
        const uint16_t w[] = {c.w0, 0x140A, 0x0302, 0xFF03};
        PortCnfg p;
        PortCnfgGet(p, w, 0);
        SCOPED_TRACE(c.w0);
        EXPECT_EQ(p.Baud, c.nBaud);
        EXPECT_EQ(p.Prty, c.nPrty);
        EXPECT_EQ(p.Dbts, c.nDbts);
        EXPECT_EQ(p.Sbts, c.nSbts);
        EXPECT_EQ(p.Mode, c.nMode);
        EXPECT_EQ(p.Role, c.nRole);
        EXPECT_EQ(p.HideSlav, c.nHide);
        EXPECT_EQ(p.SwapByte, c.nSwpB);
        EXPECT_EQ(p.SwapWord, c.nSwpW);
        EXPECT_EQ(p.NoPthr, c.nNoPt);
        EXPECT_EQ(p.CtsTmot, 10);
        EXPECT_EQ(p.RcvTmot, 20);
        EXPECT_EQ(p.DlayCts, 2);
        EXPECT_EQ(p.AuthWaiv, 2) << "3 in the module reads as read and write";
        EXPECT_EQ(p.DlayRts, 3);
    }

    // 9600, even, word swap, pass-thru, authorization 2, delays 10, 2 and 3.
    PortCnfg p;
    p.Baud = 5;
    p.Prty = 2;
    p.SwapWord = 1;
    p.AuthWaiv = 2;
    p.CtsTmot = 10;
    p.DlayCts = 2;
    p.DlayRts = 3;
    std::array<uint16_t, 8> w{};
    PortCnfgPut(p, w, 4);
    // 0x0816 is rate 5 + 1 = 6, parity 2 as 0x0010 and word swap as 0x0800. Authorization 2 goes
    // out as 3, the reverse of the reading above, and the registers before word 4 stay untouched.
    EXPECT_EQ(w, (std::array<uint16_t, 8>{0, 0, 0, 0, 0x0816, 0x000A, 0x0302, 0x0003}));
    p.CtsTmot = 10;
    p.RcvTmot = 20;
    PortCnfgPut(p, w, 4);
    // The receive timeout fills the high byte: 20 * 256 + 10 = 5130.
    EXPECT_EQ(w[5], 5130);
    PortCnfg back;
    PortCnfgGet(back, w, 4);
    EXPECT_EQ(back, p);
}

} // namespace
