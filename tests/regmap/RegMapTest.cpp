// The register tables: each block's rows stay inside the block without sharing a word, and the
// generic codecs put the fields where the module keeps them, stated as words.
#include "model/LinkState.h"
#include "regmap/RegMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Rows of every block inside the block's size and apart from each other, and the rows of one
// keyword next to each other (the file's reader and writer take a keyword's tokens in one run).
template <class Rec> void ChekLayout(RegTabl<Rec> t, const std::map<int, int> &mSize)
{
    std::map<int, std::vector<int>> mUsed;
    for (const auto &[b, n] : mSize)
        mUsed[b].assign(size_t(n), -1);
    std::vector<std::string> lKywd;
    for (size_t i = 0; i < t.size(); ++i) {
        const RegFld<Rec> &f = t[i];
        SCOPED_TRACE(testing::Message() << "row " << i << " block " << int(f.nBlok) << " word " << f.nWord);
        if (f.pKywd && (lKywd.empty() || lKywd.back() != f.pKywd)) {
            EXPECT_EQ(std::count(lKywd.begin(), lKywd.end(), std::string(f.pKywd)), 0) << f.pKywd;
            lKywd.emplace_back(f.pKywd);
        }
        if (f.eCdec == RegCdec::None)
            continue;
        ASSERT_TRUE(mUsed.count(f.nBlok));
        std::vector<int> &u = mUsed[f.nBlok];
        EXPECT_GT(f.Size(), 0);
        ASSERT_GE(f.nWord, 0);
        ASSERT_LE(size_t(f.nWord + f.Size()), u.size());
        for (int w = f.nWord; w < f.nWord + f.Size(); ++w) {
            EXPECT_EQ(u[size_t(w)], -1) << "word " << w << " also in row " << u[size_t(w)];
            u[size_t(w)] = int(i);
        }
    }
}

void NoRule(...) {}

} // namespace

TEST(RegMap, RowsOfEachBlockStayInsideItApart)
{
    ChekLayout(SiteFlds<SiteCnfgRec>(), {{0, SiteBlokSize}});
}

TEST(RegMap, SiteFieldsTravelAsTheirWords)
{
    SiteCnfgRec c;
    c.SlavPrim = 17;
    c.SlavVirt = 247;
    c.Opts = 0x9001;
    c.EodMint = 1439;
    c.TagPfix = QStringLiteral("AB");
    c.BaroPres = 1.0f;       // 0x3F800000
    c.PthrWndw = 65536;      // above the register: its largest value
    c.PthrWordAddr = -5;     // below it: 0
    c.PthrBitsSize = 40000;  // above a signed word, within the register
    c.EvlgLocn = 65420;
    c.PjctName = QStringLiteral("P");
    struct Case { uint32_t nFirm; bool bPlc; uint16_t nTag; uint16_t nLocn; };
    for (const Case k : {Case{0x0207, true, 0x4142, 65420}, {0x0207, false, 0, 65420}, {0x0206, true, 0, 65420},
                         {0x0205, true, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << std::hex << k.nFirm << " plc " << k.bPlc);
        const RegCtx x{k.nFirm, k.bPlc};
        std::vector<uint16_t> w(SiteBlokSize);
        RegEncd(SiteFlds<SiteCnfgRec>(), c, w, x, NoRule);
        EXPECT_EQ(w[0], 17);
        EXPECT_EQ(w[1], 247);
        EXPECT_EQ(w[19], 0x9001);
        EXPECT_EQ(w[20], 1439);
        EXPECT_EQ(w[28], k.nTag);
        EXPECT_EQ(w[38], 0x3F80);
        EXPECT_EQ(w[39], 0);
        EXPECT_EQ(w[41], 65535);
        EXPECT_EQ(w[42], 0);
        EXPECT_EQ(w[45], 40000);
        EXPECT_EQ(w[47], k.nLocn);
        EXPECT_EQ(w[50], 0x5000);

        // The module image reads the option word sign-extended and the pass-through words unsigned.
        SiteImageRec s;
        RegDcod(SiteFlds<SiteImageRec>(), s, w, x, NoRule);
        EXPECT_EQ(s.Opts, int32_t(int16_t(0x9001)));
        EXPECT_EQ(s.PthrBitsSize, 40000);
        EXPECT_EQ(s.PthrWndw, 65535);
        EXPECT_EQ(s.TagPfix, k.nTag ? QStringLiteral("AB") : QString());
        EXPECT_EQ(s.PjctName, QStringLiteral("P"));
    }
}

TEST(RegMap, RowsOutsideTheImageAreLeftAlone)
{
    // A write that starts inside a block, or a shorter read, touches only the rows it holds.
    SiteCnfgRec c;
    c.EodMint = 600;
    c.EohMint = 30;
    std::vector<uint16_t> w(2, 0xEEEE);
    RegEncd(SiteFlds<SiteCnfgRec>(), c, w, RegCtx{.nFirm = 0x0207, .nFrom = 20}, NoRule);
    EXPECT_EQ(w, (std::vector<uint16_t>{600, 30}));
    SiteImageRec s;
    s.SlavPrim = 5;
    s.BaroPres = 2.0f;
    RegDcod(SiteFlds<SiteImageRec>(), s, w, RegCtx{.nFirm = 0x0207, .nFrom = 20}, NoRule);
    EXPECT_EQ(s.EodMint, 600);
    EXPECT_EQ(s.SlavPrim, 5);
    EXPECT_EQ(s.BaroPres, 2.0f);
}

TEST(RegMap, MeterAndStreamRowsStayInsideTheirBlocks)
{
    std::map<int, int> mMetr;
    for (int b = MetrBlokCnfg1; b <= MetrBlokBprt; ++b)
        mMetr[b] = MetrBlokInfo[b].nSize;
    ChekLayout(MetrFlds(), mMetr);
    ChekLayout(StrmFlds(), {{MetrBlokStrm, MetrBlokInfo[MetrBlokStrm].nSize}, {MetrBlokDvid, MetrBlokInfo[MetrBlokDvid].nSize}});

    // The last stream's product text stays inside the identification block, clear of the meter's.
    int nMetrEnd = 0;
    for (const RegFld<MetrCnfgRec> &f : MetrFlds())
        if (f.nBlok == MetrBlokDvid && f.eCdec != RegCdec::None)
            nMetrEnd = std::max(nMetrEnd, f.nWord + f.Size());
    for (const RegFld<StrmCnfg> &f : StrmFlds())
        if (f.nBlok == MetrBlokDvid) {
            EXPECT_GE(f.nWord, nMetrEnd);
            EXPECT_LE(f.nWord + StrmDvidStrd * (StrmMax - 1) + f.Size(), MetrBlokInfo[MetrBlokDvid].nSize);
        }
}

TEST(RegMap, ProverAndLiveRowsStayInsideTheirBlocks)
{
    ChekLayout(PrvrFlds(), {{PrvrBlokCnfg1, PrvrBlokInfo[PrvrBlokCnfg1].nSize},
                            {PrvrBlokIscl, PrvrBlokInfo[PrvrBlokIscl].nSize},
                            {PrvrBlokDvid, PrvrBlokInfo[PrvrBlokDvid].nSize}});
    std::map<int, int> mLive;
    for (int b = LiveBlokAcum; b <= LiveBlokIncr; ++b)
        mLive[b] = LiveBlokInfo[b].nSize;
    ChekLayout(LiveFlds(), mLive);
}

TEST(RegMap, ProvingArchiveAndPollRowsStayInsideTheirBlocks)
{
    const auto Size = [](int b) { return std::map<int, int>{{b, PrvgBlokInfo[b].nSize}}; };
    ChekLayout(PrvgInstFlds(), Size(PrvgBlokInst));
    ChekLayout(PrvgStatFlds(), Size(PrvgBlokStat));
    ChekLayout(PrvgMsupFlds(), Size(PrvgBlokMsup));
    ChekLayout(PrvgAcptFlds(), Size(PrvgBlokAcpt));
    ChekLayout(PrvgPcfgFlds(), Size(PrvgBlokPcfg));
    ChekLayout(PrvgGlblFlds(), Size(PrvgBlokGlbl));
    ChekLayout(PrvgRunFlds(), {{PrvgBlokCalc, PrvgBlokInfo[PrvgBlokCalc].nSize}, {PrvgBlokRdng, PrvgBlokInfo[PrvgBlokRdng].nSize}});
    ChekLayout(RkivFlds(), {{0, RkivBlokInfo.nSize}});
    ChekLayout(RkivHedrFlds(), {{0, RkivHedrSize}});
    ChekLayout(MetrOnlnFlds(), {{MetrBlokCnfg1, MetrBlokInfo[MetrBlokCnfg1].nSize}, {MetrBlokCkAl, MetrBlokInfo[MetrBlokCkAl].nSize}});
    ChekLayout(RmapGrupFlds(), {{0, RmapGrupSize}});
    // A remap block's twenty groups fit between its definition registers and the next block's.
    EXPECT_LE(20 * RmapGrupSize, RmapDefnStrd);

    // The input-register blocks of a prove follow each other without sharing a register: both
    // setups, then acceptance, configuration and global values, then the runs' blocks.
    std::vector<std::pair<int32_t, int32_t>> aSpan;
    for (int k = 0; k < 2; ++k)
        aSpan.emplace_back(PrvgBlokInfo[PrvgBlokMsup].nAddr + PrvgMsupStrd * k, PrvgBlokInfo[PrvgBlokMsup].nSize);
    for (int b : {PrvgBlokStat, PrvgBlokAcpt, PrvgBlokPcfg, PrvgBlokGlbl})
        aSpan.emplace_back(PrvgBlokInfo[b].nAddr, PrvgBlokInfo[b].nSize);
    for (int r = 0; r <= PrvgRunMax; ++r)
        for (int b : {PrvgBlokCalc, PrvgBlokRdng})
            aSpan.emplace_back(PrvgBlokInfo[b].nAddr + PrvgRunStrd * r, PrvgBlokInfo[b].nSize);
    std::sort(aSpan.begin(), aSpan.end());
    for (size_t i = 1; i < aSpan.size(); ++i)
        EXPECT_LE(aSpan[i - 1].first + aSpan[i - 1].second, aSpan[i].first) << aSpan[i].first;
    // The check-alarm word stands just before the backplane-return block.
    EXPECT_EQ(MetrBlokInfo[MetrBlokCkAl].nOfst + MetrBlokInfo[MetrBlokCkAl].nSize, MetrBlokInfo[MetrBlokBprt].nOfst);
}

TEST(RegMap, MeterFieldsTravelAsTheirWords)
{
    MetrCnfgRec c;
    c.RefTemp = 1.0f;        // 0x3F800000
    c.RefPres = -2.0f;       // 0xC0000000
    c.CtrlOpts = 0x8100;
    c.NormTolr = -1;
    c.PulsRovr = 0x12345678;
    c.AcumRovr = {1, -1, 0x10000};
    c.RaslSlct = {1, 2, 3, 6};
    c.DmtrType = 2;
    c.DmtrParm[13] = 1.0f;
    const RegCtx x1{.nFirm = 0x0207, .nBlok = MetrBlokCnfg1};
    // Group 1 as the download writes its second part, from the reference temperature on.
    std::vector<uint16_t> w(60);
    RegEncd(MetrFlds(), c, w, RegCtx{.nFirm = 0x0207, .nBlok = MetrBlokCnfg1, .nFrom = 20}, NoRule);
    EXPECT_EQ(w[0], 0x3F80);
    EXPECT_EQ(w[2], 0xC000);
    EXPECT_EQ(w[7], 0x8100);
    MetrCnfgRec d;
    std::vector<uint16_t> g1(80);
    std::copy(w.begin(), w.end(), g1.begin() + 20);
    RegDcod(MetrFlds(), d, g1, x1, NoRule);
    EXPECT_EQ(d.RefPres, -2.0f);
    EXPECT_EQ(d.CtrlOpts, 0x8100) << "unsigned";

    std::vector<uint16_t> g2(48);
    RegEncd(MetrFlds(), c, g2, RegCtx{.nFirm = 0x0207, .nBlok = MetrBlokCnfg2}, NoRule);
    EXPECT_EQ(g2[2], 0xFFFF);
    EXPECT_EQ(g2[4], 0x1234);
    EXPECT_EQ(g2[5], 0x5678);
    EXPECT_EQ((std::vector<uint16_t>(g2.begin() + 6, g2.begin() + 10)), (std::vector<uint16_t>{1, 2, 3, 6}));
    EXPECT_EQ((std::vector<uint16_t>(g2.begin() + 20, g2.begin() + 26)),
              (std::vector<uint16_t>{0, 1, 0xFFFF, 0xFFFF, 1, 0}));
    RegDcod(MetrFlds(), d, g2, RegCtx{.nFirm = 0x0207, .nBlok = MetrBlokCnfg2}, NoRule);
    EXPECT_EQ(d.NormTolr, -1);
    EXPECT_EQ(d.AcumRovr, c.AcumRovr);

    // Group 3 without PLC tables starts at the densitometer.
    std::vector<uint16_t> g3(29);
    RegEncd(MetrFlds(), c, g3, RegCtx{.nFirm = 0x0207, .nBlok = MetrBlokCnfg3, .nFrom = 11}, NoRule);
    EXPECT_EQ(g3[0], 2);
    EXPECT_EQ(g3[27], 0x3F80);
}

TEST(RegMap, StreamFieldsFollowTheFirmwareAndTheWriteLength)
{
    StrmCnfg t;
    t.Opts = 0x8000;
    t.CvalWord = 7;          // the module's own: read, never written
    t.DfltKfac = 1.0f;
    t.Shrk = 1.0f;
    t.Alfa = 1.0f;
    t.PrdDesc = QStringLiteral("AB");
    struct Case { uint32_t nFirm; size_t nQnty; uint16_t nShrk, nAlfa; };
    for (const Case k : {Case{0x0202, 26, 0, 0}, {0x0203, 28, 0x3F80, 0}, {0x0205, 30, 0x3F80, 0x3F80}}) {
        SCOPED_TRACE(testing::Message() << std::hex << k.nFirm);
        std::vector<uint16_t> w(k.nQnty);
        RegEncd(StrmFlds(), t, w, RegCtx{.nFirm = k.nFirm, .nBlok = MetrBlokStrm}, NoRule);
        EXPECT_EQ(w[0], 0x8000);
        EXPECT_EQ(w[1], 0);
        EXPECT_EQ(w[12], 0x3F80);
        EXPECT_EQ(k.nQnty > 26 ? w[26] : 0, k.nShrk);
        EXPECT_EQ(k.nQnty > 28 ? w[28] : 0, k.nAlfa);
    }
    // Stream 3's product text in the identification block.
    std::vector<uint16_t> v(60);
    RegEncd(StrmFlds(), t, v, RegCtx{.nFirm = 0x0207, .nBlok = MetrBlokDvid, .nFrom = -2 * StrmDvidStrd}, NoRule);
    EXPECT_EQ(v[50], 0x4142);
    StrmCnfg u;
    RegDcod(StrmFlds(), u, v, RegCtx{.nFirm = 0x0207, .nBlok = MetrBlokDvid, .nFrom = -2 * StrmDvidStrd}, NoRule);
    EXPECT_EQ(u.PrdDesc, QStringLiteral("AB"));
}

namespace {

// A row's words for the user say what its limits and default are, in both unit systems.
template <class Rec> void ChekShow(RegTabl<Rec> t)
{
    for (int16_t u : {0, 1}) {
        MetrCnfgRec metr;
        metr.Clss.UnitSyst = u;
        const RegCtx x{.pMetr = &metr};
        Rec r{};
        if constexpr (std::is_same_v<Rec, MetrCnfgRec>)
            r = metr;
        for (const RegFld<Rec> &f : t) {
            if (!f.Show.pLo)
                continue;
            SCOPED_TRACE(testing::Message() << (f.pKywd ? f.pKywd : "?") << " unit system " << u);
            EXPECT_EQ(QString::fromLatin1(f.Show.pLo).toDouble(), f.nLo);
            EXPECT_EQ(QString::fromLatin1(f.Show.pHi).toDouble(), f.nHi);
            ASSERT_TRUE(f.Show.pDflt && (f.nDflt || f.pDflt));
            EXPECT_EQ(QString::fromLatin1(f.Show.pDflt).toFloat(), float(f.pDflt ? f.pDflt(r, x) : *f.nDflt));
            EXPECT_FALSE(f.pLo || f.pHi) << "words for limits that follow the units";
        }
    }
}

} // namespace

TEST(RegMap, RowWordsSayTheirLimitsAndDefault)
{
    MsysInit();
    ChekShow(MetrFlds());
    ChekShow(StrmFlds());
    // A row's default reaches a new record, and a row without one leaves the member alone.
    MetrCnfgRec metr;
    metr.Clss.UnitSyst = 1;
    metr.Tag = QStringLiteral("T");
    metr.VconCoef = 5.0f;
    metr.PulsRovr = 7;
    metr.DmtrParm[0] = 3.0f;
    RegDfltSet(MetrFlds(), metr, RegCtx{});
    EXPECT_EQ(metr.VconCoef, 0.0f);
    EXPECT_EQ(metr.PulsRovr, 16777216);
    EXPECT_EQ(metr.RefTemp, MsysRow(1).TempRefr);
    EXPECT_EQ(metr.RaslSlct, (std::array<int16_t, 4>{3, 4, 5, 1}));
    EXPECT_EQ(metr.Tag, QStringLiteral("T"));
    EXPECT_EQ(metr.DmtrParm[0], 3.0f);
}
