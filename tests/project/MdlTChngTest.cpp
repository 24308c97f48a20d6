/*
 * Checks what happens when an open project is switched to another module type. Each test builds a
 * project with PjctNew, alters a few global records so that the switch has something to lose, and
 * then goes through two steps. The first step, MdlTChngText or MdlTChngAsk, compares the project
 * with the new type, words the warnings and fills a MdlTChngRec. The second, MdlTChngApply, takes
 * that record and rewrites the global site, meter, prover and remap data. The record describes the
 * project as it was when the text was made, so an edit in between calls for a new text before
 * applying.
 */
#include "model/MetrClss.h"
#include "model/RmapTabl.h"
#include "model/UnitUtil.h"
#include "project/MdlTChng.h"
#include "project/PjctOper.h"
#include "tests/support/PjctTestEnv.h"

namespace {
// Finds the index of the module type with exactly this platform code, firmware, meter count and
// stream count. Firmware is given in hex digits, 0x207 for 2.07. The check inside is non-fatal: a
// missing type fails the test, but the index still goes back to the caller.
int TypeOf(const char *sPtfm, int32_t nFirm, int nMtrs, int nStrs)
{
    const int t = MdlTWith([&](const MdlTInfoRec &m, const PtfmInfoRec &p) {
        return p.PtfmCode == QLatin1String(sPtfm) && m.FirmVrsn == nFirm && m.Mtrs == nMtrs && m.Strs == nStrs;
    });
    EXPECT_GE(t, 1) << sPtfm << " " << nFirm;
    return t;
}

class MdlTChngTest : public PjctTest {
protected:
    // The text is only half of the result: the call also leaves its findings in chng, which a
    // following MdlTChngApply needs.
    QString Text(int t) { return MdlTChngText(int16_t(t), chng); }
    // The text is built even though it is dropped, because MdlTChngApply works from the record
    // filled on the way. Applying alone would use findings left from an earlier call.
    void Apply(int t)
    {
        MdlTChngText(int16_t(t), chng);
        MdlTChngApply(int16_t(t), chng);
    }
    // Takes the meter number from 1. The class is decoded again after the write so that its
    // decoded fields agree with the new product group.
    void Group(int m, int16_t g)
    {
        MetrCnfg[m - 1].Clss.PrdGrup = g;
        ClassDcod(MetrCnfg[m - 1].Clss);
    }
    MdlTChngRec chng;
};
} // namespace

TEST_F(MdlTChngTest, SameKindOfTypeWarnsNothingAndTheQuestionFramesTheText)
{
    // The project already has this type, so the text must be empty. The next type differs in meter
    // count alone, 16 against 8, which leaves a single warning between the heading and the closing
    // question.
    const int t = TypeOf("1756", 0x207, 16, 4);
    PjctNew(t);
    EXPECT_EQ(Text(t), QString());
    const int u = TypeOf("1756", 0x207, 8, 4);
    EXPECT_EQ(MdlTChngAsk(int16_t(u), chng),
              QStringLiteral("Changing module type from\n    ") + MdlTInfo[t].Name + QStringLiteral("\nto\n    ") +
                  MdlTInfo[u].Name + QStringLiteral("\nMeters numbered higher than 8 will be deleted !\nProceed?"));
}

// Two platforms offer "8 Meters, 1 Stream (Firmware 2.07)": the question tells them apart by their
// platforms' names; types of different texts stand as they are.
TEST_F(MdlTChngTest, SameMenuTextOnTwoPlatformsIsToldByPlatform)
{
    const int t = TypeOf("1746", 0x207, 8, 1), u = TypeOf("1769", 0x207, 8, 1);
    // Equal names are the precondition of this case; without them the question would have no
    // reason to add platform names.
    ASSERT_EQ(MdlTInfo[t].Name, MdlTInfo[u].Name);
    PjctNew(t);
    const QString sAsk = MdlTChngAsk(int16_t(u), chng);
    EXPECT_TRUE(sAsk.startsWith(QStringLiteral("Changing module type from\n    KDR46-QMX 8 Meters, 1 Stream (Firmware 2.07)\nto\n"
                                               "    KDR69-QMX 8 Meters, 1 Stream (Firmware 2.07)\n")))
        << sAsk.toStdString();
    // Firmware 2.06 makes the two type names differ, so both appear without a platform name in
    // front.
    const int v = TypeOf("1769", 0x206, 8, 1);
    EXPECT_TRUE(MdlTChngAsk(int16_t(v), chng).startsWith(QStringLiteral("Changing module type from\n    ") + MdlTInfo[t].Name +
                                                          QStringLiteral("\nto\n    ") + MdlTInfo[v].Name + QLatin1Char('\n')));
}

TEST_F(MdlTChngTest, FourStreamsToOneStreamAt205)
{
    PjctNew(TypeOf("1756", 0x207, 16, 4));
    // Each of these edits moves one setting off its default so that one of the warnings below has
    // a cause: stream 2, the PLC address, the event log timeout (60 in a new project) and the
    // prover type.
    MetrCnfg[0].Strm[1].DfltRd = 0.99f;
    MetrCnfg[0].Strm[0].Opts |= 0x8000;
    MetrCnfg[0].PlcAddr[3] = 400100;
    SiteCnfg.EvlgTmot = 30;
    PrvrCnfg.Type = 2;
    const int t = TypeOf("1756", 0x205, 16, 1);
    const QString x = Text(t);
    // Both types have 16 meters, so no line about deleted meters may come before the one about
    // streams.
    EXPECT_TRUE(x.startsWith(QStringLiteral("\nStreams numbered higher than 1 will be deleted !"))) << x.toStdString();
    EXPECT_TRUE(x.contains(QStringLiteral("\nPLC image assignments for high-precision analyses will be deleted !")));
    EXPECT_TRUE(x.contains(QStringLiteral("\nEvent log download configuration will be deleted !")));
    EXPECT_TRUE(x.contains(QStringLiteral("\nProver configuration will be deleted !")));
    MdlTChngApply(int16_t(t), chng);
    EXPECT_EQ(MdlTCurr.MdlTIndx, t);
    EXPECT_EQ(SiteCnfg.MdlTIndx, t);
    EXPECT_EQ(SiteCnfg.FirmCode, 0x205);
    // A new project of a multi-stream type sets 0x8000 in stream 1 of each meter. A single-stream
    // type starts without it, so the change has to clear it on all 16 meters and not just on the
    // edited one.
    for (int m = 0; m < 16; ++m)
        EXPECT_EQ(MetrCnfg[m].Strm[0].Opts & 0x8000, 0) << m;
    EXPECT_NE(MetrCnfg[0].Strm[1].DfltRd, 0.99f); // stream 2 back to its defaults
    EXPECT_EQ(MetrCnfg[0].PlcAddr[3], 0);
    EXPECT_EQ(SiteCnfg.EvlgTmot, 60);
    EXPECT_EQ(PrvrCnfg.Type, 0);
    EXPECT_TRUE(PjctChngFlag);
}

TEST_F(MdlTChngTest, ProductGroupsFollowTheFirmware)
{
    // Group 5 going to 2.03 becomes group 2 without a reset.
    PjctNew(TypeOf("1756", 0x205, 16, 4));
    Group(1, 5);
    // The tag is a witness: a meter reset would put the default tag back, so a surviving KEEP
    // proves that only the group was changed.
    MetrCnfg[0].Tag = QStringLiteral("KEEP");
    int t = TypeOf("1756", 0x203, 16, 4);
    QString x = Text(t);
    // Group names depend on the firmware, so the old group is named under 2.05 and the new one
    // under 2.03.
    EXPECT_TRUE(x.contains(QStringLiteral("\nFor some meters, product type \"") + PrdGName(5, 0x205) +
                           QStringLiteral("\" will be changed to \"") + PrdGName(2, 0x203) + QStringLiteral("\" !")))
        << x.toStdString();
    MdlTChngApply(int16_t(t), chng);
    EXPECT_EQ(MetrCnfg[0].Clss.PrdGrup, 2);
    EXPECT_EQ(MetrCnfg[0].Tag, QStringLiteral("KEEP"));

    // Group 7 (and 8) going to 2.02 become group 2 and are reset, tag included.
    PjctNew(TypeOf("1756", 0x205, 16, 4));
    // Taken before the edit, so that the last check can tell a reset tag from one that was merely
    // altered.
    const QString sDfltTag = MetrCnfg[0].Tag;
    Group(1, 7);
    Group(2, 8);
    MetrCnfg[0].Tag = QStringLiteral("GONE");
    t = TypeOf("1756", 0x202, 16, 4);
    x = Text(t);
    EXPECT_TRUE(x.contains(QStringLiteral("\nFor some meters, product types \"") + PrdGName(7, 0x205) +
                           QStringLiteral("\" and \"") + PrdGName(8, 0x205) + QStringLiteral("\" will be changed to \"") +
                           PrdGName(2, 0x202) + QStringLiteral("\" and configuration will be reset !")))
        << x.toStdString();
    // Bit m stands for meter m, counted from 1 with bit 0 unused here: meters 1 and 2 give 0x2 |
    // 0x4 = 0x6.
    EXPECT_EQ(chng.MetrRset, 0x2 | 0x4);
    MdlTChngApply(int16_t(t), chng);
    EXPECT_EQ(MetrCnfg[0].Clss.PrdGrup, 2);
    EXPECT_EQ(MetrCnfg[0].Tag, sDfltTag);
}

TEST_F(MdlTChngTest, LightProductsFromDefaultDensityAt205)
{
    // Tries both sides of the limit: 600 is below 610 and moves group 2 to group 5, while 610
    // itself stays in group 2.
    for (float fDens : {600.0f, 610.0f}) {
        PjctNew(TypeOf("1756", 0x204, 16, 4));
        Group(1, 2);
        // All streams lose the 0x8000 bit and their density first, so that stream 1 alone decides
        // the outcome.
        for (StrmCnfg &s : MetrCnfg[0].Strm) {
            s.Opts &= ~0x8000;
            s.DfltDens = 0.0f;
        }
        MetrCnfg[0].Strm[0].Opts |= 0x8000;
        MetrCnfg[0].Strm[0].DfltDens = fDens;
        Apply(TypeOf("1756", 0x205, 16, 4));
        EXPECT_EQ(MetrCnfg[0].Clss.PrdGrup, fDens < 610.0f ? 5 : 2) << fDens;
    }
}

TEST_F(MdlTChngTest, VolumeUnitsScaleAcross201)
{
    // Each row gives the firmware before and after, the unit code before and after, and the
    // warning expected. In the last row the code still changes, from 10 to 7, but no scaling may
    // be announced.
    struct Case { int32_t from, to; int16_t code, want; const char *line; } cases[] = {
        {0x201, 0x200, 12, 13, "scaled down !"},
        {0x200, 0x201, 8, 7, "scaled up !"},
        {0x200, 0x201, 10, 7, nullptr},
    };
    for (const Case &c : cases) {
        PjctNew(TypeOf("1756", c.from, 16, 4));
        const int t = TypeOf("1756", c.to, 16, 4);
        ASSERT_FALSE(Text(t).contains(QStringLiteral("scaled"))) << "defaults alone must not warn";
        MetrCnfg[2].Unit.UnitCode[8] = c.code;
        // The text is made again because the unit code was edited after the previous call, and
        // chng must reflect the edit before it is applied.
        const QString x = Text(t);
        EXPECT_EQ(x.contains(QStringLiteral("\nFor some meters, some volume units will be ")),
                  c.line != nullptr) << x.toStdString();
        if (c.line) {
            EXPECT_TRUE(x.contains(QLatin1String(c.line)));
        }
        MdlTChngApply(int16_t(t), chng);
        EXPECT_EQ(MetrCnfg[2].Unit.UnitCode[8], c.want) << c.code;
        // Rebuilds the texts on a copy under the new type. Equality shows that the change left
        // unit texts that match the new codes, not those of the old type.
        UnitCnfg u = MetrCnfg[2].Unit;
        UnitTextRfsh(u, int16_t(t), MetrCnfg[2].Clss.Devc);
        EXPECT_EQ(u.UnitText, MetrCnfg[2].Unit.UnitText);
    }
}

TEST_F(MdlTChngTest, ResetMetersTakeTheNewTypesUnitTexts)
{
    PjctNew(TypeOf("1756", 0x201, 16, 4));
    // Set before Group, whose closing ClassDcod then decodes the unit system together with the
    // product group.
    MetrCnfg[0].Clss.ClssWord = 0x2; // US
    Group(1, 7);
    const int t = TypeOf("1756", 0x200, 16, 4);
    Apply(t);
    // Makes sure that the group was really converted; otherwise the comparison of unit texts would
    // not cover the intended path.
    ASSERT_EQ(MetrCnfg[0].Clss.PrdGrup, 2);
    UnitCnfg u = MetrCnfg[0].Unit;
    UnitTextRfsh(u, int16_t(t), MetrCnfg[0].Clss.Devc);
    EXPECT_EQ(u.UnitText, MetrCnfg[0].Unit.UnitText);
}

TEST_F(MdlTChngTest, RemapAcross205ClearsWriteEnableAndRebuildsTheBlockMap)
{
    PjctNew(TypeOf("1756", 0x204, 16, 4));
    RmapEntr e;
    e.WritEnbl = true;
    RmapSet(150, e);       // unassigned but write-enabled
    // A block whose every address is assigned: clearing write-enable flags never touches it, yet
    // its bit must be in the map. Below 2.05 the map is not kept.
    RmapEntr src;
    src.SrcReg = 8000;
    // Both ends belong to the block, hence the <= in the loop.
    for (int a = RmapBlokFrst(RmapBlok(1000)); a <= RmapBlokLast(RmapBlok(1000)); ++a)
        RmapSet(a, src);
    EXPECT_EQ(RmapBlokMap[0], 0);
    const int t = TypeOf("1756", 0x205, 16, 4);
    EXPECT_TRUE(Text(t).contains(
        QStringLiteral("\nWrite-enable settings for virtual slave unassigned points will be cleared !")));
    EXPECT_TRUE(chng.RmapWenb);
    MdlTChngApply(int16_t(t), chng);
    EXPECT_FALSE(RmapGet(150).WritEnbl);
    const int b = RmapBlok(1000);
    // The map holds 16 blocks to a word: block 37, for example, would be bit 5 of word 2. Address
    // 150 adds no bit, since clearing its write-enable flag leaves nothing set there.
    EXPECT_EQ(RmapBlokMap[b / 16], 1 << (b % 16));
    for (int w = 0; w < RmapBlokWordCount; ++w)
        if (w != b / 16) {
            EXPECT_EQ(RmapBlokMap[w], 0);
        }

    // An empty table: the map ends all zero.
    PjctNew(TypeOf("1756", 0x204, 16, 4));
    Apply(t);
    for (int32_t w : RmapBlokMap)
        EXPECT_EQ(w, 0);
}

TEST_F(MdlTChngTest, PlatformWindowAndBackplanePacking)
{
    PjctNew(TypeOf("1756", 0x207, 16, 4));
    // The 1769 platform allows 55 at most, so 100 has to be cut, and the text must name the new
    // size.
    SiteCnfg.PthrWndw = 100;
    SiteCnfg.Opts |= 1 << 13;
    int t = TypeOf("1769", 0x207, 4, 4);
    const QString x = Text(t);
    EXPECT_TRUE(x.contains(QStringLiteral("\nMeters numbered higher than 4 will be deleted !")));
    EXPECT_TRUE(x.contains(QStringLiteral("\nPass-thru PLC window size will be reduced to 55 !")));
    MdlTChngApply(int16_t(t), chng);
    EXPECT_EQ(SiteCnfg.PthrWndw, 55);

    // To a platform without backplane packing, bit 13 goes.
    PjctNew(TypeOf("1756", 0x207, 16, 4));
    SiteCnfg.Opts |= 1 << 13;
    Apply(TypeOf("QNTM", 0x207, 16, 4));
    EXPECT_EQ(SiteCnfg.Opts & (1 << 13), 0);
    // From one without it to 2.06 with it: assumed packed.
    PjctNew(TypeOf("QNTM", 0x206, 16, 4));
    t = TypeOf("1756", 0x206, 16, 4);
    EXPECT_TRUE(Text(t).contains(QStringLiteral("\nAnalyses over backplane will be assumed to be packed !")));
    MdlTChngApply(int16_t(t), chng);
    EXPECT_NE(SiteCnfg.Opts & (1 << 13), 0);
}
