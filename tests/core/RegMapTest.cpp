// The register tables: each block's rows stay inside the block without sharing a word, and the
// generic codecs put the fields where the module keeps them, stated as words.
#include "LinkState.h"
#include "RegMap.h"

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
