/*
 * Moves molar analyses, linearization curves and archive layouts and headers between the module
 * and the program's records, one transaction per call. A read runs the transfer first and decodes
 * the register image only on success, so a failed read decodes nothing into the record. A write
 * sets address and count, encodes into a local word list, copies that into the image and then
 * runs. The firmware code and the packing flag in SiteImage decide how many registers move, so
 * they must be right beforehand.
 */
#include "link/AnlzXfer.h"

#include "dict/DictMetr.h"
#include "link/CnfgCdec.h"
#include "link/MbusUtil.h"
#include "link/MetrXfer.h"
#include "link/XferTran.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/RkivTabl.h"
#include "platform/MbusCtrl.h"
#include "regmap/RegBlk.h"
#include "regmap/RegMap.h"

#include <bit>
#include <cmath>

namespace {

bool MetrOk(int16_t m) { return m >= 1 && m <= MetrMax; }

// The slot or stream part appears only for models with more than one stream, for example "Reading
// meter 3 slot 2 molar analysis".
QString AnlzText(const QString &sVerb, int16_t m, int16_t k)
{
    QString sSlot;
    if (MdlTCurr.Strs > 1)
        sSlot = (FirmVrsn >= 0x0206 ? QStringLiteral(" slot ") : QStringLiteral(" stream ")) + QString::number(k);
    return sVerb + QStringLiteral(" meter ") + QString::number(m) + sSlot + QStringLiteral(" molar analysis");
}

// Indexes MetrCnfg unchecked, so callers must test m and s first, as CrvgRead and CrvgWrit do.
QString CrvgText(const QString &sVerb, int16_t m, int16_t s)
{
    const bool bKfac = MetrCnfg[m - 1].Strm[s - 1].Opts & 0x100;
    QString sStrm;
    if (MdlTCurr.Strs > 1)
        sStrm = QStringLiteral(" stream ") + QString::number(s);
    return sVerb + QStringLiteral(" meter ") + QString::number(m) + sStrm
        + (bKfac ? QStringLiteral(" K-") : QStringLiteral(" meter ")) + QStringLiteral("factor linearization curve");
}

QString RkivText(const QString &sVerb, int16_t m, int16_t b, const QString &sWhat)
{
    return sVerb + QStringLiteral(" meter ") + QString::number(m) + u' ' + RkivPerdName(b) + u' ' + sWhat;
}

bool RkivFull() { return SiteImage.FirmCode >= 0x0201; }

} // namespace

// Packed, only the components set in the mask take room; otherwise all CmptCount do, whatever the
// mask. High precision doubles the count: five packed components take 5 registers, or 10 in high
// precision.
int16_t AnlzQnty(const AnlzPakd &pak)
{
    const int n = SiteImage.AnlzPckd ? std::popcount(uint32_t(CmptMask(pak.CmptBits))) : CmptCount;
    return int16_t(n * (AnlzHigh(pak) ? 2 : 1));
}

// The mask and precision in pak must be set before the call, as they fix the length of the
// request. A count of 0 answers true without a transaction.
bool AnlzRead(AnlzPakd &pak, int16_t m, int16_t k, QWidget *frmForm, MbusCtrl *pOcx)
{
    if (pak.CmptCnt == 0)
        return true;
    if (XferRead(frmForm, pOcx, AnlzAddr(m, k), AnlzQnty(pak), AnlzText(QStringLiteral("Reading"), m, k)) != 0)
        return false;
    AnlzGet(pak, MbusImag(pOcx), SiteImage.AnlzPckd);
    return true;
}

bool AnlzWrit(const AnlzPakd &pak, int16_t m, int16_t k, QWidget *frmForm, MbusCtrl *pOcx)
{
    if (pak.CmptCnt == 0)
        return true;
    const int16_t nQnty = AnlzQnty(pak);
    XferWritInit(pOcx, AnlzAddr(m, k), nQnty);
    // Registers that AnlzPut does not fill go out as 0.
    std::vector<uint16_t> w(size_t(nQnty), 0);
    AnlzPut(pak, w, SiteImage.AnlzPckd);
    MbusImagSet(pOcx, w);
    return XferRun(frmForm, pOcx, AnlzText(QStringLiteral("Writing"), m, k)) == 0;
}

bool CrvgRead(int16_t m, int16_t s, QWidget *frmForm, MbusCtrl *pOcx)
{
    if (!MetrOk(m) || s < 1 || s > StrmMax)
        return false;
    if (XferRead(frmForm, pOcx, StrmAddr(m, s) + StrmCrvgWord(), 4 * CrvgPoinCount, CrvgText(QStringLiteral("Reading"), m, s)) != 0)
        return false;
    StrmCrvgDcod(MetrCnfg[m - 1].Strm[s - 1], MbusImag(pOcx));
    return true;
}

bool CrvgWrit(int16_t m, int16_t s, QWidget *frmForm, MbusCtrl *pOcx)
{
    if (!MetrOk(m) || s < 1 || s > StrmMax)
        return false;
    const int16_t nQnty = 4 * CrvgPoinCount;
    XferWritInit(pOcx, StrmAddr(m, s) + StrmCrvgWord(), nQnty);
    std::vector<uint16_t> w(static_cast<size_t>(nQnty));
    StrmCrvgEncd(MetrCnfg[m - 1].Strm[s - 1], w);
    MbusImagSet(pOcx, w);
    return XferRun(frmForm, pOcx, CrvgText(QStringLiteral("Writing"), m, s)) == 0;
}

namespace {

// The archive layout's rule rows (RegMap.h): the record type, and the items, whose words hold a
// flag word of the item's dictionary entry and the item's offset in the meter block, swapped
// where the flag says so. An item the dictionary does not have for the meter is left 0.
struct RkivRule {
    // Needed for encoding only, where the dictionary lookup depends on the meter's class and
    // slots; decoding leaves it null.
    const MetrCnfgRec *pMetr = nullptr;
    void operator()(const RegFld<RkivCnfg> &f, RkivCnfg &r, RegWordsC w, int i) const
    {
        // The record type has to be decoded before the items, since the header and data sizes that
        // bound the item loop are taken from it.
        if (f.eRule == RegRule::RkivType) {
            r.RcrdType = int16_t(RegWordGet(w, i) & 255);
            return;
        }
        const int h = RkTpHedrSize(r.RcrdType);
        const int d = RkTpDataSize(r.RcrdType);
        for (int j = h; j < h + d && j < RkivWordCount; ++j) {
            // i less f.nWord removes the field's own offset; item j then holds the pair at 2 * j,
            // so j = 3 uses words 6 and 7.
            const int n = i - f.nWord + 2 * j;
            const int32_t nFlag = RegWordGetU(w, n);
            // A zero flag word marks an empty slot, kept as -1. The swap flips bit 0, turning 100
            // into 101 and 101 into 100, so the same operation undoes it when encoding.
            r.Word[size_t(j)] = nFlag == 0 ? int16_t(-1) : int16_t(RegWordGet(w, n + 1) ^ ((nFlag & DictFlagASwap) ? 1 : 0));
        }
    }
    void operator()(const RegFld<RkivCnfg> &f, const RkivCnfg &r, RegWords w, int i) const
    {
        if (f.eRule == RegRule::RkivType) {
            RegWordPut(w, i, r.RcrdType);
            return;
        }
        const int h = RkTpHedrSize(r.RcrdType);
        const int d = RkTpDataSize(r.RcrdType);
        for (int j = h; j < h + d && j < RkivWordCount; ++j) {
            const int16_t nOfst = r.Word[size_t(j)];
            // The pair stays 0, which decoding turns back into -1.
            if (nOfst < 0)
                continue;
            const int16_t e = DictFind(nOfst, true, pMetr->Clss.AplcMask, pMetr->SlotPrcs);
            if (e == 0)
                continue;
            const int32_t nFlag = DictList[size_t(e)].FlagA & 0xFFFF;
            const int n = i - f.nWord + 2 * j;
            RegWordPut(w, n, nFlag);
            RegWordPut(w, n + 1, int16_t(nOfst ^ ((nFlag & DictFlagASwap) ? 1 : 0)));
        }
    }
};

// Before 2.01 a file's block is its options word alone.
int16_t RkivFrom() { return RkivFull() ? 0 : RegWordOf(RkivFlds(), &RkivCnfg::Opts); }
int16_t RkivQnty() { return RkivFull() ? RkivBlokInfo.nSize : 1; }
// File b's block lies b strides into the area. The start offset added here must also go to the
// codec as nFrom, or the fields would be matched to the wrong words.
int32_t RkivAddr(int16_t m, int16_t b) { return MetrAddr(m) + RkivBlokInfo.nOfst + RkivBlokStrd * b + RkivFrom(); }

} // namespace

bool RkivCnfgRead(int16_t m, int16_t b, RkivCnfg &rkiv, QWidget *frmForm, MbusCtrl *pOcx)
{
    const QString sStat = RkivText(QStringLiteral("Reading"), m, b, QStringLiteral("archive config"));
    if (XferRead(frmForm, pOcx, RkivAddr(m, b), RkivQnty(), sStat) != 0)
        return false;
    RegDcod(RkivFlds(), rkiv, MbusImag(pOcx), RegCtx{.nFrom = RkivFrom()}, RkivRule{});
    return true;
}

bool RkivCnfgWrit(int16_t m, int16_t b, const RkivCnfg &rkiv, QWidget *frmForm, MbusCtrl *pOcx)
{
    // The rule is given a pointer into MetrCnfg, so m must be in range before it is formed.
    if (!MetrOk(m))
        return false;
    const QString sStat = RkivText(QStringLiteral("Writing"), m, b, QStringLiteral("archive config"));
    XferWritInit(pOcx, RkivAddr(m, b), RkivQnty());
    // The zero fill matters: the rule skips empty and unknown items and relies on their words
    // being 0 already.
    std::vector<uint16_t> w(size_t(RkivQnty()), 0);
    RegEncd(RkivFlds(), rkiv, w, RegCtx{.nFrom = RkivFrom()}, RkivRule{&MetrCnfg[m - 1]});
    MbusImagSet(pOcx, w);
    return XferRun(frmForm, pOcx, sStat) == 0;
}

// stat.HedrOfst must be filled in before the call, as it locates the header in the meter block.
// Before 2.01 this answers true with stat unchanged, so true does not prove that a header was
// read.
bool RkivHedrRead(int16_t m, int16_t b, RkivFileStat &stat, QWidget *frmForm, MbusCtrl *pOcx)
{
    if (!RkivFull())
        return true;
    if (XferRead(frmForm, pOcx, MetrAddr(m) + stat.HedrOfst, RkivHedrSize,
                 RkivText(QStringLiteral("Reading"), m, b, QStringLiteral("archive header"))) != 0)
        return false;
    RegDcod(RkivHedrFlds(), stat, MbusImag(pOcx), RegCtx{}, [](auto &&...) {});
    return true;
}
