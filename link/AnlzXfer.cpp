#include "AnlzXfer.h"

#include "CnfgCdec.h"
#include "DictMetr.h"
#include "LinkState.h"
#include "MbusCtrl.h"
#include "MbusUtil.h"
#include "MdlType.h"
#include "MetrXfer.h"
#include "RegBlk.h"
#include "RkivTabl.h"
#include "XferTran.h"

#include <bit>
#include <cmath>

namespace {

constexpr int16_t RkivQnty = 80;

bool MetrOk(int16_t m) { return m >= 1 && m <= MetrMax; }

bool AnlzHigh(const AnlzPakd &pak) { return pak.Prcs & 0x2; }

QString AnlzText(const QString &sVerb, int16_t m, int16_t k)
{
    QString sSlot;
    if (MdlTCurr.Strs > 1)
        sSlot = (FirmVrsn >= 0x0206 ? QStringLiteral(" slot ") : QStringLiteral(" stream ")) + QString::number(k);
    return sVerb + QStringLiteral(" meter ") + QString::number(m) + sSlot + QStringLiteral(" molar analysis");
}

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

int16_t AnlzQnty(const AnlzPakd &pak)
{
    const int n = SiteImage.AnlzPckd ? std::popcount(uint32_t(CmptMask(pak.CmptBits))) : CmptCount;
    return int16_t(n * (AnlzHigh(pak) ? 2 : 1));
}

bool AnlzRead(AnlzPakd &pak, int16_t m, int16_t k, QWidget *frmForm, MbusCtrl *pOcx)
{
    if (pak.CmptCnt == 0)
        return true;
    if (XferRead(frmForm, pOcx, AnlzAddr(m, k), AnlzQnty(pak), AnlzText(QStringLiteral("Reading"), m, k)) != 0)
        return false;
    const bool bHigh = AnlzHigh(pak);
    int16_t w = 0;
    for (int i = 0; i < CmptCount; ++i) {
        if (pak.CmptBits & (int32_t(1) << i)) {
            if (bHigh) {
                pak.FracFlot[i] = MbusFlotGet(pOcx, w);
                pak.FracInt[i] = int32_t(std::nearbyint(double(pak.FracFlot[i]) * 10000.0));
                w += 2;
            } else {
                pak.FracInt[i] = MbusWordGetU(pOcx, w);
                pak.FracFlot[i] = float(double(pak.FracInt[i]) / 10000.0);
                w += 1;
            }
        } else {
            pak.FracInt[i] = 0;
            pak.FracFlot[i] = 0.0f;
            if (!SiteImage.AnlzPckd)
                w += bHigh ? 2 : 1;
        }
    }
    return true;
}

bool AnlzWrit(const AnlzPakd &pak, int16_t m, int16_t k, QWidget *frmForm, MbusCtrl *pOcx)
{
    if (pak.CmptCnt == 0)
        return true;
    XferWritInit(pOcx, AnlzAddr(m, k), AnlzQnty(pak));
    const bool bHigh = AnlzHigh(pak);
    int16_t w = 0;
    for (int i = 0; i < CmptCount; ++i) {
        const bool bSlct = pak.CmptBits & (int32_t(1) << i);
        if (!bSlct && SiteImage.AnlzPckd)
            continue;
        if (bHigh) {
            MbusFlotPut(pOcx, w, bSlct ? pak.FracFlot[i] : 0.0f);
            w += 2;
        } else {
            MbusWordPutU(pOcx, w, bSlct ? pak.FracInt[i] : 0);
            w += 1;
        }
    }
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

bool RkivCnfgRead(int16_t m, int16_t b, RkivCnfg &rkiv, QWidget *frmForm, MbusCtrl *pOcx)
{
    const QString sStat = RkivText(QStringLiteral("Reading"), m, b, QStringLiteral("archive config"));
    if (!RkivFull()) {
        if (XferRead(frmForm, pOcx, MetrAddr(m) + 341 + 80 * b, 1, sStat) != 0)
            return false;
        rkiv.Opts = MbusWordGetU(pOcx, 0);
        return true;
    }
    if (XferRead(frmForm, pOcx, MetrAddr(m) + 340 + 80 * b, RkivQnty, sStat) != 0)
        return false;
    rkiv.RcrdType = int16_t(MbusWordGet(pOcx, 0) & 255);
    rkiv.Opts = MbusWordGetU(pOcx, 1);
    rkiv.Word[0] = MbusWordGet(pOcx, 2);
    rkiv.Word[1] = MbusWordGet(pOcx, 3);
    const int h = RkTpHedrSize(rkiv.RcrdType);
    const int d = RkTpDataSize(rkiv.RcrdType);
    for (int i = h; i < h + d && i < RkivWordCount; ++i) {
        const int32_t nFlag = MbusWordGetU(pOcx, int16_t(2 * i));
        if (nFlag == 0)
            rkiv.Word[i] = -1;
        else
            rkiv.Word[i] = int16_t(MbusWordGet(pOcx, int16_t(2 * i + 1)) ^ ((nFlag & DictFlagASwap) ? 1 : 0));
    }
    return true;
}

bool RkivCnfgWrit(int16_t m, int16_t b, const RkivCnfg &rkiv, QWidget *frmForm, MbusCtrl *pOcx)
{
    if (!MetrOk(m))
        return false;
    const QString sStat = RkivText(QStringLiteral("Writing"), m, b, QStringLiteral("archive config"));
    if (!RkivFull()) {
        XferWritInit(pOcx, MetrAddr(m) + 341 + 80 * b, 1);
        MbusWordPutU(pOcx, 0, rkiv.Opts);
        return XferRun(frmForm, pOcx, sStat) == 0;
    }
    XferWritInit(pOcx, MetrAddr(m) + 340 + 80 * b, RkivQnty);
    MbusWordPut(pOcx, 0, rkiv.RcrdType);
    MbusWordPutU(pOcx, 1, rkiv.Opts);
    MbusWordPut(pOcx, 2, rkiv.Word[0]);
    MbusWordPut(pOcx, 3, rkiv.Word[1]);
    const MetrCnfgRec &metr = MetrCnfg[m - 1];
    const int h = RkTpHedrSize(rkiv.RcrdType);
    const int d = RkTpDataSize(rkiv.RcrdType);
    for (int i = h; i < h + d && i < RkivWordCount; ++i) {
        const int16_t nOfst = rkiv.Word[i];
        if (nOfst < 0)
            continue;
        const int16_t e = DictFind(nOfst, true, metr.Clss.AplcMask, metr.SlotPrcs);
        if (e == 0)
            continue;
        const int32_t nFlag = DictList[size_t(e)].FlagA & 0xFFFF;
        MbusWordPutU(pOcx, int16_t(2 * i), nFlag);
        MbusWordPut(pOcx, int16_t(2 * i + 1), int16_t(nOfst ^ ((nFlag & DictFlagASwap) ? 1 : 0)));
    }
    return XferRun(frmForm, pOcx, sStat) == 0;
}

bool RkivHedrRead(int16_t m, int16_t b, RkivFileStat &stat, QWidget *frmForm, MbusCtrl *pOcx)
{
    if (!RkivFull())
        return true;
    if (XferRead(frmForm, pOcx, MetrAddr(m) + stat.HedrOfst, 10,
                 RkivText(QStringLiteral("Reading"), m, b, QStringLiteral("archive header"))) != 0)
        return false;
    for (int i = 0; i < 6; ++i)
        stat.HedrWord[i] = MbusWordGet(pOcx, int16_t(i));
    return true;
}
