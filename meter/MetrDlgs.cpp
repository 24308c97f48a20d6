/*
 * Connects the meter window's buttons with the dialogs behind them. Scaling rows and PLC images
 * travel through the shared globals IsclItem and PlcgParm, which are filled before the dialog
 * opens; accepted PLC addresses are copied back after it. The option words travel in a local
 * BmapDefn instead, built from the meter's classification, the module type and the firmware, and
 * compared with the stored word afterwards. Meter and stream numbers count from 1 but the arrays
 * from 0, so range checks must precede indexing.
 */
#include "meter/MetrDlgs.h"
#include "model/DomnText.h"
#include "project/PjctOper.h"

#include "editors/frmBmap.h"
#include "forms/FormName.h"
#include "forms/FormUtil.h"
#include "meter/frmAnalysis.h"
#include "meter/frmCnfgAnlz.h"
#include "meter/frmCnfgMetr.h"
#include "meter/frmCnfgRkiv.h"
#include "meter/frmCrvg.h"
#include "meter/frmDmtr.h"
#include "meter/frmRkivAddr.h"
#include "model/ApplGlob.h"
#include "model/IsclTabl.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/PjctData.h"
#include "model/PlcgTabl.h"
#include "model/UnitUtil.h"
#include "platform/MsgBox.h"


namespace {
bool MetrOk(int16_t m) { return m >= 1 && m <= MetrMax; }

IsclItemRec IsclRow(int16_t nIndx, const QString &sLabl, const QString &sUnit, float lo, float hi, float sLo,
                    float sHi, bool bNoFlot = false)
{
    IsclItemRec r;
    r.Indx = nIndx;
    r.Labl = sLabl;
    r.Unit = sUnit;
    r.EntrLo = lo;
    r.EntrHi = hi;
    r.SclILo = sLo;
    r.SclIHi = sHi;
    r.NoFlot = bNoFlot;
    return r;
}
} // namespace

void MetrIsclRows(int16_t m)
{
    // The list is emptied before the check, so an invalid meter leaves no rows of an earlier one
    // behind.
    IsclItem.clear();
    if (!MetrOk(m))
        return;
    const MetrCnfgRec &mc = MetrCnfg[m - 1];
    const MetrClss &c = mc.Clss;
    const MsysInfoRec &u = MsysInfo[c.UnitSyst == 1 ? 1 : 0];
    IsclItem << IsclRow(0, QStringLiteral("Temperature"), u.TempUnit, u.TempFlotMin, u.TempFlotMax, u.TempIntgMin,
                        u.TempIntgMax);
    IsclItem << IsclRow(1, QStringLiteral("Pressure"), u.PrsUnit + QLatin1Char('g'), 0, u.PresFlotMax, 0,
                        u.PresIntgMax);
    // Row 2 follows the primary input: differential pressure or a flow rate when Devc is not 1,
    // pulse frequency when it is. With Devc 1 and firmware below 0x205 there is no row 2, so a
    // list may run 0, 1, 3, 4 and a row's position is not its Indx.
    if (c.Devc != 1 && c.PrmInpt == 0) {
        IsclItem << IsclRow(2, QStringLiteral("Differential pressure"), u.DfPrUnit, 0, u.DfPrMax, 0, u.DfPrIntgMax);
    } else if (c.Devc != 1) {
        const QString sUnit = UnitSymb(MdlTCurr.MdlTIndx, mc.Unit.UnitCode[0], mc.Unit.PrmQnty, mc.Unit.PrmPerd);
        IsclItem << IsclRow(2, QStringLiteral("Flow rate"), sUnit, 0, 1.0e12f, 0, 32767);
    } else if (FirmVrsn >= 0x205) {
        IsclItem << IsclRow(2, QStringLiteral("Pulse frequency"), QStringLiteral("Hz"), 0, 1000000, 0, 32767);
    }
    if (c.PrdGrup != 0) {
        // A density unit outside 0..2 falls back to entry 0 instead of indexing past the table.
        const DnsUInfoRec &d = DnsUInfo[c.DnsUnit >= 0 && c.DnsUnit < 3 ? c.DnsUnit : 0];
        IsclItem << IsclRow(3, QStringLiteral("Density"), d.Unit, d.Min, d.Max, 0, 0);
        IsclItem << IsclRow(4, QStringLiteral("Water content"), u.WtrCUnit, 0, 100, 0, 0, true);
    }
}

void MetrPlcgFill(int16_t m, const QString &sRtrn)
{
    PlcgParm = PlcgParmRec();
    PlcgParm.RtrnCptn = sRtrn;
    PlcgParm.WndwCptn = QStringLiteral("Meter ") + QString::number(m) + QStringLiteral(" PLC images");
    PlcgParm.BlokCnt = MetrPlcBlokCount;
    for (int16_t j = 0; j < MetrPlcBlokCount; ++j)
        PlcgParm.Blok[j] = {PlcAMetrName(j), MetrOk(m) ? MetrCnfg[m - 1].PlcAddr[j] : 0, PlcAMetrSize(j)};
}

void MetrPlcgCopy(int16_t m)
{
    if (!PlcgParm.OkRslt || !MetrOk(m))
        return;
    for (int j = 0; j < MetrPlcBlokCount; ++j) {
        int32_t &a = MetrCnfg[m - 1].PlcAddr[j];
        if (a != PlcgParm.Blok[j].Addr) {
            a = PlcgParm.Blok[j].Addr;
            PjctChng();
        }
    }
}

void MdlgFormReg()
{
    FormMakerSet(FormName::frmCrvg, [] { return new frmCrvg; });
    FormMakerSet(FormName::frmAnalysis, [] { return new frmAnalysis; });
    FormMakerSet(FormName::frmDmtr, [] { return new frmDmtr; });
    FormMakerSet(FormName::frmCnfgAnlz, [] { return new frmCnfgAnlz; });
    FormMakerSet(FormName::frmCnfgRkiv, [] { return new frmCnfgRkiv; });
    FormMakerSet(FormName::frmRkivAddr, [] { return new frmRkivAddr; });
}

void frmCnfgMetr::IsclClck()
{
    MetrIsclRows(CurrMetr);
    IsclOwnr = false;
    DlgShow(FormName::frmIscl);
}

void frmCnfgMetr::PlcGClck()
{
    // The number is held across the dialog so that the addresses return to the meter they came
    // from, even if CurrMetr changes meanwhile.
    const int16_t m = CurrMetr;
    MetrPlcgFill(m, windowTitle());
    DlgShow(FormName::frmPlcG);
    MetrPlcgCopy(m);
}

void frmCnfgMetr::DmtrClck() { DlgShow(FormName::frmDmtr); }
void frmCnfgMetr::CfAzClck() { DlgShow(FormName::frmCnfgAnlz); }
void frmCnfgMetr::RkCfClck() { DlgShow(FormName::frmCnfgRkiv); }

void frmCnfgMetr::AnlzClck()
{
    const int16_t m = CurrMetr;
    if (!MetrOk(m))
        return;
    // The configuration window comes first when no component is selected. The selection is read
    // again afterwards because that window can be left without choosing one.
    if (MetrCnfg[m - 1].CmptSlct == 0)
        DlgShow(FormName::frmCnfgAnlz);
    if (MetrCnfg[m - 1].CmptSlct == 0) {
        BusyMsgBox(QStringLiteral("No components selected; cannot enter analysis."), vbOKOnly);
        return;
    }
    ChldShow(FormName::frmAnalysis);
}

void frmCnfgMetr::CrvgClck() { ChldShow(FormName::frmCrvg); }

void frmCnfgMetr::MopCClck()
{
    if (MetrOptsEdit(MoptCtrl, this))
        MetrShow();
}

void frmCnfgMetr::MopAClck() { MetrOptsEdit(MoptCalc, this); }

void frmCnfgMetr::SoptClck()
{
    if (MetrOptsEdit(MoptStrm, this)) {
        MetrShow();
        KfacCapt();
    }
}

// ---- Option words ----------------------------------------------------------------------------

namespace {
constexpr uint32_t BtnTextColr = 0x80000012; // the system button-text colour
constexpr uint32_t DarkGren = 0x8000;

const char *const CtrlLabl[16] = {"", "", "", "", "", "", "", "Split-double pulse input", "Split-double accumulators",
                                  "", "Treat analysis as process input", "", "", "", "", "Meter enable"};
const char *const StrmLabl[16] = {"", "", "", "", "", "", "", "Use meter factor to full precision (non-Standard)",
                                  "Interpolate K-factor (else meter factor)", "", "", "", "", "", "", ""};

QString CalcLabl(int n)
{
    switch (n) {
    case 0: return QStringLiteral("Downstream static pressure");
    case 1: return QStringLiteral("Taps: corner");
    case 2: return QStringLiteral("Taps: radius");
    case 4: return QStringLiteral("V-cone/Wedge device");
    case 5: return QStringLiteral("ISO 5167 (2003) (else AGA 3 (1992))");
    case 7: return QStringLiteral("Ignore default flowing density");
    case 8: return QStringLiteral("Density correction");
    case 9: return QStringLiteral("Hydrometer correction");
    case 10: return QStringLiteral("Temperature correction");
    case 11: return QStringLiteral("Pressure correction");
    case 12: return QStringLiteral("Vapo") + VapoSpel() + QStringLiteral("r pressure via TP-15");
    case 13: return QStringLiteral("Density correction for pressure");
    case 14: return QStringLiteral("Calculate net heating value (else gross)");
    default: return QString();
    }
}

// Below firmware v the bit is neither labelled nor editable.
void BitGate(BmapDefn &d, int n, int32_t v)
{
    // With n = 5, v = 0x204 and firmware 0x203, bit 0x20 leaves the edit mask and its label is
    // emptied; the stored option bit is not touched.
    if (FirmVrsn < v) {
        d.EditMask &= ~(1 << n);
        d.BitLabl[n].clear();
    }
}

// The stream options' editable bits: 7 and 8 for a linear meter, 15 on a multi-stream type.
int32_t SoptBits(int16_t m)
{
    // A linear meter on a multi-stream type gets 0x180 | 0x8000 = 0x8180; when neither condition
    // holds, no bit is editable.
    int32_t n = 0;
    if (MetrOk(m) && MetrCnfg[m - 1].Clss.Devc == 1)
        n |= 0x180;
    if (MdlTCurr.Mult)
        n |= 0x8000;
    return n;
}

// Returns a reference into the project record, through which MetrOptsEdit stores the result.
// Nothing is checked here: m must be 1..MetrMax and, for stream options, s must be 1..StrmMax. The
// two meter words ignore s.
int32_t &OptsWord(MetrOptsKind k, int16_t m, int16_t s)
{
    MetrCnfgRec &mc = MetrCnfg[m - 1];
    return k == MoptCtrl ? mc.CtrlOpts : k == MoptCalc ? mc.CalcOpts : mc.Strm[s - 1].Opts;
}
} // namespace

void MetrOptsDefn(BmapDefn &d, MetrOptsKind k, int16_t m, int16_t s)
{
    BmapDefnInit(d);
    if (!MetrOk(m) || s < 1 || s > StrmMax)
        return;
    const MetrClss &c = MetrCnfg[m - 1].Clss;
    d.GrupCptn[0] = d.GrupCptn[1] = QStringLiteral(" ");
    for (int g = 0; g < 2; ++g) {
        d.ClerColr[g] = BtnTextColr;
        d.SetColr[g] = DarkGren;
        d.GreyGrup[g] = true;
    }
    d.ModlFlag = true;
    d.OkStyl = false;
    switch (k) {
    case MoptCtrl:
        d.Cptn = QStringLiteral("Meter Control Options");
        d.HelpId = 57632;
        for (int n = 0; n < 16; ++n)
            d.BitLabl[n] = QString::fromLatin1(CtrlLabl[n]);
        // Bits 15 and 8 are open to any meter, bit 7 needs Devc 1 with PrmInpt 0, and bit 10 needs
        // product group 0. A meter meeting both conditions gets 0x8580, which the gate cuts to
        // 0x8500 on firmware below 0x205.
        d.EditMask = 0x8100;
        if (c.Devc == 1 && c.PrmInpt == 0)
            d.EditMask |= 0x80;
        if (c.PrdGrup == 0)
            d.EditMask |= 0x400;
        BitGate(d, 7, 0x205);
        break;
    case MoptCalc:
        d.Cptn = QStringLiteral("Meter Calculation Options");
        d.HelpId = 57625;
        for (int n = 0; n < 16; ++n)
            d.BitLabl[n] = CalcLabl(n);
        // 0x37 opens bits 0, 1, 2, 4 and 5, 0x3F80 opens bits 7 to 13, and 0x4000 opens bit 14.
        // The gates must follow because they take bits out of the finished mask: 0x37 | 0x3F80 =
        // 0x3FB7 becomes 0x3F97 on firmware 0x203, where bit 5 is not yet available.
        d.EditMask = 0;
        if (c.Devc != 1 && c.PrmInpt == 0)
            d.EditMask |= 0x37;
        d.EditMask |= c.PrdGrup != 0 ? 0x3F80 : 0x4000;
        BitGate(d, 14, 0x201);
        BitGate(d, 13, 0x202);
        BitGate(d, 5, 0x204);
        // Each tap bit carries the mask of the other, 0x4 for bit 1 and 0x2 for bit 2, so that
        // corner and radius taps exclude each other.
        d.ClerMask[1] = 0x4;
        d.ClerMask[2] = 0x2;
        break;
    case MoptStrm:
        d.Cptn = MdlTCurr.Mult ? QStringLiteral("Stream ") + QString::number(s) + QStringLiteral(" Options")
                               : QStringLiteral("Stream Options");
        d.HelpId = 57732;
        for (int n = 0; n < 16; ++n)
            d.BitLabl[n] = QString::fromLatin1(StrmLabl[n]);
        if (MdlTCurr.Mult)
            d.BitLabl[15] = QStringLiteral("Stream enable");
        d.EditMask = SoptBits(m);
        break;
    }
    d.Valu = OptsWord(k, m, s);
}

bool MetrOptsEdit(MetrOptsKind k, QWidget *pOwnr)
{
    // The word shown is the one stored, whatever the current meter or stream becomes meanwhile.
    const int16_t m = CurrMetr, s = CurrStrm;
    if (!MetrOk(m) || s < 1 || s > StrmMax)
        return false;
    BmapDefn d;
    MetrOptsDefn(d, k, m, s);
    d.Ownr = pOwnr;
    BmapEdit(d);
    // The word is fetched again after the editor returns. An equal value leaves before PjctChng,
    // so merely looking at the options does not mark the project changed.
    int32_t &w = OptsWord(k, m, s);
    if (d.Valu == w)
        return false;
    w = d.Valu;
    PjctChng();
    return true;
}
