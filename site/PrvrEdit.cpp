/*
 * Backs the prover window: it turns the global PrvrCnfg record into captions, notes and box texts,
 * and takes typed or chosen values back into it. A typed field is found by its PrvrFld code, which
 * picks an integer or a float route with its own range, scale and message. An accepted value that
 * differs from the stored one is written and PjctChng is called; a refused one leaves the record
 * alone and fills sMsg. Changes of type, unit system, density unit or master meter go through
 * PrvrRset instead, which puts the defaults back. Ranges and unit texts are looked up at each
 * call, so captions and notes must be fetched again after such a change.
 */
#include "site/PrvrEdit.h"
#include "project/PjctOper.h"

#include "editors/frmBmap.h"
#include "editors/frmEnum.h"
#include "model/ApplGlob.h"
#include "model/IsclTabl.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/PjctData.h"
#include "model/PlcgTabl.h"
#include "model/UnitUtil.h"
#include "platform/MsgBox.h"
#include "platform/NumText.h"
#include "site/SiteEntr.h"

#include <array>
#include <cmath>

namespace {

const QString DQ = QStringLiteral("\"");

// Any unit system other than 1 uses row 0, so the index stays within the two rows whatever the
// record holds.
const MsysInfoRec &Row() { return MsysInfo[PrvrCnfg.UnitSyst == 1 ? 1 : 0]; }
// A density unit outside 0 to 2 counts as 0, because the result indexes DnsUInfo and selects the
// variation limits.
int16_t DnsU() { return PrvrCnfg.DnsUnit >= 0 && PrvrCnfg.DnsUnit <= 2 ? PrvrCnfg.DnsUnit : 0; }
QString Sngl(float x) { return SnglText(x, Appl.DcmlSymb); }
QString T() { return Row().TempUnit; }

// Indexed by PrvrFld, so the names must stay in the order of the enumerators; a new field needs
// its name at the same position.
const char *const CtrlName[PrvrFldCount] = {"txtVrnT", "txtVrnS", "txtVrnA", "txtVpas", "txtRnPl", "txtRnSc",
                                            "txtPvPc", "txtPvIR", "txtPvXT", "txtPvXB", "txtRefT", "txtRefP",
                                            "txtPvCv", "txtPvDi", "txtPvTh", "txtPvEm"};

// Msg and PrvrFldNote both quote these two captions, so a change of wording here reaches both.
const QString LablVrnS = QStringLiteral("Runs per prove, selected");
const QString LablVrnA = QStringLiteral("Maximum attempted runs before abort");

// Integer fields: bits and range; 0 bits for the others.
struct IntgInfo {
    // Also tells the two kinds of field apart: a nonzero width sends a field down the integer
    // route, 0 down the float route.
    int nBits;
    // Both ends are allowed values.
    int32_t nMin, nMax;
};
IntgInfo Intg(PrvrFld f)
{
    switch (f) {
    case PrvrFldVrnT: return {16, 2, 8};
    case PrvrFldVrnS: return {16, 2, 8};
    // The stored limit may also be 0, for no limit; PrvrFldEntr lets that through separately,
    // since it lies below this minimum.
    case PrvrFldVrnA: return {32, 2, 65535};
    case PrvrFldVpas: return {16, 1, 10};
    case PrvrFldRnPl: return {32, 10, 1000};
    case PrvrFldRnSc: return {32, 0, 10000};
    default: return {0, 0, 0};
    }
}

// Widens the 16-bit members to 32 bits so that one comparison in PrvrFldEntr serves all integer
// fields. A float field gives 0, so test Intg first.
int32_t IntgGet(PrvrFld f)
{
    const PrvrCnfgRec &p = PrvrCnfg;
    switch (f) {
    case PrvrFldVrnT: return p.RunsTotl;
    case PrvrFldVrnS: return p.RunsSlct;
    case PrvrFldVrnA: return p.RunsMaxm;
    case PrvrFldVpas: return p.Pass;
    case PrvrFldRnPl: return p.MinPuls;
    case PrvrFldRnSc: return p.MaxTime;
    default: return 0;
    }
}

// Points into the global record, so PrvrFldEntr can store through it. Integer fields give null,
// and the callers dereference without a test, so they must rule those fields out first.
float *SnglPtr(PrvrFld f)
{
    PrvrCnfgRec &p = PrvrCnfg;
    switch (f) {
    case PrvrFldPvPc: return &p.MfPrcs;
    case PrvrFldPvIR: return &p.IntpRato;
    case PrvrFldPvXT: return &p.TubeCoef;
    case PrvrFldPvXB: return &p.SbarCoef;
    case PrvrFldRefT: return &p.BaseTemp;
    case PrvrFldRefP: return &p.BasePres;
    case PrvrFldPvCv: return &p.BaseVlum;
    case PrvrFldPvDi: return &p.InsdDiam;
    case PrvrFldPvTh: return &p.WallThck;
    case PrvrFldPvEm: return &p.ElstModl;
    default: return nullptr;
    }
}

// Display scale of a float field.
double Scal(PrvrFld f)
{
    // Display value = stored value * scale. A coefficient stored as 0.0000062 shows as 6.2, and a
    // modulus stored as 30000000 shows as 30; the other fields show as stored.
    return f == PrvrFldPvXT || f == PrvrFldPvXB ? 1000000.0 : f == PrvrFldPvEm ? 1.0 / 1000000.0 : 1.0;
}

// Multiplies in double and narrows once at the end, which keeps the rounding error to that of a
// single float.
float Shown(PrvrFld f) { return float(double(*SnglPtr(f)) * Scal(f)); }

// Low and high of a float field, in display units, and their texts.
void Rnge(PrvrFld f, float &lo, float &hi)
{
    const MsysInfoRec &r = Row();
    // The low end is 0 unless a case below sets its own.
    lo = 0;
    switch (f) {
    case PrvrFldPvPc: lo = LmtCnst.MfPrMin; hi = LmtCnst.MfPrMax; break;
    case PrvrFldPvIR: lo = LmtCnst.IntpMin; hi = LmtCnst.IntpMax; break;
    case PrvrFldPvXT: case PrvrFldPvXB: hi = r.CoefMaxM; break;
    case PrvrFldRefT: lo = r.TempRefrMin; hi = r.TempRefrMax; break;
    case PrvrFldPvCv: hi = LmtCnst.BVolMax; break;
    case PrvrFldPvDi: hi = r.PrvrDiamMax; break;
    case PrvrFldPvTh: hi = r.PrvrWallMax; break;
    case PrvrFldPvEm: hi = r.ModuMax; break;
    default: hi = 0; break;
    }
}

// The refusal text for a field. Run-count bounds are named by the caption of the neighbouring
// field rather than by its present number, and the limits with units come from the same row that
// Rnge uses.
QString Msg(PrvrFld f)
{
    const MsysInfoRec &r = Row();
    const QString sVlb = QStringLiteral("Value must lie between ");
    switch (f) {
    case PrvrFldVrnT:
        return sVlb + (PrvrRunsSlct() ? DQ + LablVrnS + DQ : QStringLiteral("2")) + QStringLiteral(" and 8.") + CRLF
            + QStringLiteral("If ") + DQ + LablVrnA + DQ + QStringLiteral(" is non-zero, must not exceed that value.");
    case PrvrFldVrnS: return sVlb + QStringLiteral("2 and ") + DQ + PrvrLablVrnT() + DQ + QLatin1Char('.');
    case PrvrFldVrnA: return sVlb + DQ + PrvrLablVrnT() + DQ + QStringLiteral(" and 65535.");
    case PrvrFldVpas: return sVlb + QStringLiteral("1 and 10.");
    case PrvrFldRnPl: return sVlb + QStringLiteral("10 and 1000.");
    case PrvrFldRnSc: return sVlb + QStringLiteral("0 and 10000.");
    case PrvrFldPvPc: return sVlb + LmtCnst.MfPrMinText + QStringLiteral(" and ") + LmtCnst.MfPrMaxText + QLatin1Char('.');
    case PrvrFldPvIR: return sVlb + LmtCnst.IntpMinText + QStringLiteral(" and ") + LmtCnst.IntpMaxText + QLatin1Char('.');
    case PrvrFldPvXT: case PrvrFldPvXB:
        return sVlb + QStringLiteral("0 and %1 millionths per %2.").arg(r.CoefMaxText, T());
    case PrvrFldRefT: return sVlb + QStringLiteral("%1 and %2 %3.").arg(Sngl(r.TempRefrMin), Sngl(r.TempRefrMax), T());
    case PrvrFldPvCv: return sVlb + QStringLiteral("0 and %1 %2.").arg(LmtCnst.BVolMaxText, PrvrCnfg.SizeText);
    case PrvrFldPvDi: return sVlb + QStringLiteral("0 and %1 %2.").arg(r.PrvrDiamMaxText, r.LngtUnit);
    case PrvrFldPvTh: return sVlb + QStringLiteral("0 and %1 %2.").arg(r.PrvrWallMaxText, r.LngtUnit);
    case PrvrFldPvEm: return sVlb + QStringLiteral("0 and %1 millions per %2.").arg(r.ModuMaxText, r.PrsUnit);
    default: return QString();
    }
}

// The prover's defaults for its type, unit system and density unit, told to the module image.
void PrvrRset()
{
    const PrvrCnfgRec &p = PrvrCnfg;
    PrvrClassNoOp(p.Type, p.MstrMetr, p.UnitSyst, p.DnsUnit);
    // The defaults depend on the type and units, so the caller must have stored the new choice
    // already. The copy to the module image follows the defaults, so that it takes over the new
    // values.
    PrvrDflt();
    PrvrOnlnCopy();
    PjctChng();
}

} // namespace

// The version holds its major number in the high byte, so 0x0208 gives false while 0x0209 and
// 0x0210 give true. The answer changes the caption and lower bound of the total, and whether the
// selected count may differ from it.
bool PrvrRunsSlct()
{
    return FirmVrsn >= 0x0209;
}

QString PrvrFldCtrl(PrvrFld f)
{
    return QLatin1String(CtrlName[f]);
}

// Integers print as they are; floats pass through the display scale and the program's decimal
// symbol.
QString PrvrFldText(PrvrFld f)
{
    if (Intg(f).nBits)
        return QString::number(IntgGet(f));
    return Sngl(Shown(f));
}

// Follows the wording of Msg but adds defaults and the meaning of zero, for display while the
// field is being edited.
QString PrvrFldNote(PrvrFld f)
{
    const MsysInfoRec &r = Row();
    const QString sAnb = QStringLiteral("A number between ");
    const QString sNonZ = QStringLiteral("Value must be non-zero for proving (unless double-walled); default is ");
    switch (f) {
    case PrvrFldVrnT:
        return sAnb + (PrvrRunsSlct() ? DQ + LablVrnS + DQ : QStringLiteral("2")) + QStringLiteral(" and 8.") + CRLF
            + QStringLiteral("If ") + DQ + LablVrnA + DQ + QStringLiteral(" is non-zero, this must not exceed that value.");
    case PrvrFldVrnS: return sAnb + QStringLiteral("2 and ") + DQ + PrvrLablVrnT() + DQ + QLatin1Char('.');
    case PrvrFldVrnA:
        return QStringLiteral("Zero, or a number between ") + DQ + PrvrLablVrnT() + DQ + QStringLiteral(" and 65535.")
            + CRLF + QStringLiteral("If zero, no limit is imposed.");
    case PrvrFldVpas: return sAnb + QStringLiteral("1 and 10.");
    case PrvrFldRnPl: return sAnb + QStringLiteral("10 and 1000.");
    case PrvrFldRnSc: return sAnb + QStringLiteral("0 and 10000.") + CRLF + QStringLiteral("If zero, no limit is imposed.");
    case PrvrFldPvPc:
        return sAnb + LmtCnst.MfPrMinText + QStringLiteral(" and ") + LmtCnst.MfPrMaxText + QLatin1Char('.') + CRLF
            + QStringLiteral("Default is 0.0001.");
    case PrvrFldPvIR:
        return sAnb + LmtCnst.IntpMinText + QStringLiteral(" and ") + LmtCnst.IntpMaxText + QLatin1Char('.') + CRLF
            + QStringLiteral("Default is 1000.0 (Compact), 1.0 (else).");
    case PrvrFldPvXT:
        return sAnb + QStringLiteral("0 and %1 millionths per %2.").arg(r.CoefMaxText, T()) + CRLF
            + QStringLiteral("Default is %1 millionths (carbon steel).").arg(r.PrvrTubeCoefText);
    case PrvrFldPvXB:
        return sAnb + QStringLiteral("0 and %1 millionths per %2.").arg(r.CoefMaxText, T()) + CRLF
            + QStringLiteral("Default is %1 millionths (invar).").arg(r.PrvrBarCoefText);
    case PrvrFldRefT:
        // The step is held as steps per degree, so its reciprocal is shown: a step of 10 reads as
        // "nearest 0.1".
        return sAnb + QStringLiteral("%1 and %2 %3, rounded to the nearest %4 %3; default is %5.")
                          .arg(Sngl(r.TempRefrMin), Sngl(r.TempRefrMax), T(), Sngl(1.0f / r.TempRefrStep), Sngl(r.TempRefr));
    case PrvrFldPvCv:
        return sAnb + QStringLiteral("0 and %1 %2.").arg(LmtCnst.BVolMaxText, PrvrCnfg.SizeText) + CRLF
            + QStringLiteral("Value must be non-zero for proving; default is 0.");
    case PrvrFldPvDi:
        return sAnb + QStringLiteral("0 and %1 %2.").arg(r.PrvrDiamMaxText, r.LngtUnit) + CRLF + sNonZ + QStringLiteral("0.");
    case PrvrFldPvTh:
        return sAnb + QStringLiteral("0 and %1 %2.").arg(r.PrvrWallMaxText, r.LngtUnit) + CRLF + sNonZ + QStringLiteral("0.");
    case PrvrFldPvEm:
        return sAnb + QStringLiteral("0 and %1 million %2.").arg(r.ModuMaxText, r.PrsUnit) + CRLF + sNonZ
            + QStringLiteral("%1 million (carbon steel).").arg(r.PrvrModuText);
    default: return QString();
    }
}

// Parses and checks first, then stores, so a refusal or a Cancel leaves the record as it was. The
// integer route returns before the float part, where SnglPtr would otherwise be null.
PrvrEntrRslt PrvrFldEntr(PrvrFld f, const QString &sText, QString &sMsg, bool *pAskd)
{
    sMsg.clear();
    if (pAskd)
        *pAskd = false;
    PrvrCnfgRec &p = PrvrCnfg;
    const IntgInfo i = Intg(f);
    if (i.nBits) {
        int32_t n = 0;
        // Zero is below the minimum of 2 but means "no limit" here. For the other fields the parse
        // is skipped by the first test, and the next line does it.
        const bool bZero = f == PrvrFldVrnA && SiteEntrIntg(sText, i.nBits, n) && n == 0;
        if (!bZero && (!SiteEntrIntg(sText, i.nBits, n) || n < i.nMin || n > i.nMax)) {
            sMsg = Msg(f);
            return PrvrEntrRfsd;
        }
        // An unchanged number returns before the run counts are adjusted and before the project is
        // marked as changed.
        if (n == IntgGet(f))
            return PrvrEntrOk;
        switch (f) {
        // The three run counts are kept in order: selected <= total <= maximum, with a maximum of
        // 0 standing outside the order. The field just typed wins and its neighbours move. With 4
        // selected, 5 total and maximum 6, a total of 3 pulls selected down to 3, while a total of
        // 8 lifts the maximum to 8.
        case PrvrFldVrnT:
            p.RunsTotl = int16_t(n);
            // Firmware without a choice of runs uses all of them, so there the selected count
            // follows the total both up and down.
            if (!PrvrRunsSlct() || p.RunsSlct > p.RunsTotl)
                p.RunsSlct = p.RunsTotl;
            if (p.RunsMaxm != 0 && p.RunsMaxm < p.RunsTotl)
                p.RunsMaxm = p.RunsTotl;
            break;
        // Pushes upwards only: with total 4 and maximum 5, entering 6 gives 6, 6 and 6. The total
        // must be raised first, since the maximum is compared with it.
        case PrvrFldVrnS:
            p.RunsSlct = int16_t(n);
            if (p.RunsTotl < p.RunsSlct)
                p.RunsTotl = p.RunsSlct;
            if (p.RunsMaxm != 0 && p.RunsMaxm < p.RunsTotl)
                p.RunsMaxm = p.RunsTotl;
            break;
        case PrvrFldVrnA:
            p.RunsMaxm = n;
            // Pushes downwards only: with 4 selected and 5 total, a maximum of 3 gives 3 and 3.
            // The cast cannot overflow, because n is below a 16-bit total at that point. Zero
            // removes the limit and moves nothing.
            if (n != 0) {
                if (n < p.RunsTotl)
                    p.RunsTotl = int16_t(n);
                if (p.RunsTotl < p.RunsSlct)
                    p.RunsSlct = p.RunsTotl;
            }
            break;
        case PrvrFldVpas: p.Pass = int16_t(n); break;
        case PrvrFldRnPl: p.MinPuls = n; break;
        case PrvrFldRnSc: p.MaxTime = n; break;
        default: break;
        }
        PjctChng();
        return PrvrEntrOk;
    }
    float x = 0, lo = 0, hi = 0;
    Rnge(f, lo, hi);
    // The limits are in display units, so the typed number is checked before it is scaled back.
    if (!EntrFlot(sText, x) || x < lo || x > hi) {
        sMsg = Msg(f);
        return PrvrEntrRfsd;
    }
    if (f == PrvrFldRefT) {
        const double nFctr = Row().TempRefrStep;
        // Rounds to the nearest whole step: with 10 steps per degree, 60.04 becomes 600.4, then
        // 600, then 60.0.
        const float r = float(std::nearbyint(double(x) * nFctr) / nFctr);
        // The question appears only if rounding alters the number. pAskd is set before the box
        // opens, so the caller learns of it whether the answer is OK or Cancel.
        if (r != x) {
            if (pAskd)
                *pAskd = true;
            if (MsgBox(QStringLiteral("Entered value will be rounded to %1 %2.").arg(Sngl(r), T()), vbOKCancel) != vbOK)
                return PrvrEntrCncl;
            x = r;
        }
    }
    // Compared in display units, so an entry equal to the shown value leaves the stored float
    // untouched instead of sending it through a division. Any other entry is scaled back: 6.2
    // millionths is stored as 0.0000062.
    if (x == Shown(f))
        return PrvrEntrOk;
    *SnglPtr(f) = float(double(x) / Scal(f));
    PjctChng();
    return PrvrEntrOk;
}

QString PrvrLablVrnT()
{
    return QStringLiteral("Runs per prove") + (PrvrRunsSlct() ? QStringLiteral(", total") : QString());
}

// The final "s" is shared, which is why the stem for type 3 is "passe": it gives "passes", and the
// other types give "runs".
QString PrvrLablIfMp()
{
    return QStringLiteral("Input format: pulse count for ") + (PrvrCnfg.Type == 3 ? QStringLiteral("passe") : QStringLiteral("run"))
        + QLatin1Char('s');
}

// Carries the base temperature and the size unit, so it goes stale when either of them changes.
QString PrvrLablPvCv()
{
    return QStringLiteral("Base prover volume at %1%2 (%3)").arg(Sngl(PrvrCnfg.BaseTemp), T(), PrvrCnfg.SizeText);
}

QString PrvrLablPvXT() { return QStringLiteral("Flow tube linear coef of expansion (/%1 e-6)").arg(T()); }
QString PrvrLablPvXB() { return QStringLiteral("Switch bar linear coef of expansion (/%1 e-6)").arg(T()); }
QString PrvrLablRefT() { return QStringLiteral("Base temperature (%1)").arg(T()); }
// The added "a" marks absolute pressure, as in psia; the process-input rows add "g" for gauge to
// the same unit.
QString PrvrLablRefP() { return QStringLiteral("Base pressure (%1a)").arg(Row().PrsUnit); }
QString PrvrLablPvDi() { return QStringLiteral("Flow tube inside diameter (%1)").arg(Row().LngtUnit); }
QString PrvrLablPvTh() { return QStringLiteral("Flow tube wall thickness (%1)").arg(Row().LngtUnit); }
QString PrvrLablPvEm() { return QStringLiteral("Flow tube modulus of elasticity (%1 e+6)").arg(Row().PrsUnit); }

// Accepts types 0 to 4. The current type or one out of range returns false before anything is
// touched, so choosing the same type again does not wipe the entries with defaults.
bool PrvrTypeSet(int16_t t)
{
    PrvrCnfgRec &p = PrvrCnfg;
    if (t == p.Type || t < 0 || t > 4)
        return false;
    p.Type = t;
    // Type 0 forces both unit choices to 0; the other types keep the units in force.
    if (t == 0)
        p.UnitSyst = p.DnsUnit = 0;
    // The master-meter flag follows from the type, so an earlier PrvrMtr1Set does not survive a
    // change of type. It has to be set before PrvrRset, which reads it.
    p.MstrMetr = t == 4 ? 1 : 0;
    PrvrRset();
    return true;
}

bool PrvrMsysSet(int16_t u)
{
    if (u == PrvrCnfg.UnitSyst || u < 0 || u > 1)
        return false;
    PrvrCnfg.UnitSyst = u;
    PrvrRset();
    return true;
}

bool PrvrDnsUSet(int16_t d)
{
    if (d == PrvrCnfg.DnsUnit || d < 0 || d > 2)
        return false;
    PrvrCnfg.DnsUnit = d;
    PrvrRset();
    return true;
}

// Takes the number as given, without a range test, so the caller must pass a valid one.
bool PrvrMtr1Set(int16_t n)
{
    if (n == PrvrCnfg.MstrMetr)
        return false;
    PrvrCnfg.MstrMetr = n;
    PrvrRset();
    return true;
}

// One reference picks the master or the prover format, so both share the comparison and the store.
// A format change keeps the other settings, as no reset follows.
bool PrvrFmatSet(bool bMstr, int16_t nCode)
{
    int16_t &n = bMstr ? PrvrCnfg.MstrFmat : PrvrCnfg.PrvrFmat;
    if (n == nCode)
        return false;
    n = nCode;
    PjctChng();
    return true;
}

void PrvrVszUDefn(EnumDefn &d)
{
    d = EnumDefn();
    d.Cptn = QntyName(2) + QStringLiteral(" Unit");
    d.HelpId = 57620;
    d.FrstValu = 0;
    d.LastValu = UnitCodeMax(2, 2);
    d.PnlCptn[0] = QStringLiteral(" ");
    // The second bound caps the labels at index 27, even if the module's highest unit code is
    // larger.
    for (int v = d.FrstValu; v <= d.LastValu && v < 28; ++v)
        d.ItemLabl[0][size_t(v)] = UnitName(SiteCnfg.MdlTIndx, int16_t(v), 2);
    d.NormColr[0] = EnumNormColr;
    d.SlctColr[0] = EnumSlctColr;
    d.SlctValu[0] = PrvrCnfg.SizeUnit;
}

// The code and its symbol must change together, because messages, notes and the base volume
// caption print SizeText without looking the code up.
bool PrvrVszUSet(int16_t nCode)
{
    if (nCode == PrvrCnfg.SizeUnit)
        return false;
    PrvrCnfg.SizeUnit = nCode;
    PrvrCnfg.SizeText = UnitSymb(SiteCnfg.MdlTIndx, nCode, 2, UnitPerdNone);
    PjctChng();
    return true;
}

// The length is counted after trimming, so a tag of blanks is refused as empty and 16 characters
// with blanks around them pass.
bool PrvrTagEntr(const QString &sText, QString &sMsg)
{
    const QString s = sText.trimmed();
    if (s.isEmpty() || s.size() > 16) {
        sMsg = QStringLiteral("Length must lie between 1 and 16.");
        return false;
    }
    if (s != PrvrCnfg.Tag) {
        PrvrCnfg.Tag = s;
        PjctChng();
    }
    return true;
}

// Index 1, the maker text in PrvrDvid, may hold 20 characters; the others hold 10.
int PrvrDvidMax(int i)
{
    return i == 1 ? 20 : 10;
}

// Returns the stored text itself, so assigning to the result changes the record; PrvrDvidEntr adds
// the length check and the change mark. An index outside 0 to 3 gives the last text.
QString &PrvrDvid(int i)
{
    DvidBlok &d = PrvrCnfg.Dvid;
    switch (i) {
    case 0: return d.Kind;
    case 1: return d.Makr;
    case 2: return d.Modl;
    case 3: return d.Srln;
    default: return d.SizeMtrl;
    }
}

bool PrvrDvidEntr(int i, const QString &sText, QString &sMsg)
{
    const QString s = sText.trimmed();
    if (s.size() > PrvrDvidMax(i)) {
        sMsg = QStringLiteral("Length must not exceed %1.").arg(PrvrDvidMax(i));
        return false;
    }
    if (s != PrvrDvid(i)) {
        PrvrDvid(i) = s;
        PjctChng();
    }
    return true;
}

void PrvrVoptDefn(BmapDefn &d)
{
    BmapDefnInit(d);
    d.Cptn = QStringLiteral("Prover Options");
    d.GrupCptn[0] = d.GrupCptn[1] = QStringLiteral(" ");
    const char *const aLabl[] = {"Dual transmitters, temperature", "Dual transmitters, pressure", "Input meter density",
                                 "Input prover density", "Return leg pulse count is round-trip count",
                                 "Prover is double-walled", "External switch bar", "",
                                 "Calculation method: Avg MF (else Avg Data)", "Selected runs must be consecutive",
                                 "Mass proving"};
    // The position in the list is the bit number, so the blank entry for bit 7 must stay to keep
    // the later labels in place. None of the masks below opens that bit.
    for (int b = 0; b < 11; ++b)
        d.BitLabl[size_t(b)] = QString::fromLatin1(aLabl[b]);
    for (int g = 0; g < 2; ++g) {
        d.ClerColr[size_t(g)] = 0xFF0000;
        d.SetColr[size_t(g)] = 0x008000;
        d.GreyGrup[size_t(g)] = true;
    }
    const int16_t t = PrvrCnfg.Type;
    // Bits open to editing by type. 0x763 opens 0, 1, 5, 6 and 8 to 10; type 2 adds bit 4, the
    // return-leg count; type 4 opens 2, 3 and 8 to 10, so densities replace the transmitter and
    // tube options.
    int32_t nMask = t == 2 ? 0x773 : t == 4 ? 0x70C : 0x763;
    // Bits 9 and 10 need firmware 2.09, so 0x763 becomes 0x163 on older modules.
    if (FirmVrsn < 0x0209)
        nMask &= ~0x600;
    d.EditMask = nMask;
    if (t == 4) {
        // Ties the two density bits to each other: the masks of bit 2 hold 8, which is bit 3, and
        // those of bit 3 hold 4, which is bit 2.
        d.ClerMask[2] = d.SetMask[2] = 8;
        d.ClerMask[3] = d.SetMask[3] = 4;
    }
    d.ModlFlag = true;
    d.OkStyl = false;
    d.Valu = PrvrCnfg.Opts;
}

bool PrvrVoptSet(int32_t nOpts)
{
    if (nOpts == PrvrCnfg.Opts)
        return false;
    PrvrCnfg.Opts = nOpts;
    PjctChng();
    return true;
}

// Built in ascending order, with optional types slotted between the fixed ones. With no option
// bits and type 1 the list is 0, 4, 5, 7, 11, 12, 16, 17, 19, 21, 22; setting bit 0 inserts 1, 2
// and 3 after the 0.
QList<int16_t> PrvrVlmtList()
{
    const int32_t o = PrvrCnfg.Opts;
    const int16_t t = PrvrCnfg.Type;
    const auto Bit = [o](int b) { return (o >> b) & 1; };
    QList<int16_t> a{0};
    if (Bit(0))
        a << 1 << 2 << 3;
    a << 4 << 5;
    if (Bit(6))
        a << 6;
    a << 7;
    if (Bit(1))
        a << 8 << 9 << 10;
    a << 11 << 12;
    if (Bit(2))
        a << 13;
    if (Bit(3))
        a << 14;
    // Type 15 needs both density inputs, so either bit alone leaves it out.
    if (Bit(2) && Bit(3))
        a << 15;
    a << 16 << 17;
    if (t == 4)
        a << 18;
    a << 19;
    if (t == 3)
        a << 20;
    a << 21 << 22;
    return a;
}

// A limit type without a unit gets its bare name, with no empty brackets.
QString PrvrVlmtLabl(int16_t t)
{
    const QString u = VlmtUnit(t, PrvrCnfg.UnitSyst, DnsU());
    return VlmtName(t) + (u.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(u));
}

namespace {

QString VlmtMaxText(int16_t t)
{
    const QString u = VlmtUnit(t, PrvrCnfg.UnitSyst, DnsU());
    return Sngl(VlmtMax(t, PrvrCnfg.UnitSyst, DnsU())) + (u.isEmpty() ? QString() : QLatin1Char(' ') + u);
}

} // namespace

QString PrvrVlmtNote(int16_t t)
{
    return QStringLiteral("A number between 0 and ") + VlmtMaxText(t) + QLatin1Char('.')
        + (t == 21 ? QStringLiteral("  Multiply by 100 for percent.") : QString()) + CRLF
        + QStringLiteral("If zero, no limit is imposed.");
}

QString PrvrVlmtMsg(int16_t t)
{
    return QStringLiteral("Value must lie between 0 and ") + VlmtMaxText(t) + QLatin1Char('.');
}

bool PrvrVlmtEntr(int16_t t, const QString &sText, QString &sMsg)
{
    float x = 0;
    // The type is tested first because it indexes Vlmt further down. Zero passes as a value and
    // means that no limit is imposed.
    if (t < 0 || t >= VlmtCount || !EntrFlot(sText, x) || x < 0 || x > VlmtMax(t, PrvrCnfg.UnitSyst, DnsU())) {
        sMsg = PrvrVlmtMsg(t);
        return false;
    }
    if (x != PrvrCnfg.Vlmt[size_t(t)]) {
        PrvrCnfg.Vlmt[size_t(t)] = x;
        PjctChng();
    }
    return true;
}

// Row numbers are fixed per input and do not close up when a row is missing: without option bits
// the list holds rows 0 and 3 only. The names adapt too, so "Temperature" becomes "Inlet
// temperature" once bit 0 adds the outlet row.
QList<IsclItemRec> PrvrIsclRows()
{
    const MsysInfoRec &r = Row();
    const int32_t o = PrvrCnfg.Opts;
    const auto Bit = [o](int b) { return ((o >> b) & 1) != 0; };
    const QString sPres = r.PrsUnit + QLatin1Char('g');
    QList<IsclItemRec> a;
    const auto Temp = [&](int16_t i, const QString &s) {
        a.append({i, false, s, r.TempUnit, r.TempFlotMin, r.TempFlotMax, r.TempIntgMin, r.TempIntgMax});
    };
    const auto Pres = [&](int16_t i, const QString &s) { a.append({i, false, s, sPres, 0, r.PresFlotMax, 0, r.PresIntgMax}); };
    Temp(0, (Bit(0) ? QStringLiteral("Inlet t") : QStringLiteral("T")) + QStringLiteral("emperature"));
    if (Bit(0))
        Temp(1, QStringLiteral("Outlet temperature"));
    if (Bit(6))
        Temp(2, QStringLiteral("Switch bar temperature"));
    Pres(3, (Bit(1) ? QStringLiteral("Inlet p") : QStringLiteral("P")) + QStringLiteral("ressure"));
    if (Bit(1))
        Pres(4, QStringLiteral("Outlet pressure"));
    // Type 4 gets no density row, even with bit 3 set.
    if (Bit(3) && PrvrCnfg.Type != 4) {
        const DnsUInfoRec &d = DnsUInfo[size_t(DnsU())];
        a.append({5, false, QStringLiteral("Prover density"), d.Unit, d.Min, d.Max, 0, 0});
    }
    return a;
}

bool PrvrSame(const PrvrCnfgRec &a, const PrvrCnfgRec &b)
{
    // Whether the record is whole is not the configuration.
    PrvrCnfgRec x = a;
    // Taking over b's flag makes that member equal on both sides, so it cannot decide the
    // comparison.
    x.Vald = b.Vald;
    return x == b;
}
