#include "MetrSync.h"

#include "LinkState.h"
#include "MbusCtrl.h"
#include "MbusUtil.h"
#include "MdlType.h"
#include "RegBlk.h"
#include "XferTran.h"

namespace {

bool Read(QWidget *frmForm, MbusCtrl *pOcx, int32_t nStrt, int16_t nQnty, const QString &sStat)
{
    return XferRead(frmForm, pOcx, nStrt, nQnty, sStat) == 0;
}

float Flot(MbusCtrl *pOcx, int n) { return MbusFlotGet(pOcx, int16_t(n)); }
uint32_t LongU(MbusCtrl *pOcx, int n) { return uint32_t(MbusLongGet(pOcx, int16_t(n))); }

int16_t StrmCount()
{
    return MdlTCurr.Strs < 1 ? int16_t(1) : MdlTCurr.Strs > 4 ? int16_t(4) : MdlTCurr.Strs;
}

} // namespace

bool MetrSync(int16_t m, QWidget *frmForm, MbusCtrl *pOcx)
{
    if (m < 1 || m > MetrMax)
        return false;
    const bool bMult = MdlTCurr.Mult;
    const int32_t nAddr = MetrAddr(m);
    const QString sStat = QStringLiteral("Synchronizing with meter %1 on-line state").arg(m);
    if (!Read(frmForm, pOcx, bMult ? nAddr : nAddr + 8, bMult ? 28 : 20, sStat))
        return false;
    MetrOnlnRec &onln = MetrOnln[m - 1];
    // Word offsets of registers 9 and 27 in what was read.
    const int nBase = bMult ? 0 : -8;
    if (bMult) {
        const int16_t v = MbusWordGet(pOcx, 1);
        onln.ActvStrm = int16_t((v & 0xFF) + 1);
        onln.StrmBits = int16_t(uint16_t(v) >> 8);
    }
    onln.CalbWord = uint32_t(MbusWordGetU(pOcx, int16_t(9 + nBase)));
    onln.CtrlOpts = MbusWordGetU(pOcx, int16_t(27 + nBase));
    return true;
}

bool MetrMonrRead(int16_t m, QWidget *frmForm, MbusCtrl *pOcx)
{
    if (!MetrSync(m, frmForm, pOcx))
        return false;
    OnlnDataRec &d = OnlnData[m - 1];
    const int32_t nAddr = MetrAddr(m);
    const QString sMetr = QStringLiteral("Reading meter %1 ").arg(m);

    if (!Read(frmForm, pOcx, nAddr + 846, 44, sMetr + QStringLiteral("accumulators")))
        return false;
    d.PrevPuls = LongU(pOcx, 0);
    d.MstrPuls = LongU(pOcx, 2);
    for (int k = 0; k < AcumPairCount; ++k)
        AcumPairGet(m, d.Acum[k], pOcx, int16_t(4 + 4 * k));

    if (MdlTCurr.Mult) {
        const int16_t nBits = MetrOnln[m - 1].StrmBits;
        for (int16_t s = 1; s <= StrmCount(); ++s) {
            if (!((nBits >> (s - 1)) & 1) && s != AcmaStrm)
                continue;
            if (!Read(frmForm, pOcx, StrmAcumAddr(m, s) + 10, 40,
                      sMetr + QStringLiteral("stream %1 accumulators").arg(s)))
                return false;
            OnlnStrm &strm = d.Strm[s - 1];
            for (int k = 0; k < AcumPairCount; ++k)
                AcumPairGetStrm(m, s, strm.Acum[k], pOcx, int16_t(4 * k));
            strm.Vald = -1;
        }
    }

    if (!Read(frmForm, pOcx, nAddr + 1500, 110, sMetr + QStringLiteral("calculations group 1")))
        return false;
    for (int k = 0; k < 5; ++k) {
        d.PinpRaw[k] = MbusLongGet(pOcx, int16_t(2 * k));
        d.PinpScal[k] = Flot(pOcx, 20 + 2 * k);
    }
    d.Calc1W40 = MbusWordGet(pOcx, 40);
    for (int k = 0; k < 4; ++k)
        d.Calc1W41[k] = uint32_t(MbusWordGetU(pOcx, int16_t(41 + k)));
    d.Calc1W70 = {Flot(pOcx, 70), Flot(pOcx, 72)};
    d.TempBase = Flot(pOcx, 94);
    d.PresBase = Flot(pOcx, 96);
    d.AlrmWord = uint32_t(MbusWordGetU(pOcx, 101));
    for (int k = 0; k < 8; ++k)
        d.ErrCode[k] = MbusWordGet(pOcx, int16_t(102 + k));

    if (!Read(frmForm, pOcx, nAddr + 1618, 82, sMetr + QStringLiteral("calculations group 2")))
        return false;
    d.InptScan = uint32_t(MbusWordGetU(pOcx, 0));
    d.CalcScan = uint32_t(MbusWordGetU(pOcx, 1));
    d.MolrMass = Flot(pOcx, 2);
    d.IdelRd = Flot(pOcx, 4);
    d.RefZ = Flot(pOcx, 6);
    d.RefDens = Flot(pOcx, 10);
    d.RelDens = Flot(pOcx, 12);
    d.FlowZ = Flot(pOcx, 14);
    d.Fpv = Flot(pOcx, 22);
    d.Calc2W44 = Flot(pOcx, 44);
    d.PresExtn = Flot(pOcx, 46);
    d.Calc2W48 = Flot(pOcx, 48);
    d.Calc2W50 = {Flot(pOcx, 50), Flot(pOcx, 52)};
    d.FlowDens = Flot(pOcx, 56);
    d.Calc2W60 = Flot(pOcx, 60);
    d.Ev = Flot(pOcx, 62);
    d.Yfac = Flot(pOcx, 64);
    d.Cd = Flot(pOcx, 66);
    d.CmpsFctr = Flot(pOcx, 68);
    d.TempFctr = Flot(pOcx, 76);
    d.PresFctr = Flot(pOcx, 78);
    d.LinrDens = Flot(pOcx, 80);

    if (!Read(frmForm, pOcx, nAddr + 1722, 36, sMetr + QStringLiteral("calculations group 3")))
        return false;
    d.ThrmCoef = Flot(pOcx, 0);
    d.Ctpl = Flot(pOcx, 2);
    d.Calc3W4 = Flot(pOcx, 4);
    d.Dens15 = Flot(pOcx, 16);
    d.DensCorr = Flot(pOcx, 20);
    d.VaprPres = Flot(pOcx, 22);
    d.CplA = Flot(pOcx, 24);
    d.CplB = Flot(pOcx, 26);
    d.CplF = Flot(pOcx, 28);
    d.Ctl = Flot(pOcx, 30);
    d.Cpl = Flot(pOcx, 32);
    d.Csw = Flot(pOcx, 34);

    if (!Read(frmForm, pOcx, nAddr + 1840, 60, sMetr + QStringLiteral("increments and flow rates")))
        return false;
    d.StrtPuls = LongU(pOcx, 0);
    d.CurrPuls = LongU(pOcx, 2);
    d.PulsFreq = Flot(pOcx, 6);
    d.Kfac = Flot(pOcx, 8);
    d.MetrFctr = Flot(pOcx, 10);
    for (int k = 0; k < 6; ++k) {
        d.Incr[k] = Flot(pOcx, 36 + 2 * k);
        d.Rate[k] = Flot(pOcx, 48 + 2 * k);
    }

    // No client window: the calling window's status line keeps the outcome of the rates.
    if (XferRead(nullptr, pOcx, 16, 2, QString()) != 0)
        return false;
    d.WallText = MbusDttmText(pOcx, 0);

    d.Vald = -1;
    return true;
}

