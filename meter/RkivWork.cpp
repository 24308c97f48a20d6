/*
 * Turns the words of a record configuration into an editable list of items and back. Configurable
 * items run from Frst up to, but not including, End; each begins at the word where the one before
 * it stops, and Dict 0 marks an empty one. Insert and remove return a new list and leave the given
 * one alone, while move and type change work in place and finish with RkCfDerive, which recomputes
 * offsets and fits the list to the record.
 */
#include "meter/RkivWork.h"

#include "dict/DictMetr.h"
#include "model/RkivTabl.h"

#include <algorithm>

namespace {
int16_t Wdth(const RkivItem &it) { return int16_t(it.TwoW + 1); }

bool IsTwoW(int16_t d) { return d > 0 && d <= DictCnt && (DictList[size_t(d)].FlagA & DictFlagATwoReg); }

// Walks the configurable items into a new list the way insert and remove do: two-word items
// carried over start on even words.
struct ListBild {
    RkivWork out;
    int16_t k, wd, hw;
    explicit ListBild(const RkivWork &w) : out(w)
    {
        for (int i = w.Frst; i <= RkivItemMax; ++i)
            out.Item[i] = RkivItem();
        k = w.Frst;
        wd = hw = RkTpHedrSize(w.RcrdType);
    }
    void Put(RkivItem it, bool bAlign)
    {
        // Items past RkivItemMax are dropped, but the record's size in words is not checked here.
        if (k > RkivItemMax)
            return;
        // A carried two-word item due at word 5 gets an empty item at 5 and starts at 6.
        if (bAlign && it.TwoW && (wd & 1)) {
            out.Item[k++] = {wd, 0, 0};
            ++wd;
            if (k > RkivItemMax)
                return;
        }
        it.Ofst = wd;
        out.Item[k++] = it;
        wd = int16_t(wd + Wdth(it));
        // hw is the word after the last item that is not empty, so trailing empties do not count
        // towards the space needed.
        if (it.Dict != 0)
            hw = wd;
    }
    RkivWork Done()
    {
        out.End = k;
        return out;
    }
};
} // namespace

void RkivWorkFrom(RkivWork &w, const RkivCnfg &c, int16_t m)
{
    w = RkivWork();
    const MetrCnfgRec &mc = MetrCnfg[std::clamp<int>(m, 1, MetrMax) - 1];
    w.RcrdType = c.RcrdType;
    w.Opts = c.Opts;
    w.AcmK = c.Word[0];
    w.Xsiz = c.Word[1];
    w.Frst = int16_t(RkTpFixdItms(c.RcrdType) + 1);
    const int16_t H = RkTpHedrSize(c.RcrdType), D = RkTpDataSize(c.RcrdType);
    int16_t k = w.Frst, wd = H;
    while (wd < H + D && wd < RkivWordCount && k <= RkivItemMax) {
        const int16_t reg = c.Word[wd];
        RkivItem it{wd, 0, 0};
        if (reg >= 0) {
            // The width comes from a search with mask 0 and the number from one with the meter's
            // own mask. A two-word point that only the first search finds therefore still takes up
            // both words.
            it.TwoW = IsTwoW(DictFind(reg, true, 0, mc.SlotPrcs)) ? 1 : 0;
            it.Dict = DictFind(reg, true, mc.Clss.AplcMask, mc.SlotPrcs);
            // A point that would run past the record is not kept.
            if (wd + Wdth(it) > H + D)
                it = {wd, 0, 0};
        }
        w.Item[k++] = it;
        wd = int16_t(wd + Wdth(it));
    }
    w.End = k;
}

RkivCnfg RkivWorkCnfg(const RkivWork &w)
{
    RkivCnfg c;
    c.RcrdType = w.RcrdType;
    c.Opts = w.Opts;
    // Words without a point stay -1, as does the second word of a two-word point. Words 0 and 1
    // belong to AcmK and Xsiz, hence the lower bound of 2 on offsets below.
    c.Word.fill(-1);
    c.Word[0] = w.AcmK;
    c.Word[1] = w.Xsiz;
    for (int k = w.Frst; k < w.End && k <= RkivItemMax; ++k) {
        const RkivItem &it = w.Item[k];
        if (it.Dict > 0 && it.Dict <= DictCnt && it.Ofst >= 2 && it.Ofst < RkivWordCount)
            c.Word[it.Ofst] = int16_t(DictList[size_t(it.Dict)].Reg);
    }
    return c;
}

int RkivChngClss(const RkivCnfg &cand, const RkivCnfg &stor)
{
    // Differences in type or in words from 1 on are tested first, so 2 wins when the options or
    // word 0 differ as well.
    if (cand.RcrdType != stor.RcrdType || cand.Word[1] != stor.Word[1])
        return 2;
    for (int i = 2; i < RkivWordCount; ++i)
        if (cand.Word[i] != stor.Word[i])
            return 2;
    return cand.Opts != stor.Opts || cand.Word[0] != stor.Word[0] ? 1 : 0;
}

void RkCfDerive(RkivWork &w)
{
    const int16_t H = RkTpHedrSize(w.RcrdType), D = RkTpDataSize(w.RcrdType);
    w.Frst = int16_t(RkTpFixdItms(w.RcrdType) + 1);
    for (int k = 1; k < w.Frst; ++k)
        w.Item[k] = RkivItem();
    int16_t k = w.Frst, wd = H;
    while (wd < H + D && k <= RkivItemMax) {
        RkivItem &it = w.Item[k];
        if (k >= w.End)
            it = RkivItem();
        // An item is inside the record only when all its words are.
        if (wd + Wdth(it) > H + D)
            it = RkivItem();
        it.Ofst = wd;
        wd = int16_t(wd + Wdth(it));
        ++k;
    }
    w.End = k;
    for (int i = k; i <= RkivItemMax; ++i)
        w.Item[i] = RkivItem();
}

void RkTpChng(RkivWork &w, int16_t nType, int16_t &nSel)
{
    if (nType == w.RcrdType)
        return;
    const int16_t fOld = w.Frst, fNew = int16_t(RkTpFixdItms(nType) + 1);
    // The items are read from a copy because their old and new positions can overlap.
    const RkivWork old = w;
    for (int i = 1; i <= RkivItemMax; ++i)
        w.Item[i] = RkivItem();
    int16_t k = fNew;
    for (int i = fOld; i < old.End && k <= RkivItemMax; ++i)
        w.Item[k++] = old.Item[i];
    w.End = k;
    w.Frst = fNew;
    w.RcrdType = nType;
    // The selection moves with its item: with Frst going from 3 to 5, a selection of 4 becomes 6.
    // It is dropped below if fitting the record cut it off.
    if (nSel >= 0)
        nSel = int16_t(nSel + fNew - fOld);
    RkCfDerive(w);
    if (nSel >= w.End)
        nSel = -1;
}

RkivWork ItemInsertList(const RkivWork &w, int16_t s, int16_t d, int16_t &nHigh)
{
    const RkivItem itNew{0, d, int16_t(IsTwoW(d) ? 1 : 0)};
    ListBild b(w);
    for (int16_t i = w.Frst; i < w.End;) {
        if (i == s) {
            // A point placed on empty space uses it up, so what follows need not shift: a two-word
            // point replaces two empty items in a row. If just one is empty, nothing is skipped
            // and the later items move back.
            int16_t nSkip = 0;
            if (d != 0 && w.Item[i].Dict == 0 && (itNew.TwoW == 0 || (i + 1 < w.End && w.Item[i + 1].Dict == 0)))
                nSkip = Wdth(itNew);
            b.Put(itNew, false);
            s = -1;
            i = int16_t(i + nSkip);
            continue;
        }
        b.Put(w.Item[i], true);
        ++i;
    }
    if (s >= w.End)
        b.Put(itNew, false);
    nHigh = b.hw;
    return b.Done();
}

RkivWork ItemRemoveList(const RkivWork &w, int16_t s)
{
    // The removed item leaves one empty item in its place. If a two-word item at word 4 goes, a
    // two-word item after it gets a filler at 5 and so stays at 6.
    ListBild b(w);
    for (int16_t i = w.Frst; i < w.End; ++i)
        b.Put(i == s ? RkivItem() : w.Item[i], i != s);
    return b.Done();
}

int16_t ItemMove(RkivWork &w, int16_t s, bool bUp)
{
    const int16_t F = w.Frst, L = int16_t(w.End - 1);
    if (s < F || s > L || (bUp ? s == F : s == L))
        return s;
    auto rotate = [&w](int16_t from, int16_t to) {
        const RkivItem it = w.Item[from];
        if (from < to)
            for (int16_t i = from; i < to; ++i)
                w.Item[i] = w.Item[i + 1];
        else
            for (int16_t i = from; i > to; --i)
                w.Item[i] = w.Item[i - 1];
        w.Item[to] = it;
    };
    // When widths differ, the two-word item passes two items so that even starts survive. Moving a
    // up in T, a, b gives a, b, T: with T at words 4 and 5 and the others one word each, T lands
    // on 6. The returned index follows the item the caller moved, even where T is the one rotated.
    const int16_t n = bUp ? int16_t(s - 1) : int16_t(s + 1);
    const int16_t ws = Wdth(w.Item[s]), wn = Wdth(w.Item[n]);
    int16_t from = s, to = n, sel = n;
    if (ws == 1 && wn == 2) {
        from = n;
        to = bUp ? int16_t(s + 1) : int16_t(s - 1);
    } else if (ws == 2 && wn == 1) {
        to = bUp ? int16_t(s - 2) : int16_t(s + 2);
        sel = to;
    }
    // A rotation that would reach past the configurable items swaps with the neighbour instead.
    if (from < F || from > L || to < F || to > L) {
        from = s;
        to = sel = n;
    }
    rotate(from, to);
    RkCfDerive(w);
    return sel;
}

bool RkivHasDict(const RkivWork &w, int16_t d)
{
    // Searching for 0 finds an empty item; the fixed items before Frst are not looked at.
    for (int k = w.Frst; k < w.End; ++k)
        if (w.Item[k].Dict == d)
            return true;
    return false;
}
