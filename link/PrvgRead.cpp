#include "PrvgRead.h"

#include "CnfgCdec.h"
#include "LinkState.h"
#include "MbusCtrl.h"
#include "MbusUtil.h"
#include "MdlType.h"
#include "UnitUtil.h"
#include "XferTran.h"

#include <algorithm>

namespace {

constexpr int32_t PrvgInptFrst = 62400;

bool Read(QWidget *frmForm, MbusCtrl *pOcx, int16_t nFctn, int32_t nStrt, int16_t nQnty, const QString &sStat)
{
    MbusTranSet(pOcx, nFctn, nStrt, nQnty);
    return XferRun(frmForm, pOcx, sStat) == 0;
}

float Flot(MbusCtrl *pOcx, int n) { return MbusFlotGet(pOcx, int16_t(n)); }
uint32_t WordU(MbusCtrl *pOcx, int n) { return uint32_t(MbusWordGetU(pOcx, int16_t(n))); }
QString Text(MbusCtrl *pOcx, int n, int nLen) { return MbusStrgGet(pOcx, int16_t(n), int16_t(nLen)).trimmed(); }

} // namespace

bool PrvgInstRead(QWidget *frmForm, MbusCtrl *pOcx)
{
    if (!Read(frmForm, pOcx, 3, 65280, 42, QStringLiteral("Monitoring prover status")))
        return false;
    PrvgInstRec &i = PrvgInst;
    i.MetrNmbr = MbusWordGet(pOcx, 0);
    i.CrvePoin = MbusWordGet(pOcx, 2);
    i.Oprt = Text(pOcx, 4, 32);
    i.Word24 = WordU(pOcx, 24);
    i.Opts = WordU(pOcx, 26);
    i.Cmnd = WordU(pOcx, 28);
    i.Stag = WordU(pOcx, 30);
    i.StagPhas = int16_t(i.Stag & 7);
    i.Redy = (i.Stag >> 8) & 1;
    i.Seal = (i.Stag >> 9) & 1;
    i.RedyRetn = (i.Stag >> 10) & 1;
    i.SealRetn = (i.Stag >> 11) & 1;
    i.SetpErr = MbusWordGet(pOcx, 31);
    i.Word32 = {MbusWordGet(pOcx, 32), MbusWordGet(pOcx, 36), MbusWordGet(pOcx, 37)};
    i.Word41 = WordU(pOcx, 41);
    return true;
}

bool PrvgStatRead(QWidget *frmForm, MbusCtrl *pOcx)
{
    if (!Read(frmForm, pOcx, 4, PrvgInptFrst, 7, QStringLiteral("Fetching prove status")))
        return false;
    PrvgStatRec &s = PrvgData.Stat;
    s.Flag = WordU(pOcx, 0);
    s.RunsAtmp = WordU(pOcx, 2);
    s.RunsDone = MbusWordGet(pOcx, 3);
    s.RunsSlct = MbusWordGet(pOcx, 4);
    s.Word5 = WordU(pOcx, 5);
    s.Word6 = WordU(pOcx, 6);
    return true;
}

bool PrvgMsupRead(QWidget *frmForm, MbusCtrl *pOcx, PrvgMsupRec &rec, int16_t nOfst)
{
    if (!Read(frmForm, pOcx, 4, PrvgInptFrst + nOfst, 60, QStringLiteral("Fetching prove setup and acceptance")))
        return false;
    const uint32_t w0 = WordU(pOcx, 0);
    rec.MetrNmbr = int16_t(w0 & 0xFF);
    rec.StrmNmbr = int16_t(w0 >> 8);
    rec.Opts = WordU(pOcx, 1);
    MetrClasGet(rec.Clss, pOcx, 2);
    UnitCnfgGetPrvg(rec.Unit, SiteImage.MdlTIndx, rec.Clss.Devc, pOcx, 4);
    rec.Tag = Text(pOcx, 12, 16);
    rec.Flot20 = Flot(pOcx, 20);
    rec.Flot22 = Flot(pOcx, 22);
    rec.Text25 = Text(pOcx, 25, 10);
    DvidGet(rec.Dvid, pOcx, 30);
    rec.ClssCopy = {rec.Clss.UnitSyst, rec.Clss.DnsUnit, int16_t(rec.Clss.IntgFlag ? -1 : 0),
                    int16_t(rec.Clss.LiqdPuls ? -1 : 0)};
    return true;
}

bool PrvgAcptRead(QWidget *frmForm, MbusCtrl *pOcx)
{
    PrvgDataRec &d = PrvgData;
    if (!PrvgMsupRead(frmForm, pOcx, d.Msup[0], 10) || !PrvgMsupRead(frmForm, pOcx, d.Msup[1], 70))
        return false;

    if (!Read(frmForm, pOcx, 4, PrvgInptFrst + 130, 46, QStringLiteral("Fetching prove setup and acceptance")))
        return false;
    PrvgAcptRec &a = d.Acpt;
    a.Opts = WordU(pOcx, 0);
    a.CrvePoin = MbusWordGet(pOcx, 1);
    a.Oprt = Text(pOcx, 2, 32);
    a.Prod = Text(pOcx, 18, 10);
    a.RprtNmbr = WordU(pOcx, 23);
    a.Dttm1Text = MbusDttmBlnk(pOcx, 24, &a.Dttm1);
    a.Dttm2Text = MbusDttmBlnk(pOcx, 26, &a.Dttm2);
    a.AcptDttmText = MbusDttmBlnk(pOcx, 28, &a.AcptDttm);
    const bool bSplt = d.Msup[0].Opts & 1;
    for (int k = 0; k < 6; ++k)
        a.Acum[size_t(k)] = MbusAcumGet(pOcx, int16_t(30 + 2 * k), bSplt);
    for (int k = 0; k < 4; ++k)
        a.FctrAppl[size_t(k)] = MbusWordGet(pOcx, int16_t(42 + k));

    if (!Read(frmForm, pOcx, 4, PrvgInptFrst + 176, 80, QStringLiteral("Fetching prover configuration")))
        return false;
    PrvgPcfgRec &c = d.Pcfg;
    PrvrClas clas;
    PrvrClasGet(clas, pOcx, 0);
    c.Type = clas.Type;
    c.MstrMetr = clas.MstrMetr;
    c.UnitSyst = clas.UnitSyst;
    c.DnsUnit = clas.DnsUnit;
    c.Opts = WordU(pOcx, 3);
    c.RunsTotl = MbusWordGet(pOcx, 4);
    c.RunsSlct = MbusWordGet(pOcx, 5);
    c.RunsMaxm = WordU(pOcx, 6);
    c.Pass = MbusWordGet(pOcx, 7);
    c.MinPuls = WordU(pOcx, 8);
    c.MaxTime = WordU(pOcx, 9);
    c.SizeUnit = int16_t(WordU(pOcx, 10) & 0xFF);
    c.SizeText = UnitSymb(MdlTCurr.MdlTIndx, c.SizeUnit, 2, UnitPerdNone);
    float *const aFlot[] = {&c.Flot12, &c.Flot14, &c.IntpRato, &c.TubeCoef, &c.SbarCoef,
                            &c.BaseVlum, &c.InsdDiam, &c.WallThck, &c.ElstModl};
    for (int k = 0; k < 9; ++k)
        *aFlot[k] = Flot(pOcx, 12 + 2 * k);
    for (int k = 0; k < VlmtCount; ++k)
        c.Vlmt[size_t(k)] = Flot(pOcx, 32 + 2 * k);
    return true;
}

bool PrvgRsltRead(QWidget *frmForm, MbusCtrl *pOcx)
{
    if (!Read(frmForm, pOcx, 4, PrvgInptFrst + 256, 10, QStringLiteral("Fetching prove global calculations")))
        return false;
    PrvgGlblRec &g = PrvgData.Glbl;
    g.Long0 = MbusLongGet(pOcx, 0);
    g.Long2 = MbusLongGet(pOcx, 2);
    g.MfChng = Flot(pOcx, 4);
    g.MfChngFrac = Flot(pOcx, 6);
    g.Rptb = Flot(pOcx, 8);

    // The records hold eight runs: a module that counts more has only those read.
    const int nRuns = std::clamp<int>(PrvgData.Stat.RunsDone, 0, PrvgRunMax);
    for (int16_t r = 1; r <= nRuns; ++r)
        if (!PrvgRunRead(frmForm, pOcx, r, QStringLiteral("run %1").arg(r)))
            return false;
    return PrvgRunRead(frmForm, pOcx, 0, QStringLiteral("prove"));
}

bool PrvgRunRead(QWidget *frmForm, MbusCtrl *pOcx, int16_t r, const QString &sName)
{
    if (r < 0 || r > PrvgRunMax)
        return false;
    PrvgRunRec &run = PrvgData.Run[size_t(r)];
    const int32_t nAddr = PrvgInptFrst + 266 + 116 * r;
    if (!Read(frmForm, pOcx, 4, nAddr, 62, QStringLiteral("Fetching calculations for ") + sName))
        return false;
    auto &v = run.Calc;  // value k at v[k - 1]
    run.CalcAlrm = uint32_t(MbusLongGet(pOcx, 0));
    for (int k = 1; k <= 6; ++k)
        v[size_t(k - 1)] = Flot(pOcx, 2 * k);
    for (int k = 9; k <= 27; ++k)
        v[size_t(k - 1)] = Flot(pOcx, 2 * k - 4);
    for (int k = 30; k <= 34; ++k)
        v[size_t(k - 1)] = Flot(pOcx, 2 * k - 8);
    const bool bMstr = (PrvgData.Msup[1].Opts >> 4) & 1;
    v[6] = bMstr ? v[4] : v[5];
    v[7] = bMstr ? v[5] : v[4];
    const bool bLine = (PrvgData.Msup[0].Opts >> 4) & 1;
    v[27] = bLine ? v[25] : v[26];
    v[28] = bLine ? v[26] : v[25];

    if (!Read(frmForm, pOcx, 4, nAddr + 62, 54, QStringLiteral("Fetching readings for ") + sName))
        return false;
    run.Smpl = MbusWordGet(pOcx, 0);
    run.PinpAlrm = WordU(pOcx, 1);
    run.RdngAlrm = uint32_t(MbusLongGet(pOcx, 2));
    for (int k = 0; k < 14; ++k)
        run.Rdng[size_t(k)] = Flot(pOcx, 4 + 2 * k);
    // The block holds eleven pulse values: more passes than ten are not in it.
    const int n = PrvrTypeOnln == 4 ? 1 : std::clamp<int>(PrvgData.Pcfg.Pass, 0, PrvgPassMax);
    for (int k = 0; k <= n; ++k)
        run.Puls[size_t(k)] = Flot(pOcx, 32 + 2 * k);
    return true;
}
