/*
 * Checks edits to the layout of an archive record, first through list functions on a RkivWork
 * copy, then through the frmCnfgRkiv window. RkivWorkFrom turns a stored record into items of one
 * or two words, the edit functions rearrange them, and RkCfDerive works out the word offsets
 * again. The window tests drive the controls for meter 3 and compare MetrCnfg and PjctChngFlag
 * with what OK should have stored. MsgBoxRec records the message boxes and supplies answers queued
 * beforehand.
 */
#include "tests/meter/MdlgTestEnv.h"

#include "dict/DictMetr.h"
#include "meter/frmCnfgRkiv.h"
#include "meter/RkivWork.h"
#include "model/RkivTabl.h"
#include "regmap/RegBlk.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {
class Rkiv : public MdlgTest {
protected:
    void SetUp() override
    {
        MdlgTest::SetUp();
        // The search below reads both the block table and the dictionary, so both must be loaded
        // first.
        RegBlkInit();
        ASSERT_TRUE(DictLoadFile(QStringLiteral(QMX_BIN_DIR "/DictMetr.dat")));
        CurrMetr = 3;
        // Two archivable entries of meter 3, one of one word and one of two.
        const MetrCnfgRec &mc = MetrCnfg[2];
        for (int n = 1; n <= DictCnt && (m_nOne == 0 || m_nTwo == 0); ++n) {
            const DictItem &e = DictList[size_t(n)];
            // The last condition matters because a record stores register numbers, not entry
            // numbers: an entry qualifies only if looking up its register leads back to that same
            // entry. Otherwise a rebuilt item could name another entry than the one the test
            // placed.
            if (!(RegBlkInfo[e.Blok].Flags & RegBlkFlagRkiv) || e.Strm > 1 ||
                !DictApplies(n, false, true, mc.Clss.AplcMask, mc.SlotPrcs) ||
                DictFind(e.Reg, true, mc.Clss.AplcMask, mc.SlotPrcs) != n)
                continue;
            // The reference selects the member by entry size, and only the first hit of each size
            // is kept. Entry numbers count from 1, so 0 can stand for "not found yet".
            int16_t &k = (e.FlagA & DictFlagATwoReg) ? m_nTwo : m_nOne;
            if (k == 0)
                k = int16_t(n);
        }
        ASSERT_NE(m_nOne, 0);
        ASSERT_NE(m_nTwo, 0);
    }
    // A record of type t whose configurable words all hold the register of entry d (0: none).
    static RkivCnfg Full(int16_t t, int16_t d)
    {
        RkivCnfg c;
        c.RcrdType = t;
        // Words that are not filled below stay -1. With d = 0 the loop does not run, so the data
        // words stay -1 too and come out as empty items.
        c.Word.fill(-1);
        c.Word[0] = 0;
        c.Word[1] = 0;
        for (int w = RkTpHedrSize(t); w < RkTpHedrSize(t) + RkTpDataSize(t) && d; ++w)
            c.Word[w] = int16_t(DictList[size_t(d)].Reg);
        return c;
    }
    int16_t m_nOne = 0, m_nTwo = 0;
};
} // namespace

TEST_F(Rkiv, LayoutEditsKeepTheRecordCovered)
{
    RkivWork w;
    RkivWorkFrom(w, Full(3, 0), 3);
    // A type 3 record has 20 data words at offsets 10 to 29. While each item is one word, items 8
    // to 27 lie two below their offsets, and End is one past the last item.
    EXPECT_EQ(w.Frst, 8);
    EXPECT_EQ(w.End, 28);
    EXPECT_EQ(w.Item[8].Ofst, 10);
    EXPECT_EQ(w.Item[27].Ofst, 29);

    // A one-word entry on an empty word takes its place; the record does not grow.
    int16_t nHigh = 0;
    RkivWork v = ItemInsertList(w, 10, m_nOne, nHigh);
    RkCfDerive(v);
    EXPECT_EQ(v.End, 28);
    EXPECT_EQ(v.Item[10].Dict, m_nOne);
    // nHigh is the record size the insertion needs: item 10 starts at word 12 and takes one word,
    // which gives 13.
    EXPECT_EQ(nHigh, 13);
    EXPECT_TRUE(RkivHasDict(v, m_nOne));
    // "<empty>" always adds a word.
    RkivWork e = ItemInsertList(v, 9, 0, nHigh);
    EXPECT_EQ(e.Item[11].Dict, m_nOne);
    EXPECT_EQ(e.Item[11].Ofst, 13);

    // A two-word entry on the last word of a type 4 record asks, and nothing runs past word 39.
    RkivWorkFrom(w, Full(4, 0), 3);
    const int16_t s = int16_t(w.End - 1);
    EXPECT_EQ(w.Item[s].Ofst, 39);
    v = ItemInsertList(w, s, m_nTwo, nHigh);
    // A pair starting on word 39 would also need word 40, so the size needed exceeds 40.
    EXPECT_GT(nHigh, 40);
    RkCfDerive(v);
    const RkivItem &last = v.Item[v.End - 1];
    // TwoW is 1 for a pair and 0 for a single word, so Ofst + TwoW is the last word the item
    // occupies.
    EXPECT_LE(last.Ofst + last.TwoW, 39);

    // A stored two-word point on the last data word is rebuilt without it.
    RkivCnfg c = Full(3, 0);
    // Word 29 is the last of this record; the second half of the pair would have to lie in word
    // 30.
    c.Word[29] = int16_t(DictList[size_t(m_nTwo)].Reg);
    RkivWorkFrom(w, c, 3);
    EXPECT_EQ(w.Item[w.End - 1].Dict, 0);
    EXPECT_EQ(RkivChngClss(RkivWorkCnfg(w), c), 2);

    // Moves at the edges swap with the neighbour and lose nothing.
    RkivWorkFrom(w, Full(3, 0), 3);
    w.Item[9].Dict = m_nTwo;
    w.Item[9].TwoW = 1;
    w.Item[8].Dict = m_nOne;
    // Setting Dict and TwoW by hand leaves the offsets stale, so they are derived before the move.
    RkCfDerive(w);
    const int16_t nUp = ItemMove(w, 9, true);
    EXPECT_EQ(nUp, 8);
    EXPECT_EQ(w.Item[8].Dict, m_nTwo);
    EXPECT_EQ(w.Item[9].Dict, m_nOne);
    EXPECT_EQ(w.Item[9].Ofst, 12);
    // A two-word item moves down past two single words.
    EXPECT_EQ(ItemMove(w, 8, false), 10);
    EXPECT_EQ(w.Item[8].Dict, m_nOne);
    EXPECT_EQ(w.Item[10].Dict, m_nTwo);
    // The single entry and an empty word now fill words 10 and 11, so the pair starts on 12.
    EXPECT_EQ(w.Item[10].Ofst, 12);
    // The first item moving down past a two-word item would rotate out of the list: a swap.
    RkivWorkFrom(w, Full(3, 0), 3);
    w.Item[8].Dict = m_nOne;
    w.Item[9] = {0, m_nTwo, 1};
    RkCfDerive(w);
    EXPECT_EQ(ItemMove(w, 8, false), 9);
    EXPECT_EQ(w.Item[8].Dict, m_nTwo);
    EXPECT_EQ(w.Item[9].Dict, m_nOne);
    // Items differ in size, so coverage is counted in words: a pair adds 2, a single word 1, and
    // the sum must stay at 20.
    int nWord = 0;
    for (int k = w.Frst; k < w.End; ++k)
        nWord += w.Item[k].TwoW + 1;
    EXPECT_EQ(nWord, 20);
}

TEST_F(Rkiv, WindowInsertGrowsTheRecord)
{
    // All 14 data words hold the same entry, so counting that entry at the end shows whether the
    // insertion lost one.
    MetrCnfg[2].Rkiv[0] = Full(2, m_nOne);
    MetrCnfg[2].Rkiv[1] = Full(3, 0);
    MsgBoxRec box;
    // Queued before the click, because the click handler shows the box and needs its answer at
    // once.
    box.Answer(vbYes);
    frmCnfgRkiv f;
    Up(&f);
    auto *lay = Ctl<QTableWidget>(&f, QStringLiteral("grdRkCf(1)"));
    // Seven rows precede the 20 data words, so row 7 is the first data row.
    EXPECT_EQ(lay->rowCount(), 27);
    EXPECT_EQ(lay->item(7, 2)->text(), QStringLiteral("<available>"));
    auto *grid = Ctl<QTableWidget>(&f, QStringLiteral("grdRkCf(0)"));
    EXPECT_EQ(grid->rowCount(), 5 + 14);
    auto *dict = Ctl<QTableWidget>(&f, QStringLiteral("grdDict"));
    EXPECT_EQ(dict->item(0, 1)->text(), QStringLiteral("<empty>"));
    // A placed entry cannot go in twice; "<empty>" can.
    int nRow = -1;
    for (int r = 0; r < dict->rowCount(); ++r)
        if (dict->item(r, 0)->data(Qt::UserRole).toInt() == m_nOne)
            nRow = r;
    ASSERT_GE(nRow, 0);
    // Emitting the signals runs the window's handlers without depending on where a cell is drawn.
    // With five rows ahead of the data, row 6 is the second data item.
    emit grid->cellClicked(6, 0);
    emit dict->cellClicked(nRow, 0);
    auto *ins = Ctl<QPushButton>(&f, QStringLiteral("cmdInsI"));
    EXPECT_FALSE(ins->isEnabled());
    emit dict->cellClicked(0, 0);
    ASSERT_TRUE(ins->isEnabled());
    QTest::mouseClick(ins, Qt::LeftButton);
    ASSERT_EQ(box.calls.size(), 1);
    EXPECT_EQ(box.calls[0].sTitle, QStringLiteral("Insert Item"));
    EXPECT_EQ(box.calls[0].sPrompt, QStringLiteral("Archive record size will be extended to 30 words.\r\nContinue ?"));
    EXPECT_EQ(Ctl<QComboBox>(&f, QStringLiteral("cboRkTp(0)"))->currentText(), QStringLiteral("30"));
    int nKept = 0;
    for (int k = f.Work(0).Frst; k < f.Work(0).End; ++k)
        nKept += f.Work(0).Item[k].Dict == m_nOne;
    EXPECT_EQ(nKept, 14);
    // Data items start at 8 in the 30-word record, so 9 is again the second one: the selection
    // follows its position into the larger layout.
    EXPECT_EQ(f.LayoSlct(0), 9);
    f.close();
}

TEST_F(Rkiv, OkAsksPerChangedFileAndNoStoresNeither)
{
    New(QStringLiteral("16 Meters, 4 Streams (Firmware 2.04)"));
    CurrMetr = 3;
    const std::array<RkivCnfg, 2> old = MetrCnfg[2].Rkiv;
    MsgBoxRec box;
    {
        // This window has its own scope so that it is gone before the second one opens on the
        // stored result.
        frmCnfgRkiv f;
        Up(&f);
        Entr(Ctl<QLineEdit>(&f, QStringLiteral("txtXsiz(0)")), QStringLiteral("351"));
        ASSERT_EQ(box.calls.size(), 1);
        EXPECT_EQ(box.calls[0].sPrompt, QStringLiteral("Value must lie between 0 and 350."));
        QTest::keyClick(Ctl<QLineEdit>(&f, QStringLiteral("txtXsiz(0)")), Qt::Key_Escape);
        // Options alone: no question.
        const_cast<RkivWork &>(f.Work(1)).Opts ^= 0x10;
        box.calls.clear();
        QTest::mouseClick(Ctl<QPushButton>(&f, QStringLiteral("cmdOkOk")), Qt::LeftButton);
        EXPECT_TRUE(box.calls.isEmpty());
        EXPECT_EQ(MetrCnfg[2].Rkiv[1].Opts, old[1].Opts ^ 0x10);
        EXPECT_TRUE(PjctChngFlag);
    }
    PjctChngFlag = false;
    // Taken after the option change was stored, so this is the state that the refused OK below
    // must leave untouched.
    const std::array<RkivCnfg, 2> now = MetrCnfg[2].Rkiv;
    // Answers are used in order: Yes for the daily file, No for the hourly one.
    box.Answer(vbYes);
    box.Answer(vbNo);
    frmCnfgRkiv f;
    Up(&f);
    // 350 is the limit itself and is accepted, so no range message adds to the two questions
    // counted below.
    Entr(Ctl<QLineEdit>(&f, QStringLiteral("txtXsiz(0)")), QStringLiteral("350"));
    Ctl<QTabWidget>(&f, QStringLiteral("tabRkFi"))->setCurrentIndex(1);
    Entr(Ctl<QLineEdit>(&f, QStringLiteral("txtXsiz(1)")), QStringLiteral("1260"));
    QTest::mouseClick(Ctl<QPushButton>(&f, QStringLiteral("cmdOkOk")), Qt::LeftButton);
    ASSERT_EQ(box.calls.size(), 2);
    EXPECT_EQ(box.calls[0].sTitle, QStringLiteral("Accept Archive Changes"));
    EXPECT_TRUE(box.calls[0].sPrompt.startsWith(QStringLiteral("If this Daily Archive configuration is downloaded")));
    EXPECT_TRUE(box.calls[1].sPrompt.startsWith(QStringLiteral("If this Hourly Archive configuration is downloaded")));
    // One No cancels the whole store: the daily file, although answered Yes, keeps its old record
    // too, and the window stays open.
    EXPECT_EQ(MetrCnfg[2].Rkiv, now);
    EXPECT_FALSE(PjctChngFlag);
    EXPECT_TRUE(f.isVisible());
    f.close();
}

TEST_F(Rkiv, RemovingATwoWordItemKeepsCarriedPairsOnEvenWords)
{
    // In dict, 1 and 2 stand for the one-word and two-word entry and 0 leaves the word empty; s is
    // the item to remove and nOfst the expected start of the first pair that remains.
    struct Case { const char *what; std::array<int16_t, 3> dict; int16_t s; int16_t nOfst; } cases[] = {
        // one word at 10, pairs at 11 and 13: the pair after the removed one moves up to 12
        {"moves up one word", {1, 2, 2}, 9, 12},
        // pairs at 10 and 12: the next pair would start on 11 and keeps an empty word before it
        {"keeps its even word", {2, 2, 0}, 8, 12},
    };
    for (const Case &c : cases) {
        RkivWork w;
        RkivWorkFrom(w, Full(3, 0), 3);
        // The code minus 1 gives TwoW, and the leading 0 is an offset that RkCfDerive fills in.
        for (int j = 0; j < 3; ++j)
            if (c.dict[j])
                w.Item[8 + j] = {0, c.dict[j] == 1 ? m_nOne : m_nTwo, int16_t(c.dict[j] - 1)};
        RkCfDerive(w);
        RkivWork v = ItemRemoveList(w, c.s);
        RkCfDerive(v);
        int16_t nOfst = -1;
        int nWord = 0;
        for (int k = v.Frst; k < v.End; ++k) {
            if (v.Item[k].Dict == m_nTwo && nOfst < 0)
                nOfst = v.Item[k].Ofst;
            nWord += v.Item[k].TwoW + 1;
        }
        EXPECT_EQ(nOfst, c.nOfst) << c.what;
        EXPECT_EQ(nWord, 20) << c.what;
        // The freed place stays as an empty item at the same index, which is how the total remains
        // 20 words.
        EXPECT_EQ(v.Item[c.s].Dict, 0) << c.what;
    }
}

TEST_F(Rkiv, OkWithoutEditsStoresNothingAndAnUndefinedFileHasNoAddresses)
{
    // Type 0 is an undefined file, so there are no data words whose addresses could be listed.
    MetrCnfg[2].Rkiv[1] = Full(0, 0);
    const std::array<RkivCnfg, 2> old = MetrCnfg[2].Rkiv;
    MsgBoxRec box;
    frmCnfgRkiv f;
    Up(&f);
    Ctl<QTabWidget>(&f, QStringLiteral("tabRkFi"))->setCurrentIndex(1);
    QTest::mouseClick(Ctl<QPushButton>(&f, QStringLiteral("cmdAddr(1)")), Qt::LeftButton);
    EXPECT_EQ(box.Prompts(), QStringList{QStringLiteral("Archive file not defined.")});
    box.calls.clear();
    QTest::mouseClick(Ctl<QPushButton>(&f, QStringLiteral("cmdOkOk")), Qt::LeftButton);
    EXPECT_EQ(box.Prompts(), QStringList());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(MetrCnfg[2].Rkiv, old);
    EXPECT_FALSE(PjctChngFlag);
}
