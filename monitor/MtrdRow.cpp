/*
 * Holds one table that describes both the rows of the meter monitor's window and the lines of its
 * report. A record's pKey, ePnl, eBox and pCptn serve the window, nRpt and pLabl the report, and
 * pValu makes the value's text. The small functions and macros ahead of the table supply these
 * entries from the meter's configuration record and its polled values, so captions and units
 * follow the meter at the time of the call. Callers reach the table through MtrdRowTabl.
 */
#include "monitor/MtrdRow.h"
#include "model/DomnText.h"

#include "forms/FormUtil.h"
#include "model/IsclTabl.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/OnlnData.h"
#include "model/PinpText.h"
#include "model/UnitUtil.h"
#include "monitor/MonrRpt.h"

namespace {

using O = MetrOnlnRec;
using D = OnlnDataRec;

bool Linr(const O &o) { return o.Clss.Devc == 1; }
// Group 0 is gas and every other group liquid, so exactly one of Liqd and Gass holds for a meter.
bool Liqd(const O &o) { return o.Clss.PrdGrup != 0; }
bool Gass(const O &o) { return o.Clss.PrdGrup == 0; }
// A differential meter that measures differential pressure.
bool Dfme(const O &o) { return !Linr(o) && o.Clss.PrmInpt != 1; }
// The version is compared by its hex digits: 0x205 stands for 2.05.
bool Fw205() { return FirmVrsn >= 0x205; }
// VapoSpel supplies the letters between the two halves: nothing gives Vapor pressure, u gives
// Vapour pressure.
QString Vapo() { return QStringLiteral("Vapo") + VapoSpel() + QStringLiteral("r pressure"); }

// Input k: the raw value as its scaling reads it (a density from a densitometer is a float), the
// format's name, the scaled value.
template <int k, bool bTemp> QString Raw(const O &o, const D &d, bool)
{
    // The input number k is a template argument because the table's functions share one signature,
    // which has no room for an index. As the table uses it, 0 is temperature, 1 pressure, 2 the
    // primary input, 3 density and 4 water content.
    return PinpRawText(d.PinpRaw[k], o.Iscl[k].RawFmat, bTemp, k == 3 && o.DmtrType != 0, MdlTCurr.Sg16);
}
template <int k> QString Fmat(const O &o) { return IsclRcrdFmat(o.Iscl[k]); }
template <int k> QString Scal(const O &, const D &d, bool) { return MonrNmbr(d.PinpScal[k]); }

QString TempUnit(const O &o) { return MonrSyst(o.Clss).TempUnit; }
QString PrsUnit(const O &o) { return MonrSyst(o.Clss).PrsUnit; }
QString DensAt(const O &o)
{
    // The base temperature is taken from entry 1 of MsysInfo for every meter, while the density
    // unit follows the meter.
    return QStringLiteral("Density at ") + MsysInfo[1].TempBaseText + QStringLiteral(" (") + MonrDensUnit(o.Clss) + u')';
}
// DensCorr, VaprPres and Kfac name functions here and polled members too: CPTN(DensCorr) and pLabl
// take the function, NMBR(DensCorr) the member.
QString DensCorr(const O &o) { return QStringLiteral("Corrected density (") + MonrDensUnit(o.Clss) + u')'; }
QString VaprPres(const O &o) { return Vapo() + QStringLiteral(" (") + PrsUnit(o) + QStringLiteral("g)"); }
QString VaprErr(const O &) { return Vapo() + QStringLiteral(" error"); }
QString Kfac(const O &o) { return QStringLiteral("K-factor (") + o.Unit.UnitText[0] + u')'; }

// These macros write lambdas without captures, with the parameter lists the table's members
// expect. FIXD needs a string literal, since QStringLiteral builds its text at compile time.
#define FIXD(s) [](const O &) { return QStringLiteral(s); }
// Fits a one-argument label function to the two arguments of a caption, so that one function can
// serve both pCptn and pLabl, as DensAt does.
#define CPTN(f) [](const O &o, bool) { return f(o); }
#define NMBR(m) [](const O &, const D &d, bool) { return MonrNmbr(d.m); }
// Error codes skip MonrNmbr and appear as plain integers. k is the index in ErrCode and does not
// follow the row order: ErrV, the first error of the liquid panel, takes 5 and ErrD after it 3.
#define ERRC(k) [](const O &, const D &d, bool) { return QString::number(d.ErrCode[k]); }
// The expression is pasted into the lambda's body, so it can use o by name. It is worked out at
// each call, and a test with Fw205() therefore sees the version in force then.
#define WHEN(e) [](const O &o) { return bool(e); }

using P = MtrdPnl;
using B = MtrdBox;

const MtrdRowRec aRow[] = {
    {.pKey = "ScnP", .ePnl = P::Comn, .eBox = B::Scan, .pDsgn = "Scan counts (input, calc)"},
    {.pKey = "Acma", .ePnl = P::Comn, .eBox = B::Open, .pDsgn = "Accumulators"},
    {.pKey = "Rate", .ePnl = P::Comn, .eBox = B::Open, .pDsgn = "Flow rates"},
    {.pKey = "Pvin", .ePnl = P::Comn, .eBox = B::Open, .pDsgn = "Process inputs"},
    {.pKey = "MtAl", .ePnl = P::Comn, .eBox = B::Alrm, .pDsgn = "Meter alarms"},

    {.pKey = "I3ev", .ePnl = P::Dfme, .eBox = B::Valu, .pDsgn = "Velocity of approach factor Ev", .pValu = NMBR(Ev),
     .nRpt = 19, .pLabl = FIXD("Velocity of approach factor Ev"), .pHas = Dfme},
    {.pKey = "I3yy", .ePnl = P::Dfme, .eBox = B::Valu, .pDsgn = "Expansion factor Y", .pValu = NMBR(Yfac), .nRpt = 20,
     .pLabl = FIXD("Expansion factor Y"), .pHas = Dfme},
    {.pKey = "I3cd", .ePnl = P::Dfme, .eBox = B::Valu, .pDsgn = "Coefficient of discharge Cd", .pValu = NMBR(Cd),
     .nRpt = 21, .pLabl = FIXD("Discharge coefficient Cd"), .pHas = Dfme},
    // The report says "Pressure extension" for a liquid too.
    {.pKey = "Ixtf", .ePnl = P::Dfme, .eBox = B::Valu, .pDsgn = "Pressure extension",
     .pCptn = [](const O &o, bool) {
         return Liqd(o) ? QStringLiteral("Density extension") : QStringLiteral("Pressure extension");
     },
     .pValu = NMBR(PresExtn), .nRpt = 18, .pLabl = FIXD("Pressure extension"), .pHas = Dfme},
    {.pKey = "ErrO", .ePnl = P::Dfme, .eBox = B::Valu, .pDsgn = "Orifice characterization error", .pValu = ERRC(0),
     .nRpt = 22, .pLabl = FIXD("Orifice characterization error"), .pHas = Dfme},

    {.pKey = "Puls", .ePnl = P::Linr, .eBox = B::Open, .pDsgn = "Pulse counts"},
    {.pKey = "Pfrq", .ePnl = P::Linr, .eBox = B::Valu, .pDsgn = "Pulse frequency (Hz)", .pValu = NMBR(PulsFreq),
     .nRpt = 17, .pLabl = FIXD("Pulse frequency (Hz)"), .pHas = Linr},
    // A differential meter leaves the caption as the last linear meter set it.
    {.pKey = "Kfac", .ePnl = P::Linr, .eBox = B::Valu, .pDsgn = "K-factor",
     .pCptn = [](const O &o, bool) { return Linr(o) ? Kfac(o) : QString(); }, .pValu = NMBR(Kfac), .nRpt = 11,
     .pLabl = Kfac, .pHas = Linr},
    {.pKey = "Mfac", .ePnl = P::Linr, .eBox = B::Valu, .pDsgn = "Meter factor", .pValu = NMBR(MetrFctr), .nRpt = 12,
     .pLabl = FIXD("Meter factor"), .pHas = Linr},

    {.pKey = "Molm", .ePnl = P::Gass, .eBox = B::Valu, .pDsgn = "Molar mass of mixture", .pValu = NMBR(MolrMass),
     .nRpt = 39, .pLabl = FIXD("Molar mass of mixture"), .pHas = Gass},
    {.pKey = "Igrd", .ePnl = P::Gass, .eBox = B::Valu, .pDsgn = "Ideal gas relative density", .pValu = NMBR(IdelRd),
     .nRpt = 40, .pLabl = FIXD("Ideal gas relative density"), .pHas = Gass},
    {.pKey = "A8rG", .ePnl = P::Gass, .eBox = B::Valu, .pDsgn = "Relative density at reference", .pValu = NMBR(RelDens),
     .nRpt = 41, .pLabl = [](const O &o) { return QStringLiteral("Relative density ") + MonrSyst(o.Clss).RelDBaseText; },
     .pHas = Gass},
    // The window takes the unit system's density unit, the report the meter's.
    {.pKey = "DRef", .ePnl = P::Gass, .eBox = B::Valu, .pDsgn = "Reference density (u_Dn)",
     .pCptn = [](const O &o, bool) { return QStringLiteral("Reference density (") + MonrSyst(o.Clss).DensUnit + u')'; },
     .pValu = NMBR(RefDens), .nRpt = 42,
     .pLabl = [](const O &o) { return QStringLiteral("Reference density (") + MonrDensUnit(o.Clss) + u')'; },
     .pHas = Gass},
    {.pKey = "A8rZ", .ePnl = P::Gass, .eBox = B::Valu, .pDsgn = "Reference compressibility", .pValu = NMBR(RefZ),
     .nRpt = 45, .pLabl = FIXD("Reference compressibility"), .pHas = Gass},
    {.pKey = "A8fZ", .ePnl = P::Gass, .eBox = B::Valu, .pDsgn = "Flowing compressibility", .pValu = NMBR(FlowZ),
     .nRpt = 46, .pLabl = FIXD("Flowing compressibility"), .pHas = Gass},
    {.pKey = "I3cf", .ePnl = P::Gass, .eBox = B::TPfc, .pDsgn = "Composition factor",
     .pCptn = [](const O &, bool bTPfc) {
         // The flag changes only this caption; pValu ignores it and gives CmpsFctr either way.
         return bTPfc ? QStringLiteral("T & P factors") : QStringLiteral("Composition factor");
     },
     .pValu = NMBR(CmpsFctr), .nRpt = 47, .pLabl = FIXD("Composition factor"), .pHas = Gass},
    // A linear gas meter shows C-prime here; the report has the flowing density of every gas meter.
    {.pKey = "Ifdn", .ePnl = P::Gass, .eBox = B::Valu, .pDsgn = "Flowing density (u_Dn)",
     .pCptn = [](const O &o, bool bTPfc) {
         // Caption and value both turn on bTPfc: true pairs C-prime with LinrDens, false pairs the
         // flowing density with FlowDens. A caller must pass the same flag to both, or a value
         // would stand under the other's name. The report's label says flowing density regardless,
         // so its value has to be asked for with false.
         return bTPfc ? QStringLiteral("C-prime")
                      : QStringLiteral("Flowing density (") + MonrSyst(o.Clss).DensUnit + u')';
     },
     .pValu = [](const O &, const D &d, bool bTPfc) { return MonrNmbr(bTPfc ? d.LinrDens : d.FlowDens); }, .nRpt = 43,
     .pLabl = [](const O &o) { return QStringLiteral("Flowing density (") + MonrDensUnit(o.Clss) + u')'; },
     .pHas = Gass},
    {.pKey = "Ifpv", .ePnl = P::Gass, .eBox = B::Valu, .pDsgn = "Fpv", .pValu = NMBR(Fpv), .nRpt = 44,
     .pLabl = FIXD("Fpv"), .pHas = Gass},
    {.pKey = "ErrZ", .ePnl = P::Gass, .eBox = B::Valu, .pDsgn = "Analysis characterization error", .pValu = ERRC(1),
     .nRpt = 48, .pLabl = FIXD("Analysis characterization error"), .pHas = Gass},
    {.pKey = "ErrG", .ePnl = P::Gass, .eBox = B::Valu, .pDsgn = "Compressibility calculation error", .pValu = ERRC(2),
     .nRpt = 49, .pLabl = FIXD("Compressibility calculation error"), .pHas = Gass},

    {.pKey = "DnAT", .ePnl = P::Liqd, .eBox = B::Valu, .pDsgn = "Density at base temperature", .pCptn = CPTN(DensAt),
     .pValu = NMBR(Dens15), .nRpt = 24, .pLabl = DensAt, .pHas = Liqd},
    {.pKey = "DnsR", .ePnl = P::Liqd, .eBox = B::Valu, .pDsgn = "Corrected density (u_Dn)", .pCptn = CPTN(DensCorr),
     .pValu = NMBR(DensCorr), .nRpt = 25, .pLabl = DensCorr, .pHas = Liqd},
    {.pKey = "VpsG", .ePnl = P::Liqd, .eBox = B::Valu, .pDsgn = "Vapour pressure (u_Psg)", .pCptn = CPTN(VaprPres),
     .pValu = NMBR(VaprPres), .nRpt = 26, .pLabl = VaprPres, .pHas = Liqd},
    {.pKey = "Ctpw", .ePnl = P::Liqd, .eBox = B::Open, .pDsgn = "Volume correction factors"},
    {.pKey = "ErrV", .ePnl = P::Liqd, .eBox = B::Valu, .pDsgn = "Vapour pressure error", .pCptn = CPTN(VaprErr),
     .pValu = ERRC(5), .nRpt = 34, .pLabl = VaprErr, .pHas = Liqd},
    {.pKey = "ErrD", .ePnl = P::Liqd, .eBox = B::Valu, .pDsgn = "Reference density error", .pValu = ERRC(3), .nRpt = 35,
     .pLabl = FIXD("Reference density error"), .pHas = Liqd},
    {.pKey = "ErrT", .ePnl = P::Liqd, .eBox = B::Valu, .pDsgn = "Temperature correction error", .pValu = ERRC(4),
     .nRpt = 36, .pLabl = FIXD("Temperature correction error"), .pHas = Liqd},
    {.pKey = "ErrP", .ePnl = P::Liqd, .eBox = B::Valu, .pDsgn = "Pressure correction error", .pValu = ERRC(6),
     .nRpt = 37, .pLabl = FIXD("Pressure correction error"), .pHas = Liqd},
    // The oil-water emulsion groups; the window hides the row for the others.
    {.pKey = "ErrW", .ePnl = P::Liqd, .eBox = B::Valu, .pDsgn = "Water temperature error", .pValu = ERRC(7), .nRpt = 38,
     .pLabl = FIXD("Water temperature error"), .pHas = WHEN(o.Clss.PrdGrup == 4 || o.Clss.PrdGrup == 6)},

    // The report's lines of values the window leaves to its detail windows.
    {.pValu = Raw<0, true>, .nRpt = 1,
     .pLabl = [](const O &o) { return QStringLiteral("Temperature input (") + Fmat<0>(o) + u')'; }},
    {.pValu = Scal<0>, .nRpt = 2, .pLabl = [](const O &o) { return QStringLiteral("Temperature (") + TempUnit(o) + u')'; }},
    {.pValu = Raw<1, false>, .nRpt = 3,
     .pLabl = [](const O &o) { return QStringLiteral("Pressure input (") + Fmat<1>(o) + u')'; }},
    {.pValu = Scal<1>, .nRpt = 4,
     .pLabl = [](const O &o) { return QStringLiteral("Pressure (") + PrsUnit(o) + QStringLiteral("g)"); }},
    // The primary input, one pair of lines by the meter's kind; none for a linear meter before 2.05.
    {.pValu = Raw<2, false>, .nRpt = 5,
     .pLabl = [](const O &o) { return QStringLiteral("Differential pressure input (") + Fmat<2>(o) + u')'; },
     .pHas = Dfme},
    {.pValu = Scal<2>, .nRpt = 6,
     .pLabl = [](const O &o) { return QStringLiteral("Differential pressure (") + MonrSyst(o.Clss).DfPrUnit + u')'; },
     .pHas = Dfme},
    {.pValu = Raw<2, false>, .nRpt = 5,
     .pLabl = [](const O &o) { return QStringLiteral("Flow rate input (") + Fmat<2>(o) + u')'; },
     .pHas = WHEN(!Linr(o) && o.Clss.PrmInpt == 1)},
    {.pValu = Scal<2>, .nRpt = 6,
     .pLabl = [](const O &o) {
         // Here UnitSymb makes the unit from the first unit code and the meter's PrmQnty and
         // PrmPerd, where the neighbouring labels take a text from the unit system. The pair
         // serves a meter that is not linear and has PrmInpt 1, the case Dfme leaves out, and
         // reads the same input 2 as the differential pressure lines.
         return QStringLiteral("Flow rate (") +
                UnitSymb(SiteImage.MdlTIndx, o.Unit.UnitCode[0], o.Unit.PrmQnty, o.Unit.PrmPerd) + u')';
     },
     .pHas = WHEN(!Linr(o) && o.Clss.PrmInpt == 1)},
    {.pValu = Raw<2, false>, .nRpt = 5,
     .pLabl = [](const O &o) { return QStringLiteral("Pulse frequency input (") + Fmat<2>(o) + u')'; },
     .pHas = WHEN(Linr(o) && Fw205())},
    {.pValu = Scal<2>, .nRpt = 6, .pLabl = FIXD("Pulse frequency (Hz)"), .pHas = WHEN(Linr(o) && Fw205())},
    {.pValu = Raw<3, false>, .nRpt = 7,
     .pLabl = [](const O &o) { return QStringLiteral("Density input (") + Fmat<3>(o) + u')'; }, .pHas = Liqd},
    {.pValu = Scal<3>, .nRpt = 8,
     .pLabl = [](const O &o) { return QStringLiteral("Density (") + MonrDensUnit(o.Clss) + u')'; }, .pHas = Liqd},
    {.pValu = Raw<4, false>, .nRpt = 9,
     .pLabl = [](const O &o) { return QStringLiteral("Water content input (") + Fmat<4>(o) + u')'; }, .pHas = Liqd},
    {.pValu = Scal<4>, .nRpt = 10, .pLabl = FIXD("Water content (%)"), .pHas = Liqd},
    // Pulse counts, of a linear meter that counts pulses.
    {.pValu = NMBR(PrevPuls), .nRpt = 13, .pLabl = FIXD("Pulse count, previous input"),
     .pHas = WHEN(Linr(o) && o.Clss.PrmInpt != 1)},
    {.pValu = NMBR(MstrPuls), .nRpt = 14, .pLabl = FIXD("Pulse count, current master"),
     .pHas = WHEN(Linr(o) && o.Clss.PrmInpt != 1)},
    {.pValu = NMBR(StrtPuls), .nRpt = 15, .pLabl = FIXD("Pulse count, startup input"),
     .pHas = WHEN(Linr(o) && o.Clss.PrmInpt != 1)},
    {.pValu = NMBR(CurrPuls), .nRpt = 16, .pLabl = FIXD("Pulse count, current input"),
     .pHas = WHEN(Linr(o) && o.Clss.PrmInpt != 1)},
    // Volume correction of a liquid; the expansion coefficient and Ctpl from 2.05, no coefficient
    // for the NGL and LPG groups.
    {.pValu = NMBR(ThrmCoef), .nRpt = 23,
     .pLabl = [](const O &o) { return QStringLiteral("Thermal exp'n coef at 60°F (/") + TempUnit(o) + u')'; },
     .pHas = WHEN(Liqd(o) && Fw205() && o.Clss.PrdGrup != 5 && o.Clss.PrdGrup != 6)},
    {.pValu = NMBR(Ctl), .nRpt = 27, .pLabl = FIXD("Ctl"), .pHas = Liqd},
    {.pValu = NMBR(CplA), .nRpt = 28, .pLabl = FIXD("Cpl A factor"), .pHas = Liqd},
    {.pValu = NMBR(CplB), .nRpt = 29, .pLabl = FIXD("Cpl B factor"), .pHas = Liqd},
    {.pValu = NMBR(CplF), .nRpt = 30, .pLabl = FIXD("Cpl F factor"), .pHas = Liqd},
    {.pValu = NMBR(Cpl), .nRpt = 31, .pLabl = FIXD("Cpl"), .pHas = Liqd},
    {.pValu = NMBR(Ctpl), .nRpt = 32, .pLabl = FIXD("Ctpl"), .pHas = WHEN(Liqd(o) && Fw205())},
    {.pValu = NMBR(Csw), .nRpt = 33, .pLabl = FIXD("Csw"), .pHas = Liqd},
};

} // namespace

std::span<const MtrdRowRec> MtrdRowTabl() { return aRow; }
