/*
 * Describes as tables how the records of meters, streams, provers, live data, archives and the
 * register map lie in register blocks and in the keyword lines of a file, with the codec, check,
 * limits, default and wording of a row side by side. Rows a plain codec cannot express name a rule
 * instead. Limits that depend on the configuration are functions of the record and a RegCtx, so
 * they are worked out when asked for. Notes, refusals, captions and labels all start in
 * RegShowText, which fills a RegText from the row's literals and then lets the row's callback
 * replace parts of it. It also gives the callback a meter in every case, and the callbacks rely on
 * that. Row order matters where a limit or default reads a value set by an earlier row.
 */
#include "regmap/RegMap.h"

#include "model/ApplGlob.h"
#include "model/DomnText.h"
#include "model/UnitUtil.h"
#include "platform/NumText.h"

#include <climits>

namespace {
// A density unit outside 0 to 2 falls back to row 0, so 3 and -1 both index the first entry of
// DnsUInfo. Users of a density unit in these tables go through here, which keeps limits and texts
// on the same row.
int DnsURow(int16_t d) { return d >= 0 && d <= 2 ? d : 0; }

// Gives a meter in every case: the one in the context, or a default-constructed record when the
// context has none.
const MetrCnfgRec &CtxMetr(const RegCtx &x)
{
    // Static because a reference to it is returned and has to outlive the call.
    static const MetrCnfgRec Dflt{};
    return x.pMetr ? *x.pMetr : Dflt;
}

// Joins the two ends for a sentence that already says "between": "0 and 1.0e+6 cp" for the
// viscosity row, "0.5 and 2.0" for a row without a unit, with no blank left at the end.
QString RangText(const RegText &t)
{
    QString s = t.sLo + QStringLiteral(" and ") + t.sHi;
    if (!t.sUnit.isEmpty())
        s += QLatin1Char(' ') + t.sUnit;
    return s;
}
} // namespace

// Builds the wording in two layers: the row's literals first, then the callback, which overwrites
// only what it sets. The flow threshold shows both at work: its default "0.0" comes from the row,
// and its range, unit and titles come from ThrsText.
RegText RegShowText(const RegShow &s, const RegCtx &x)
{
    // A literal left null becomes an empty string, and emptiness is what the functions below test
    // to choose their fallback. UTF-8 matters because a caption holds a degree sign.
    const auto Word = [](const char *p) { return p ? QString::fromUtf8(p) : QString(); };
    RegText t{.sLo = Word(s.pLo), .sHi = Word(s.pHi), .sUnit = Word(s.pUnit), .sDflt = Word(s.pDflt),
              .sCapt = Word(s.pCapt), .sLabl = Word(s.pLabl)};
    if (s.pText) {
        // The context is copied so that its meter can be replaced without touching the caller's.
        // After this pMetr is not null, which is why the callbacks dereference it without a test;
        // call them through here and not directly.
        RegCtx y = x;
        y.pMetr = &CtxMetr(x);
        s.pText(t, y);
    }
    return t;
}

QString RegShowNote(const RegShow &s, const RegCtx &x, bool bZero)
{
    const RegText t = RegShowText(s, x);
    // A note set by the callback is complete in itself: range, rounding, default and tail are all
    // skipped, and bZero has no effect on it.
    if (!t.sNote.isEmpty())
        return t.sNote;
    QString n = (bZero ? QStringLiteral("0 or a number between ") : QStringLiteral("A number between ")) + RangText(t);
    // nStep counts steps per unit, so its reciprocal is shown: 10 steps per unit are worded as
    // rounding to the nearest 0.1. A step of 0 means no rounding and also keeps the division from
    // being reached.
    if (t.nStep != 0.0f)
        n += QStringLiteral(", rounded to the nearest ") + SnglText(1.0f / t.nStep, Appl.DcmlSymb) + QLatin1Char(' ')
             + t.sUnit;
    // The longer sentence that starts with 0 breaks the line before the default; the shorter one
    // goes on after a blank.
    n += (bZero ? QStringLiteral(";") + CRLF : QStringLiteral("; ")) + QStringLiteral("default is ") + t.sDflt
         + QLatin1Char('.');
    // The tail is a sentence of its own and starts on a new line after the default.
    if (s.pTail)
        n += CRLF + QString::fromUtf8(s.pTail);
    return n;
}

// Words the refusal from the same RegText as the note, so the range that is refused is the range
// that was announced. A refusal set by the callback replaces it whole, as the rollovers do, since
// they have no upper end to name.
QString RegShowRfse(const RegShow &s, const RegCtx &x, bool bZero)
{
    const RegText t = RegShowText(s, x);
    if (!t.sRfse.isEmpty())
        return t.sRfse;
    return (bZero ? QStringLiteral("Value must be 0 or between ") : QStringLiteral("Value must lie between "))
           + RangText(t) + QLatin1Char('.');
}

// The caption is the shorter title. Rows whose label is short enough leave it empty and the label
// stands in; a row with neither, such as the default K-factor's, gives empty text.
QString RegShowCapt(const RegShow &s, const RegCtx &x)
{
    const RegText t = RegShowText(s, x);
    return t.sCapt.isEmpty() ? t.sLabl : t.sCapt;
}

// No fallback in this direction: a row with a caption but no label gives empty text here.
QString RegShowLabl(const RegShow &s, const RegCtx &x) { return RegShowText(s, x).sLabl; }

// Upper limit of the primary input, used by its scaling and by both thresholds. The device is
// tested before the input kind, so a meter with Devc 1 is limited by frequency whatever PrmInpt
// says. ThrsText makes the same tests in the same order; change both together, or the range shown
// will differ from the one checked.
double MetrPrimHigh(const MetrCnfgRec &c, const RegCtx &)
{
    if (c.Clss.Devc == 1)
        return LmtCnst.FreqMax;
    if (c.Clss.PrmInpt == 1)
        return LmtCnst.FlowMax;
    // Neither a frequency nor a flow rate, so the limit is a differential pressure and depends on
    // the unit system.
    return MsysRow(c.Clss.UnitSyst).DfPrMax;
}

// The limits follow the density unit the meter is set to, so the classification must be in the
// record before a density is checked against them.
double MetrDnsLo(const MetrCnfgRec &c, const RegCtx &) { return DnsUInfo[size_t(DnsURow(c.Clss.DnsUnit))].Min; }
double MetrDnsHi(const MetrCnfgRec &c, const RegCtx &) { return DnsUInfo[size_t(DnsURow(c.Clss.DnsUnit))].Max; }
// The limit is 10000 in the scale of the unit system: a scale of 1 leaves 10000, a scale of 10
// would give 1000. The scale is a divisor and must not be 0.
double MetrWtrCHigh(const MetrCnfgRec &c, const RegCtx &) { return 10000.0f / MsysRow(c.Clss.UnitSyst).WtrCScal; }

// A stream has no density unit of its own and borrows the meter's from the context. Without a
// meter there, the unit of the default record decides.
double StrmDnsLo(const StrmCnfg &, const RegCtx &x) { return MetrDnsLo(CtxMetr(x), x); }
double StrmDnsHi(const StrmCnfg &, const RegCtx &x) { return MetrDnsHi(CtxMetr(x), x); }

// Liquids and gases have different customary reference pressures, so the product group picks the
// column and the unit system the row. RefPresText calls this too, which keeps the default shown
// equal to the default applied.
double MetrRefPresDflt(const MetrCnfgRec &c, const RegCtx &)
{
    const MsysInfoRec &y = MsysRow(c.Clss.UnitSyst);
    return c.Clss.PrdGrup != 0 ? y.PresRefrLiqd : y.PresRefrGas;
}

// Starts from the product group and adds a bit for the device. A liquid meter with Devc 1 gets
// 0x0D00, a liquid meter of another kind 0x0D01, a gas meter of another kind 0x0001, and a gas
// meter with Devc 1 gets 0.
double MetrCalcOptsDflt(const MetrCnfgRec &c, const RegCtx &)
{
    int32_t n = c.Clss.PrdGrup != 0 ? 0x0D00 : 0;   // density, temperature and pressure correction
    if (c.Clss.Devc != 1)
        n |= 0x0001;                                // downstream static pressure
    return n;
}

namespace {
// Uses the application's decimal symbol at the moment of the call, so texts built here follow a
// change of that setting.
QString Flot(float x) { return SnglText(x, Appl.DcmlSymb); }

// Shared by the pulse and accumulator rollovers. It names 0 as allowed because 0 has a meaning
// there: the counter runs free.
const QString RovrRfse = QStringLiteral("Value must be greater than or equal to 0.");

// The reference conditions: the entry rounds to the measurement system's step.
void RefTempText(RegText &t, const RegCtx &x)
{
    // Limits, default, unit and step come from one row of the unit system, so they change together
    // when the meter's system does. The step is what makes RegShowNote mention rounding.
    const MsysInfoRec &y = MsysRow(x.pMetr->Clss.UnitSyst);
    t.sLo = Flot(y.TempRefrMin);
    t.sHi = Flot(y.TempRefrMax);
    t.sUnit = y.TempUnit;
    t.sDflt = Flot(y.TempRefr);
    t.sCapt = QStringLiteral("Reference temperature (") + y.TempUnit + QLatin1Char(')');
    t.sLabl = QStringLiteral("Base temperature (") + y.TempUnit + QLatin1Char(')');
    t.nStep = y.TempRefrStep;
}

void RefPresText(RegText &t, const RegCtx &x)
{
    const MsysInfoRec &y = MsysRow(x.pMetr->Clss.UnitSyst);
    // The appended letter marks the pressure as absolute, where DfltVaprText appends a g for
    // gauge. It goes into the range, the caption and the label alike, hence the local.
    const QString sUnit = y.PrsUnit + QLatin1Char('a');
    t.sLo = Flot(y.BrPsMin);
    t.sHi = Flot(y.BrPsMax);
    t.sUnit = sUnit;
    // Taken from the function that the row itself names as its default, since this value also
    // depends on the product group.
    t.sDflt = Flot(float(MetrRefPresDflt(*x.pMetr, x)));
    t.sCapt = QStringLiteral("Reference pressure (") + sUnit + QLatin1Char(')');
    t.sLabl = QStringLiteral("Base pressure (") + sUnit + QLatin1Char(')');
    t.nStep = y.PresRefrStep;
}

// A threshold follows the primary input: a frequency, a flow rate or a differential pressure.
template <bool bAlrm> void ThrsText(RegText &t, const RegCtx &x)
{
    // The three branches mirror MetrPrimHigh, which supplies the number behind the sHi text set
    // here. The default is not set, so the row's literal stays.
    const MetrCnfgRec &c = *x.pMetr;
    const QString sWhat = bAlrm ? QStringLiteral("alarm threshold (") : QStringLiteral("flow threshold (");
    QString sCapt, sLabl;
    t.sLo = QStringLiteral("0");
    if (c.Clss.Devc == 1) {
        t.sHi = LmtCnst.FreqMaxText;
        t.sUnit = QStringLiteral("Hz");
        sCapt = sLabl = QStringLiteral("Frequency ");
    } else if (c.Clss.PrmInpt == 1) {
        t.sHi = LmtCnst.FlowMaxText;
        // The flow rate unit is the meter's own choice, so it comes from the meter's unit texts;
        // the differential pressure unit below comes from the unit system.
        t.sUnit = c.Unit.UnitText[10];
        sCapt = QStringLiteral("FR ");
        sLabl = QStringLiteral("Flow rate ");
    } else {
        const MsysInfoRec &y = MsysRow(c.Clss.UnitSyst);
        t.sHi = y.DfPrMaxText;
        t.sUnit = y.DfPrUnit;
        sCapt = QStringLiteral("DP ");
        sLabl = QStringLiteral("Differential pressure ");
    }
    // Composed as input, purpose and unit. With Devc 1 the flow threshold becomes "Frequency flow
    // threshold (Hz)"; only the caption shortens the other two inputs to FR and DP.
    t.sCapt = sCapt + sWhat + t.sUnit + QLatin1Char(')');
    t.sLabl = sLabl + sWhat + t.sUnit + QLatin1Char(')');
}

void PulsRovrText(RegText &t, const RegCtx &)
{
    // The numbers are the counters' ends. A split counter reaches 65535 * 10000 + 9999 =
    // 655359999, a 32-bit one 2^32 - 1 = 4294967295. A 24-bit one stops at 16777215, so its
    // rollover is 16777216, which is also the default of the row.
    t.sNote = QStringLiteral("A number whose value is 1 greater than the highest value that the pulse input card will "
                             "return.  Enter 0 for a free-running pulse input, which rolls over to 0 from 655359999 "
                             "(split) or 4294967295 (32-bit).  Enter 16777216 for a 24-bit pulse input.");
    t.sRfse = RovrRfse;
}

// The file takes any long; the user enters 0 or more.
template <int16_t q> void AcumRovrText(RegText &t, const RegCtx &)
{
    // The template argument is the quantity's index, so three rows share one body and differ only
    // in the name. The name is lowered inside the sentence and kept as it is for the label.
    t.sNote = QStringLiteral("A number whose value is 1 greater than the highest value that the ")
              + QntyName(q).toLower()
              + QStringLiteral(" accumulator may contain.  Enter 0 for a free-running accumulator, which rolls over "
                               "to 0 from 655359999 (split) or 4294967295 (32-bit).");
    t.sRfse = RovrRfse;
    t.sLabl = QntyName(q);
    // The row's own range runs from INT32_MIN, so the limit for typed values has to be set apart
    // from it.
    t.nEntrLo = 0;
}

// The file takes any number; the user enters one up to the measurement system's limit.
void DfltEngyText(RegText &t, const RegCtx &x)
{
    // The row checks nothing (Any), so the bounds for typing come from here. sHi and nEntrHi are a
    // text and a number for the same limit and must be kept in step in the unit system's table.
    const MsysInfoRec &y = MsysRow(x.pMetr->Clss.UnitSyst);
    t.sLo = QStringLiteral("0");
    t.sHi = y.HtVlMaxText;
    t.sUnit = y.EngyUnit + QLatin1Char('/') + y.MassUnit;
    t.sLabl = QStringLiteral("Default heating value (") + t.sUnit + QLatin1Char(')');
    t.nEntrLo = 0;
    t.nEntrHi = y.HtVlMax;
}

void DfltDensText(RegText &t, const RegCtx &x)
{
    // The same entry that StrmDnsLo and StrmDnsHi reach through the context, so the range in the
    // text is the range that is checked. The default stays with the row.
    const DnsUInfoRec &d = DnsUInfo[size_t(DnsURow(x.pMetr->Clss.DnsUnit))];
    t.sLo = Flot(d.Min);
    t.sHi = Flot(d.Max);
    t.sUnit = d.Unit;
    t.sCapt = QStringLiteral("Dflt reference density (") + d.Unit + QLatin1Char(')');
    t.sLabl = QStringLiteral("Default reference density (") + d.Unit + QLatin1Char(')');
}

// The note words the pressure gauge, the refusal not.
void DfltVaprText(RegText &t, const RegCtx &x)
{
    const MsysInfoRec &y = MsysRow(x.pMetr->Clss.UnitSyst);
    // Starts after the first letter, so that the caption can put a small v and the label a capital
    // V in front. VapoSpel supplies what stands between "apo" and "r", which settles the spelling.
    const QString sVapo = QStringLiteral("apo") + VapoSpel() + QStringLiteral("r pressure (") + y.PrsUnit
                          + QStringLiteral("g)");
    t.sLo = QStringLiteral("0");
    t.sHi = y.VapPMaxText;
    t.sUnit = y.PrsUnit;
    // A whole sentence, default included, because the generated note would use sUnit without the
    // g. The refusal is still generated from the range above.
    t.sNote = QStringLiteral("A number between 0 and ") + y.VapPMaxText + QLatin1Char(' ') + y.PrsUnit
              + QStringLiteral("g; default is 0.");
    t.sCapt = QStringLiteral("Dflt v") + sVapo;
    t.sLabl = QStringLiteral("Default V") + sVapo;
}

// The file takes any positive density (else the default); the user enters one of water's.
void WtrDensText(RegText &t, const RegCtx &x)
{
    const MsysInfoRec &y = MsysRow(x.pMetr->Clss.UnitSyst);
    // The two texts and the two entry limits below state the same bounds, so edit them as pairs.
    // The unit is kg/m3 in every unit system; the default and the base temperature named in the
    // label do vary.
    t.sLo = QStringLiteral("900.0");
    t.sHi = QStringLiteral("1200.0");
    t.sDflt = Flot(y.WtrDens);
    t.sLabl = QStringLiteral("Water density at ") + y.TempBaseText + QStringLiteral(" (kg/m3)");
    t.nEntrLo = 900.0;
    t.nEntrHi = 1200.0;
}

// Shown and entered in millionths.
void AlfaText(RegText &t, const RegCtx &x)
{
    const MsysInfoRec &y = MsysRow(x.pMetr->Clss.UnitSyst);
    t.sLo = y.AlfaMinText;
    t.sHi = y.AlfaMaxText;
    // Texts and entry limits are in millionths, while the row's pLo and pHi are in the stored
    // scale; the row's nScal of 1000000 links them. A stored 0.0005 is shown as 500.
    t.sUnit = QStringLiteral("millionths per ") + y.TempUnit;
    t.sCapt = QStringLiteral("Thermal exp'n coef (/") + y.TempUnit + QStringLiteral(" e-6)");
    t.nEntrLo = y.AlfaMinM;
    t.nEntrHi = y.AlfaMaxM;
}

// A table made of shorter tables, joined once.
template <class Rec, size_t... N> std::array<RegFld<Rec>, (N + ...)> RegJoin(const std::array<RegFld<Rec>, N> &...a)
{
    // The length is the sum of the parts, fixed at compile time, so an added row needs no count to
    // be changed. At least one part is required, as a sum over none does not compile.
    std::array<RegFld<Rec>, (N + ...)> r{};
    // The comma fold runs from left to right and moves the iterator on after each part, so the
    // rows keep the order of the arguments. Callers depend on that to place element rows between
    // two hand-written parts.
    auto it = r.begin();
    ((it = std::copy(a.begin(), a.end(), it)), ...);
    return r;
}

// With the array and the index as template arguments, each element gets a function of its own that
// needs no extra data, so its address fits in a row like a member pointer. The index is not
// tested; RegElemRows takes it from the array's own length.
template <class Rec, auto pArr, size_t i> auto &RegElemRef(Rec &r) { return (r.*pArr)[i]; }

// Rows of the elements of an array member, one after another from nWord, with the codec alone.
template <class Rec, auto pArr> auto RegElemRows(int8_t nBlok, int16_t nWord, RegCdec eCdec)
{
    using Arr = std::remove_cvref_t<decltype(std::declval<Rec &>().*pArr)>;
    // A temporary row with the same codec is asked for its size, so the spacing follows the codec.
    // With two words a float, the densitometer parameters from word 12 lie at 12, 14, 16 and so
    // on.
    const int16_t nSize = RegFld<Rec>{.eCdec = eCdec}.Size();
    // The lambda turns the index sequence into a pack, which makes one row for each index. The
    // count comes from std::tuple_size, so the member must be a std::array, and making it longer
    // adds rows, which then claim further words of the block.
    return [&]<size_t... I>(std::index_sequence<I...>) {
        return std::array<RegFld<Rec>, sizeof...(I)>{RegFld<Rec>{
            .pMmbr = &RegElemRef<Rec, pArr, I>, .nBlok = nBlok, .nWord = int16_t(nWord + nSize * int16_t(I)),
            .eCdec = eCdec}...};
    }(std::make_index_sequence<std::tuple_size_v<Arr>>());
}
} // namespace

namespace MetrMap {
using Rec = MetrCnfgRec;
using C = RegCdec;
using K = RegChek;
using R = RegRule;
using U = MsysInfoRec;
// Word numbers below count within the block a row names, so the same number under two blocks is
// two different registers.
constexpr int8_t B1 = MetrBlokCnfg1, B2 = MetrBlokCnfg2, BV = MetrBlokDvid, B3 = MetrBlokCnfg3, B4 = MetrBlokBprt;

// Tag, classification, identification, input scaling, components, reference conditions, pipes and
// thresholds.
auto Inpt()
{
    // The classification stands near the top because limits further down read it: MetrPrimHigh
    // needs the device, the density limits need the unit. Neighbouring rows with one keyword, such
    // as the two of REFCND=, are fields of one line and belong together in this order. The five
    // scalings start ten words apart and take seven each, so input 3 covers words 60 to 66.
    // COMPONENTS= allows 24 bits, one for each component an audit scan holds.
    return std::to_array<RegFld<Rec>>({
        {.pMmbr = &Rec::Tag, .nBlok = B1, .nWord = 10, .eCdec = C::Text, .pKywd = "TAG=", .eChek = K::Text, .nChar = 16},
        {.nBlok = B1, .nWord = 18, .eCdec = C::Rule, .pKywd = "CLASS=", .eChek = K::Rule, .eRule = R::MetrClss, .nSize = 2},
        {.nBlok = BV, .nWord = 0, .eCdec = C::Rule, .pKywd = "DVIDKIND=", .eChek = K::Rule, .nFirm = 0x0207,
         .eRule = R::Dvid, .nSize = 30},
        {.pMmbr = &Rec::NomKfac, .nBlok = BV, .nWord = 30, .eCdec = C::Text, .pKywd = "NKF=", .eChek = K::Text,
         .nChar = 10, .nFirm = 0x0207},
        {.nBlok = B3, .nWord = 0, .eCdec = C::Rule, .pKywd = "PLCFILES=", .eChek = K::Rule, .bPlc = true,
         .eRule = R::PlcA, .nSize = MetrPlcBlokCount},
        {.nBlok = B1, .nWord = 30, .eCdec = C::Rule, .pKywd = "SCALTP=", .eChek = K::Rule, .eRule = R::Iscl,
         .nIndx = 0, .nSize = 7, .pLo = MetrMsys<&U::TempFlotMin>, .pHi = MetrMsys<&U::TempFlotMax>},
        {.nBlok = B1, .nWord = 40, .eCdec = C::Rule, .pKywd = "SCALPS=", .eChek = K::Rule, .eRule = R::Iscl,
         .nIndx = 1, .nSize = 7, .pHi = MetrMsys<&U::PresFlotMax>},
        {.nBlok = B1, .nWord = 50, .eCdec = C::Rule, .pKywd = "SCALDP=", .eChek = K::Rule, .eRule = R::Iscl,
         .nIndx = 2, .nSize = 7, .pHi = MetrPrimHigh},
        {.nBlok = B1, .nWord = 60, .eCdec = C::Rule, .pKywd = "SCALDN=", .eChek = K::Rule, .eRule = R::Iscl,
         .nIndx = 3, .nSize = 7, .pLo = MetrDnsLo, .pHi = MetrDnsHi},
        {.nBlok = B1, .nWord = 70, .eCdec = C::Rule, .pKywd = "SCALWS=", .eChek = K::Rule, .eRule = R::Iscl,
         .nIndx = 4, .nSize = 7, .pHi = MetrWtrCHigh},
        {.pMmbr = &Rec::CmptSlct, .nBlok = B2, .nWord = 0, .eCdec = C::Rule, .pKywd = "COMPONENTS=", .eChek = K::Bits,
         .nHi = 0xFFFFFF, .eRule = R::Cmpt, .nSize = 2, .nDflt = 0},
        {.pMmbr = &Rec::NormTolr, .nBlok = B2, .nWord = 2, .eCdec = C::Word, .pKywd = "NORMTOL=", .eChek = K::Whole,
         .nLo = 0, .nHi = 255, .nDflt = 0},
        {.nBlok = B2, .nWord = 3, .eCdec = C::Rule, .pKywd = "ZPSA=", .eChek = K::Rule, .eRule = R::Zpsa, .nSize = 1},
        {.pMmbr = &Rec::RefTemp, .nBlok = B1, .nWord = 20, .eCdec = C::Flot, .pKywd = "REFCND=", .eChek = K::Rang,
         .pLo = MetrMsys<&U::TempRefrMin>, .pHi = MetrMsys<&U::TempRefrMax>, .pDflt = MetrMsys<&U::TempRefr>,
         .Show = {.pText = RefTempText}},
        {.pMmbr = &Rec::RefPres, .nBlok = B1, .nWord = 22, .eCdec = C::Flot, .pKywd = "REFCND=", .eChek = K::Rang,
         .pLo = MetrMsys<&U::BrPsMin>, .pHi = MetrMsys<&U::BrPsMax>, .pDflt = MetrRefPresDflt,
         .Show = {.pText = RefPresText}},
        {.pMmbr = &Rec::OrfcTemp, .nBlok = B2, .nWord = 30, .eCdec = C::Flot, .pKywd = "PMORFC=", .eChek = K::Rang,
         .pLo = MetrMsys<&U::OrfcTempMin>, .pHi = MetrMsys<&U::OrfcTempMax>, .pDflt = MetrMsys<&U::OrfcTemp>},
        {.pMmbr = &Rec::OrfcDiam, .nBlok = B2, .nWord = 32, .eCdec = C::Flot, .pKywd = "PMORFC=", .eChek = K::Rang,
         .pHi = MetrMsys<&U::DiamMax>, .nDflt = 0},
        {.pMmbr = &Rec::OrfcCoef, .nBlok = B2, .nWord = 34, .eCdec = C::Flot, .pKywd = "PMORFC=", .eChek = K::Rang,
         .pHi = MetrMsys<&U::CoefMax>, .pDflt = MetrMsys<&U::OrfcCoef>},
        {.pMmbr = &Rec::TubeTemp, .nBlok = B2, .nWord = 36, .eCdec = C::Flot, .pKywd = "PMTUBE=", .eChek = K::Rang,
         .pLo = MetrMsys<&U::OrfcTempMin>, .pHi = MetrMsys<&U::OrfcTempMax>, .pDflt = MetrMsys<&U::OrfcTemp>},
        {.pMmbr = &Rec::TubeDiam, .nBlok = B2, .nWord = 38, .eCdec = C::Flot, .pKywd = "PMTUBE=", .eChek = K::Rang,
         .pHi = MetrMsys<&U::DiamMax>, .nDflt = 0},
        {.pMmbr = &Rec::TubeCoef, .nBlok = B2, .nWord = 40, .eCdec = C::Flot, .pKywd = "PMTUBE=", .eChek = K::Rang,
         .pHi = MetrMsys<&U::CoefMax>, .pDflt = MetrMsys<&U::TubeCoef>},
        {.pMmbr = &Rec::FlowThrs, .nBlok = B2, .nWord = 42, .eCdec = C::Flot, .pKywd = "PMDPFT=", .eChek = K::Rang,
         .pHi = MetrPrimHigh, .nDflt = 0, .Show = {.pDflt = "0.0", .pText = ThrsText<false>}},
        {.pMmbr = &Rec::AlrmThrs, .nBlok = B2, .nWord = 44, .eCdec = C::Flot, .pKywd = "PMDPAT=", .eChek = K::Rang,
         .pHi = MetrPrimHigh, .nDflt = 0, .Show = {.pDflt = "0.0", .pText = ThrsText<true>}},
        {.pMmbr = &Rec::VconCoef, .nBlok = B2, .nWord = 46, .eCdec = C::Flot, .pKywd = "PMVDCF=", .eChek = K::Rang,
         .nHi = 1000000.0, .nDflt = 0,
         .Show = {.pLo = "0", .pHi = "1.0e+6", .pDflt = "0.0", .pCapt = "V-cone/Wedge discharge coef",
                  .pLabl = "V-cone/Wedge discharge coefficient"}},
    });
}

// Options, units, rollovers, resettable accumulators, densitometer, archive files and backplane.
auto Unit()
{
    // For rows checked as Bits, nHi is a mask and not a ceiling: 0x7FB7 leaves out bits 3, 6 and
    // 15, and 0x8580 admits bits 7, 8, 10 and 15. The accumulator rollovers accept the whole range
    // of a long from the file, while their callback sets the lower bound for typing. The
    // densitometer type must stay the last row, since MetrFlds appends its parameters straight
    // after it.
    return std::to_array<RegFld<Rec>>({
        {.pMmbr = &Rec::CalcOpts, .nBlok = B1, .nWord = 25, .eCdec = C::WordU, .pKywd = "OPTS_CALC=", .eChek = K::Bits,
         .nHi = 0x7FB7, .pDflt = MetrCalcOptsDflt},
        {.pMmbr = &Rec::CtrlOpts, .nBlok = B1, .nWord = 27, .eCdec = C::WordU, .pKywd = "OPTS_CTRL=", .eChek = K::Bits,
         .nHi = 0x8580, .nDflt = 0},
        {.nBlok = B2, .nWord = 10, .eCdec = C::Rule, .pKywd = "UNITK=", .eChek = K::Rule, .eRule = R::Unit, .nSize = 10},
        {.pMmbr = REG_ELEM(AcumRovr[0]), .nBlok = B2, .nWord = 20, .eCdec = C::Long, .pKywd = "ROLLOVERS=",
         .eChek = K::Rang, .nLo = INT32_MIN, .nHi = INT32_MAX, .nDflt = 100000000, .Show = {.pText = AcumRovrText<0>}},
        {.pMmbr = REG_ELEM(AcumRovr[1]), .nBlok = B2, .nWord = 22, .eCdec = C::Long, .pKywd = "ROLLOVERS=",
         .eChek = K::Rang, .nLo = INT32_MIN, .nHi = INT32_MAX, .nDflt = 100000000, .Show = {.pText = AcumRovrText<1>}},
        {.pMmbr = REG_ELEM(AcumRovr[2]), .nBlok = B2, .nWord = 24, .eCdec = C::Long, .pKywd = "ROLLOVERS=",
         .eChek = K::Rang, .nLo = INT32_MIN, .nHi = INT32_MAX, .nDflt = 100000000, .Show = {.pText = AcumRovrText<2>}},
        {.pMmbr = REG_ELEM(RaslSlct[0]), .nBlok = B2, .nWord = 6, .eCdec = C::Word, .pKywd = "RASLCT=", .eChek = K::Rang, .nHi = 6,
         .nDflt = 3},
        {.pMmbr = REG_ELEM(RaslSlct[1]), .nBlok = B2, .nWord = 7, .eCdec = C::Word, .pKywd = "RASLCT=", .eChek = K::Rang, .nHi = 6,
         .nDflt = 4},
        {.pMmbr = REG_ELEM(RaslSlct[2]), .nBlok = B2, .nWord = 8, .eCdec = C::Word, .pKywd = "RASLCT=", .eChek = K::Rang, .nHi = 6,
         .nDflt = 5},
        {.pMmbr = REG_ELEM(RaslSlct[3]), .nBlok = B2, .nWord = 9, .eCdec = C::Word, .pKywd = "RASLCT=", .eChek = K::Rang, .nHi = 6,
         .nDflt = 1},
        {.pMmbr = &Rec::PulsRovr, .nBlok = B2, .nWord = 4, .eCdec = C::Long, .pKywd = "PULSROVR=", .eChek = K::Rang,
         .nLo = 0, .nHi = INT32_MAX, .nDflt = 16777216,
         .Show = {.pLabl = "Pulse input rollover", .pText = PulsRovrText}},
        // The parameters are on the file's line only for a densitometer (type not 0): the rule reads them.
        {.pMmbr = &Rec::DmtrType, .nBlok = B3, .nWord = 11, .eCdec = C::Word, .pKywd = "DMTR=", .eChek = K::Rule,
         .eRule = R::Dmtr, .nDflt = 0},
    });
}

// What has to follow the densitometer's parameters, which is why these rows are a part of their
// own and not the end of Unit.
auto Tail()
{
    // The two archive rows have a keyword but no block, so they concern the file alone; nIndx is
    // the file number, 0 daily and 1 hourly. The two backplane rows adjoin: 24 words from 0, then
    // 11 from word 24.
    return std::to_array<RegFld<Rec>>({
        // The archive files' lines; their blocks are the archive layout's.
        {.pKywd = "RKVD_OPT=", .eChek = K::Rule, .eRule = R::Rkiv, .nIndx = 0},
        {.pKywd = "RKVH_OPT=", .eChek = K::Rule, .eRule = R::Rkiv, .nIndx = 1},
        {.nBlok = B4, .nWord = 0, .eCdec = C::Rule, .pKywd = "BPRTAZ=", .eChek = K::Rule, .eRule = R::Bprt, .nIndx = 0,
         .nSize = 24},
        {.nBlok = B4, .nWord = 24, .eCdec = C::Rule, .pKywd = "BPRTPV=", .eChek = K::Rule, .eRule = R::Bprt, .nIndx = 1,
         .nSize = 11},
    });
}
} // namespace MetrMap

// Joined at the first call and kept for the life of the program, so the table handed out stays
// valid. The parts are in the order of the lines, and the parameter rows have to come between Unit
// and Tail.
RegTabl<MetrCnfgRec> MetrFlds()
{
    // The densitometer's parameters follow its type.
    static const auto aFld = RegJoin(MetrMap::Inpt(), MetrMap::Unit(),
                                     RegElemRows<MetrCnfgRec, &MetrCnfgRec::DmtrParm>(MetrBlokCnfg3, 12, RegCdec::Flot),
                                     MetrMap::Tail());
    return aFld;
}

int MetrTagChar()
{
    // Taken from the table so that the tag's length is stated in one place. The result is used
    // without a test, so the Tag row must remain in the table.
    return RegRowOf(MetrFlds(), &MetrCnfgRec::Tag)->nChar;
}

// Rows for one stream. Limits that depend on units come through the RegCtx, because the unit
// settings belong to the meter.
RegTabl<StrmCnfg> StrmFlds()
{
    using Rec = StrmCnfg;
    using C = RegCdec;
    using K = RegChek;
    using R = RegRule;
    using U = MsysInfoRec;
    // Most rows lie in the stream's own block; the product description lies in the identification
    // block, past the meter's rows there, which start at words 0 and 30.
    constexpr int8_t BS = MetrBlokStrm, BV = MetrBlokDvid;
    // The order is that of the lines and not of the words: the water density at word 20 comes
    // after words 22 and 24. Limits appear twice, as numbers for the check and as literals for the
    // wording, so 5.0 and "5.0" have to be changed together. The literal defaults, such as "0.6",
    // likewise stand beside functions that supply the value applied. The heating value is checked
    // as Any, and its bounds for typing come from DfltEngyText.
    static const RegFld<Rec> aFld[] = {
        {.pMmbr = &Rec::Opts, .nBlok = BS, .nWord = 0, .eCdec = C::WordU, .pKywd = "OPTIONS=", .eChek = K::Bits,
         .nHi = 0x8180},
        {.pMmbr = &Rec::CvalWord, .nBlok = BS, .nWord = 1, .eCdec = C::Word, .bNoPut = true},
        // Before 2.06 a stream's analysis is a line of its own section: the rule reads and writes it.
        {.pKywd = "ANALYSIS=", .eChek = K::Rule, .eRule = R::StrmAnlz},
        {.pMmbr = &Rec::DfltRd, .nBlok = BS, .nWord = 4, .eCdec = C::Flot, .pKywd = "PMDFRD=", .eChek = K::Rang,
         .nLo = 0.04, .nHi = 5.0, .pDflt = StrmMsys<&U::RelDDflt>,
         .Show = {.pLo = "0.04", .pHi = "5.0", .pDflt = "0.6", .pLabl = "Default relative density"}},
        {.pMmbr = &Rec::Visc, .nBlok = BS, .nWord = 6, .eCdec = C::Flot, .pKywd = "PMVISC=", .eChek = K::Rang,
         .nLo = 0.0, .nHi = 1000000.0, .pDflt = StrmMsys<&U::ViscDflt>,
         .Show = {.pLo = "0", .pHi = "1.0e+6", .pUnit = "cp", .pDflt = "0.010268", .pLabl = "Viscosity (cp)"}},
        {.pMmbr = &Rec::IsxExp, .nBlok = BS, .nWord = 8, .eCdec = C::Flot, .pKywd = "PMISXP=", .eChek = K::Rang,
         .nLo = 1.01, .nHi = 5.0, .pDflt = StrmMsys<&U::IsenDflt>,
         .Show = {.pLo = "1.01", .pHi = "5.0", .pDflt = "1.319800", .pLabl = "Isentropic exponent"}},
        {.pMmbr = &Rec::DfltFpv, .nBlok = BS, .nWord = 10, .eCdec = C::Flot, .pKywd = "PMDFFV=", .eChek = K::Rang,
         .nLo = 0.5, .nHi = 2.0, .pDflt = StrmMsys<&U::FpvDflt>,
         .Show = {.pLo = "0.5", .pHi = "2.0", .pDflt = "1.0", .pLabl = "Default Fpv"}},
        {.pMmbr = &Rec::DfltKfac, .nBlok = BS, .nWord = 12, .eCdec = C::Flot, .pKywd = "PMDFKF=", .eChek = K::Rang,
         .nLo = 0.1, .nHi = 100000000.0, .nDflt = 1,
         .Show = {.pLo = "0.1", .pHi = "1.0e+8", .pDflt = "1.0"}},
        {.pMmbr = &Rec::DfltEngy, .nBlok = BS, .nWord = 14, .eCdec = C::Flot, .pKywd = "PMDFEG=", .eChek = K::Any, .nDflt = 0,
         .Show = {.pDflt = "0.0", .pText = DfltEngyText}},
        {.pMmbr = &Rec::DfltDens, .nBlok = BS, .nWord = 16, .eCdec = C::Flot, .pKywd = "PMDFDN=", .eChek = K::Rang,
         .pLo = StrmDnsLo, .pHi = StrmDnsHi, .nDflt = 0,
         .Show = {.pDflt = "0.0", .pText = DfltDensText}},
        {.pMmbr = &Rec::DfltVapr, .nBlok = BS, .nWord = 18, .eCdec = C::Flot, .pKywd = "PMDFVP=", .eChek = K::Rang,
         .pHi = StrmMsys<&U::VapPMax>, .nDflt = 0,
         .Show = {.pText = DfltVaprText}},
        {.pMmbr = &Rec::DfltCtl, .nBlok = BS, .nWord = 22, .eCdec = C::Flot, .pKywd = "PMDCTL=", .eChek = K::Rang,
         .nLo = 0.5, .nHi = 2.0, .nDflt = 1,
         .Show = {.pLo = "0.5", .pHi = "2.0", .pDflt = "1.0",
                  .pTail = "For a temperature-compensated meter, uncheck Meter Calculation Option \"Temperature "
                           "Correction\" (bit 10) and leave this value at 1.0.",
                  .pLabl = "Default Ctl"}},
        {.pMmbr = &Rec::DfltCpl, .nBlok = BS, .nWord = 24, .eCdec = C::Flot, .pKywd = "PMDCPL=", .eChek = K::Rang,
         .nLo = 0.5, .nHi = 2.0, .nDflt = 1,
         .Show = {.pLo = "0.5", .pHi = "2.0", .pDflt = "1.0", .pLabl = "Default Cpl"}},
        {.pMmbr = &Rec::WtrDens, .nBlok = BS, .nWord = 20, .eCdec = C::Rule, .pKywd = "PMBNDN=", .eChek = K::Pstv,
         .eRule = R::WtrDens, .nSize = 2, .pHi = StrmMsys<&U::WtrDens>, .pDflt = StrmMsys<&U::WtrDens>,
         .Show = {.pCapt = "Water density at 60°F (kg/m3)", .pText = WtrDensText}},
        {.pMmbr = &Rec::Shrk, .nBlok = BS, .nWord = 26, .eCdec = C::Flot, .pKywd = "PMSHRK=", .eChek = K::Rang,
         .nLo = 0.0, .nHi = 1.0, .nFirm = 0x0203, .nDflt = 1,
         .Show = {.pLo = "0", .pHi = "1.0", .pDflt = "1.0", .pLabl = "Shrinkage factor"}},
        {.pMmbr = &Rec::Alfa, .nBlok = BS, .nWord = 28, .eCdec = C::Flot, .pKywd = "PMALFA=", .eChek = K::RangNz,
         .nFirm = 0x0205, .pLo = StrmMsys<&U::AlfaMin>, .pHi = StrmMsys<&U::AlfaMax>, .nDflt = 0,
         .Show = {.pDflt = "0 which will cause a measurement alarm", .pLabl = "Precalculated Alpha", .pText = AlfaText,
                  .nScal = 1000000.0f}},
        {.nBlok = BS, .nWord = 30, .eCdec = C::Rule, .pKywd = "MFLINZ=", .eChek = K::Rule, .eRule = R::Crvg, .nSize = 20},
        {.pMmbr = &Rec::PrdDesc, .nBlok = BV, .nWord = 40, .eCdec = C::Text, .pKywd = "PDSC=", .eChek = K::Text,
         .nChar = 10, .nFirm = 0x0207},
    };
    return aFld;
}

RegTabl<AnlzSlot> AnlzSlotFlds()
{
    using K = RegChek;
    using R = RegRule;
    // Two spellings of one analysis, told apart by nIndx as in the audit table: 1 for floats, 0
    // for fractions scaled by 10000. Without a block these rows concern the file alone.
    static const RegFld<AnlzSlot> aFld[] = {
        {.pKywd = "ANALYSIS_F=", .eChek = K::Rule, .eRule = R::SlotAnlz, .nIndx = 1},
        {.pKywd = "ANALYSIS_S=", .eChek = K::Rule, .eRule = R::SlotAnlz, .nIndx = 0},
    };
    return aFld;
}

// Rows for the running values of a meter. They carry no keyword, check or default, so they
// describe registers alone.
RegTabl<OnlnDataRec> LiveFlds()
{
    using Rec = OnlnDataRec;
    using C = RegCdec;
    using R = RegRule;
    // Five blocks that are numbered separately, so word 0 occurs once in each of them.
    constexpr int8_t BA = LiveBlokAcum, B1 = LiveBlokCalc1, B2 = LiveBlokCalc2, B3 = LiveBlokCalc3, BI = LiveBlokIncr;
    // Much of this runs parallel to the audit scan's table. Raw and scaled inputs and error codes
    // have the same words in both; the increment block matches audit group 6 counted from 340, so
    // PulsFreq is word 6 here and 346 there; Fpv, FlowZ and Ev are the audit words less 118.
    // Members named with a W and a number carry their word in the name, so moving such a row means
    // renaming it. The accumulators take four words a pair from word 4 on.
    static const RegFld<Rec> aFld[] = {
        {.pMmbr = &Rec::PrevPuls, .nBlok = BA, .nWord = 0, .eCdec = C::Long},
        {.pMmbr = &Rec::MstrPuls, .nBlok = BA, .nWord = 2, .eCdec = C::Long},
        // Accumulators, split-double by the meter's control options.
        {.nBlok = BA, .nWord = 4, .eCdec = C::Rule, .eRule = R::Acum, .nSize = 4 * AcumPairCount},

        {.pMmbr = REG_ELEM(PinpRaw[0]), .nBlok = B1, .nWord = 0, .eCdec = C::Long},
        {.pMmbr = REG_ELEM(PinpRaw[1]), .nBlok = B1, .nWord = 2, .eCdec = C::Long},
        {.pMmbr = REG_ELEM(PinpRaw[2]), .nBlok = B1, .nWord = 4, .eCdec = C::Long},
        {.pMmbr = REG_ELEM(PinpRaw[3]), .nBlok = B1, .nWord = 6, .eCdec = C::Long},
        {.pMmbr = REG_ELEM(PinpRaw[4]), .nBlok = B1, .nWord = 8, .eCdec = C::Long},
        {.pMmbr = REG_ELEM(PinpScal[0]), .nBlok = B1, .nWord = 20, .eCdec = C::Flot},
        {.pMmbr = REG_ELEM(PinpScal[1]), .nBlok = B1, .nWord = 22, .eCdec = C::Flot},
        {.pMmbr = REG_ELEM(PinpScal[2]), .nBlok = B1, .nWord = 24, .eCdec = C::Flot},
        {.pMmbr = REG_ELEM(PinpScal[3]), .nBlok = B1, .nWord = 26, .eCdec = C::Flot},
        {.pMmbr = REG_ELEM(PinpScal[4]), .nBlok = B1, .nWord = 28, .eCdec = C::Flot},
        {.pMmbr = &Rec::Calc1W40, .nBlok = B1, .nWord = 40, .eCdec = C::Word},
        {.pMmbr = REG_ELEM(Calc1W41[0]), .nBlok = B1, .nWord = 41, .eCdec = C::WordU},
        {.pMmbr = REG_ELEM(Calc1W41[1]), .nBlok = B1, .nWord = 42, .eCdec = C::WordU},
        {.pMmbr = REG_ELEM(Calc1W41[2]), .nBlok = B1, .nWord = 43, .eCdec = C::WordU},
        {.pMmbr = REG_ELEM(Calc1W41[3]), .nBlok = B1, .nWord = 44, .eCdec = C::WordU},
        {.pMmbr = REG_ELEM(Calc1W70[0]), .nBlok = B1, .nWord = 70, .eCdec = C::Flot},
        {.pMmbr = REG_ELEM(Calc1W70[1]), .nBlok = B1, .nWord = 72, .eCdec = C::Flot},
        {.pMmbr = &Rec::TempBase, .nBlok = B1, .nWord = 94, .eCdec = C::Flot},
        {.pMmbr = &Rec::PresBase, .nBlok = B1, .nWord = 96, .eCdec = C::Flot},
        {.pMmbr = &Rec::AlrmWord, .nBlok = B1, .nWord = 101, .eCdec = C::WordU},
        {.pMmbr = REG_ELEM(ErrCode[0]), .nBlok = B1, .nWord = 102, .eCdec = C::Word},
        {.pMmbr = REG_ELEM(ErrCode[1]), .nBlok = B1, .nWord = 103, .eCdec = C::Word},
        {.pMmbr = REG_ELEM(ErrCode[2]), .nBlok = B1, .nWord = 104, .eCdec = C::Word},
        {.pMmbr = REG_ELEM(ErrCode[3]), .nBlok = B1, .nWord = 105, .eCdec = C::Word},
        {.pMmbr = REG_ELEM(ErrCode[4]), .nBlok = B1, .nWord = 106, .eCdec = C::Word},
        {.pMmbr = REG_ELEM(ErrCode[5]), .nBlok = B1, .nWord = 107, .eCdec = C::Word},
        {.pMmbr = REG_ELEM(ErrCode[6]), .nBlok = B1, .nWord = 108, .eCdec = C::Word},
        {.pMmbr = REG_ELEM(ErrCode[7]), .nBlok = B1, .nWord = 109, .eCdec = C::Word},

        {.pMmbr = &Rec::InptScan, .nBlok = B2, .nWord = 0, .eCdec = C::WordU},
        {.pMmbr = &Rec::CalcScan, .nBlok = B2, .nWord = 1, .eCdec = C::WordU},
        {.pMmbr = &Rec::MolrMass, .nBlok = B2, .nWord = 2, .eCdec = C::Flot},
        {.pMmbr = &Rec::IdelRd, .nBlok = B2, .nWord = 4, .eCdec = C::Flot},
        {.pMmbr = &Rec::RefZ, .nBlok = B2, .nWord = 6, .eCdec = C::Flot},
        {.pMmbr = &Rec::RefDens, .nBlok = B2, .nWord = 10, .eCdec = C::Flot},
        {.pMmbr = &Rec::RelDens, .nBlok = B2, .nWord = 12, .eCdec = C::Flot},
        {.pMmbr = &Rec::FlowZ, .nBlok = B2, .nWord = 14, .eCdec = C::Flot},
        {.pMmbr = &Rec::Fpv, .nBlok = B2, .nWord = 22, .eCdec = C::Flot},
        {.pMmbr = &Rec::Calc2W44, .nBlok = B2, .nWord = 44, .eCdec = C::Flot},
        {.pMmbr = &Rec::PresExtn, .nBlok = B2, .nWord = 46, .eCdec = C::Flot},
        {.pMmbr = &Rec::Calc2W48, .nBlok = B2, .nWord = 48, .eCdec = C::Flot},
        {.pMmbr = REG_ELEM(Calc2W50[0]), .nBlok = B2, .nWord = 50, .eCdec = C::Flot},
        {.pMmbr = REG_ELEM(Calc2W50[1]), .nBlok = B2, .nWord = 52, .eCdec = C::Flot},
        {.pMmbr = &Rec::FlowDens, .nBlok = B2, .nWord = 56, .eCdec = C::Flot},
        {.pMmbr = &Rec::Calc2W60, .nBlok = B2, .nWord = 60, .eCdec = C::Flot},
        {.pMmbr = &Rec::Ev, .nBlok = B2, .nWord = 62, .eCdec = C::Flot},
        {.pMmbr = &Rec::Yfac, .nBlok = B2, .nWord = 64, .eCdec = C::Flot},
        {.pMmbr = &Rec::Cd, .nBlok = B2, .nWord = 66, .eCdec = C::Flot},
        {.pMmbr = &Rec::CmpsFctr, .nBlok = B2, .nWord = 68, .eCdec = C::Flot},
        {.pMmbr = &Rec::TempFctr, .nBlok = B2, .nWord = 76, .eCdec = C::Flot},
        {.pMmbr = &Rec::PresFctr, .nBlok = B2, .nWord = 78, .eCdec = C::Flot},
        {.pMmbr = &Rec::LinrDens, .nBlok = B2, .nWord = 80, .eCdec = C::Flot},

        {.pMmbr = &Rec::ThrmCoef, .nBlok = B3, .nWord = 0, .eCdec = C::Flot},
        {.pMmbr = &Rec::Ctpl, .nBlok = B3, .nWord = 2, .eCdec = C::Flot},
        {.pMmbr = &Rec::Calc3W4, .nBlok = B3, .nWord = 4, .eCdec = C::Flot},
        {.pMmbr = &Rec::Dens15, .nBlok = B3, .nWord = 16, .eCdec = C::Flot},
        {.pMmbr = &Rec::DensCorr, .nBlok = B3, .nWord = 20, .eCdec = C::Flot},
        {.pMmbr = &Rec::VaprPres, .nBlok = B3, .nWord = 22, .eCdec = C::Flot},
        {.pMmbr = &Rec::CplA, .nBlok = B3, .nWord = 24, .eCdec = C::Flot},
        {.pMmbr = &Rec::CplB, .nBlok = B3, .nWord = 26, .eCdec = C::Flot},
        {.pMmbr = &Rec::CplF, .nBlok = B3, .nWord = 28, .eCdec = C::Flot},
        {.pMmbr = &Rec::Ctl, .nBlok = B3, .nWord = 30, .eCdec = C::Flot},
        {.pMmbr = &Rec::Cpl, .nBlok = B3, .nWord = 32, .eCdec = C::Flot},
        {.pMmbr = &Rec::Csw, .nBlok = B3, .nWord = 34, .eCdec = C::Flot},

        {.pMmbr = &Rec::StrtPuls, .nBlok = BI, .nWord = 0, .eCdec = C::Long},
        {.pMmbr = &Rec::CurrPuls, .nBlok = BI, .nWord = 2, .eCdec = C::Long},
        {.pMmbr = &Rec::PulsFreq, .nBlok = BI, .nWord = 6, .eCdec = C::Flot},
        {.pMmbr = &Rec::Kfac, .nBlok = BI, .nWord = 8, .eCdec = C::Flot},
        {.pMmbr = &Rec::MetrFctr, .nBlok = BI, .nWord = 10, .eCdec = C::Flot},
        {.pMmbr = REG_ELEM(Incr[0]), .nBlok = BI, .nWord = 36, .eCdec = C::Flot},
        {.pMmbr = REG_ELEM(Incr[1]), .nBlok = BI, .nWord = 38, .eCdec = C::Flot},
        {.pMmbr = REG_ELEM(Incr[2]), .nBlok = BI, .nWord = 40, .eCdec = C::Flot},
        {.pMmbr = REG_ELEM(Incr[3]), .nBlok = BI, .nWord = 42, .eCdec = C::Flot},
        {.pMmbr = REG_ELEM(Incr[4]), .nBlok = BI, .nWord = 44, .eCdec = C::Flot},
        {.pMmbr = REG_ELEM(Incr[5]), .nBlok = BI, .nWord = 46, .eCdec = C::Flot},
        {.pMmbr = REG_ELEM(Rate[0]), .nBlok = BI, .nWord = LiveRateWord + 0, .eCdec = C::Flot},
        {.pMmbr = REG_ELEM(Rate[1]), .nBlok = BI, .nWord = LiveRateWord + 2, .eCdec = C::Flot},
        {.pMmbr = REG_ELEM(Rate[2]), .nBlok = BI, .nWord = LiveRateWord + 4, .eCdec = C::Flot},
        {.pMmbr = REG_ELEM(Rate[3]), .nBlok = BI, .nWord = LiveRateWord + 6, .eCdec = C::Flot},
        {.pMmbr = REG_ELEM(Rate[4]), .nBlok = BI, .nWord = LiveRateWord + 8, .eCdec = C::Flot},
        {.pMmbr = REG_ELEM(Rate[5]), .nBlok = BI, .nWord = LiveRateWord + 10, .eCdec = C::Flot},
    };
    return aFld;
}

namespace {
// These predicates decide through pWhen whether a row applies to the prover at hand. Type 0 means
// there is none, and nearly every row is then left out.
bool PrvrAny(const PrvrCnfgRec &c) { return c.Type != 0; }
// Type 4 has no pipe, so the rows for volume, temperatures and pressures drop out and the master's
// format comes in.
bool PrvrMetr(const PrvrCnfgRec &c) { return c.Type == 4; }
bool PrvrPipe(const PrvrCnfgRec &c) { return c.Type != 0 && c.Type != 4; }
// A pipe prover's option bit switches a row on. With Type 3 and Opts 0x41, the outlet temperature
// (0x1) and switch bar (0x40) scalings apply, while outlet pressure (0x2) and density (0x8) do
// not. With Type 4 the bits have no effect.
template <int32_t nBit> bool PrvrPipeOpt(const PrvrCnfgRec &c) { return PrvrPipe(c) && (c.Opts & nBit); }
// Here the bit works the other way round: setting 0x20 removes the diameter, wall thickness and
// elasticity rows.
bool PrvrPipeWall(const PrvrCnfgRec &c) { return PrvrPipe(c) && !(c.Opts & 0x20); }
// A prover record carries its own density unit, so no meter is needed from the context, unlike for
// a stream.
double PrvrDnsLo(const PrvrCnfgRec &c, const RegCtx &) { return DnsUInfo[size_t(DnsURow(c.DnsUnit))].Min; }
double PrvrDnsHi(const PrvrCnfgRec &c, const RegCtx &) { return DnsUInfo[size_t(DnsURow(c.DnsUnit))].Max; }
// Ties the run counts together: with 8 runs in total, the selected runs may be 2 to 8 and the
// maximum 8 to 65535, or 0. RunsTotl must therefore be set before the two rows that use it.
double PrvrRunsTotl(const PrvrCnfgRec &c, const RegCtx &) { return c.RunsTotl; }
// This and the next three wrap a constant in the signature a row's limit needs. LmtCnst is read
// when the limit is asked for, not when the table is built.
double LmtMfPrMin(const PrvrCnfgRec &, const RegCtx &) { return LmtCnst.MfPrMin; }
double LmtMfPrMax(const PrvrCnfgRec &, const RegCtx &) { return LmtCnst.MfPrMax; }
double LmtIntpMin(const PrvrCnfgRec &, const RegCtx &) { return LmtCnst.IntpMin; }
double LmtIntpMax(const PrvrCnfgRec &, const RegCtx &) { return LmtCnst.IntpMax; }
} // namespace

namespace PrvrMap {
using Rec = PrvrCnfgRec;
using C = RegCdec;
using K = RegChek;
using R = RegRule;
using U = MsysInfoRec;
// Word numbers in the prover's rows count within these blocks; the scalings have one to
// themselves.
constexpr int8_t B1 = PrvrBlokCnfg1, B2 = PrvrBlokIscl, B3 = PrvrBlokDvid;

// Classification, tag, runs, formats, reference conditions, the pipe and the variation limits' line.
auto Head()
{
    // Several defaults depend on the type, so the classification cannot move down. The pass count
    // starts at 10 for type 3, at 2 for type 2 and at 0 otherwise, yet its row applies to type 3
    // alone. The interpolation ratio starts at 1000 for type 3 and at 1 for the rest, and the
    // master's format at 1 for type 4 and at 0 for the rest. The line with the variation limits
    // closes this part because PrvrFlds appends their words next.
    return std::to_array<RegFld<Rec>>({
        // The classification is read first: it sets the defaults the others start from.
        {.nBlok = B1, .nWord = 8, .eCdec = C::Rule, .pKywd = "CLASS=", .eChek = K::Rule, .eRule = R::PrvrClss, .nSize = 2},
        {.pMmbr = &Rec::Tag, .nBlok = B1, .nWord = 0, .eCdec = C::TextTrim, .pKywd = "TAG=", .eChek = K::Text,
         .nChar = 16, .pWhen = PrvrPipe},
        {.nBlok = B1, .nWord = 96, .eCdec = C::Rule, .pKywd = "PLCFILES=", .eChek = K::Rule, .bPlc = true,
         .eRule = R::PlcA, .nSize = PrvrPlcBlokCount, .pWhen = PrvrAny},
        {.pMmbr = &Rec::Opts, .nBlok = B1, .nWord = 11, .eCdec = C::WordU, .pKywd = "OPTIONS=", .eChek = K::Bits,
         .nHi = 0x77F, .pWhen = PrvrAny},
        {.pMmbr = &Rec::RunsTotl, .nBlok = B1, .nWord = 12, .eCdec = C::Word, .pKywd = "RUNS=", .eChek = K::Rang,
         .nLo = 2, .nHi = 8, .bTght = true, .pWhen = PrvrAny, .nDflt = 8},
        {.pMmbr = &Rec::RunsSlct, .nBlok = B1, .nWord = 13, .eCdec = C::Word, .pKywd = "RUNS=", .eChek = K::Rang,
         .nLo = 2, .pHi = PrvrRunsTotl, .pWhen = PrvrAny},
        {.pMmbr = &Rec::RunsMaxm, .nBlok = B1, .nWord = 14, .eCdec = C::WordU, .pKywd = "RUNS=", .eChek = K::RangNz,
         .nHi = 65535, .pLo = PrvrRunsTotl, .pWhen = PrvrAny, .nDflt = 0},
        {.pMmbr = &Rec::Pass, .nBlok = B1, .nWord = 15, .eCdec = C::Word, .pKywd = "RUNS=", .eChek = K::Rang,
         .nLo = 1, .nHi = 10, .pWhen = [](const Rec &c) { return c.Type == 3; },
         .pDflt = [](const Rec &c, const RegCtx &) { return c.Type == 3 ? 10.0 : c.Type == 2 ? 2.0 : 0.0; }},
        {.pMmbr = &Rec::MinPuls, .nBlok = B1, .nWord = 16, .eCdec = C::WordU, .pKywd = "RUNS=", .eChek = K::Rang,
         .nLo = 10, .nHi = 1000, .pWhen = PrvrAny, .nDflt = 10},
        {.pMmbr = &Rec::MaxTime, .nBlok = B1, .nWord = 17, .eCdec = C::WordU, .pKywd = "RUNS=", .eChek = K::Rang,
         .nLo = 0, .nHi = 10000, .pWhen = PrvrAny, .nDflt = 0},
        {.pMmbr = &Rec::PrvrFmat, .nBlok = B1, .nWord = 20, .eCdec = C::Word, .pKywd = "IFMT=", .eChek = K::Rang,
         .nLo = 1, .nHi = 3, .bTght = true, .pWhen = PrvrAny, .nDflt = 1},
        {.pMmbr = &Rec::MstrFmat, .nBlok = B1, .nWord = 21, .eCdec = C::Word, .pKywd = "IFMT=", .eChek = K::Rang,
         .nLo = 1, .nHi = 3, .pWhen = PrvrMetr,
         .pDflt = [](const Rec &c, const RegCtx &) { return c.Type == 4 ? 1.0 : 0.0; }},
        // The prover volume's unit: the low byte, its text from the module type.
        {.nBlok = B1, .nWord = 18, .eCdec = C::Rule, .pKywd = "VSZU=", .eChek = K::Rule, .eRule = R::Vszu, .nSize = 1,
         .pWhen = PrvrPipe},
        {.pMmbr = &Rec::BaseTemp, .nBlok = B1, .nWord = 24, .eCdec = C::Flot, .pKywd = "REFCND=", .eChek = K::Rang,
         .pLo = PrvrMsys<&U::TempRefrMin>, .pHi = PrvrMsys<&U::TempRefrMax>, .pWhen = PrvrPipe,
         .pDflt = PrvrMsys<&U::TempRefr>},
        {.pMmbr = &Rec::BasePres, .nBlok = B1, .nWord = 26, .eCdec = C::Flot, .pKywd = "REFCND=", .eChek = K::Rang,
         .pLo = PrvrMsys<&U::BrPsMin>, .pHi = PrvrMsys<&U::BrPsMax>, .pWhen = PrvrPipe,
         .pDflt = PrvrMsys<&U::PresRefrLiqd>},
        {.pMmbr = &Rec::MfPrcs, .nBlok = B1, .nWord = 28, .eCdec = C::Flot, .pKywd = "PARMPC=", .eChek = K::Rang,
         .bTght = true, .pLo = LmtMfPrMin, .pHi = LmtMfPrMax, .pWhen = PrvrAny, .nDflt = 0.0001},
        {.pMmbr = &Rec::IntpRato, .nBlok = B1, .nWord = 30, .eCdec = C::Flot, .pKywd = "PARMIR=", .eChek = K::Rang,
         .bTght = true, .pLo = LmtIntpMin, .pHi = LmtIntpMax, .pWhen = PrvrPipe,
         .pDflt = [](const Rec &c, const RegCtx &) { return c.Type == 3 ? 1000.0 : 1.0; }},
        {.pMmbr = &Rec::TubeCoef, .nBlok = B1, .nWord = 32, .eCdec = C::Flot, .pKywd = "PARMXT=", .eChek = K::Nneg,
         .bTght = true, .pWhen = PrvrPipe, .pDflt = PrvrMsys<&U::PrvrTubeCoef>},
        {.pMmbr = &Rec::SbarCoef, .nBlok = B1, .nWord = 34, .eCdec = C::Flot, .pKywd = "PARMXB=", .eChek = K::Nneg,
         .bTght = true, .pWhen = PrvrPipeOpt<0x40>, .pDflt = PrvrMsys<&U::PrvrBarCoef>},
        {.pMmbr = &Rec::BaseVlum, .nBlok = B1, .nWord = 36, .eCdec = C::Flot, .pKywd = "PARMCV=", .eChek = K::Nneg,
         .bTght = true, .pWhen = PrvrPipe, .nDflt = 0},
        {.pMmbr = &Rec::InsdDiam, .nBlok = B1, .nWord = 38, .eCdec = C::Flot, .pKywd = "PARMDI=", .eChek = K::Nneg,
         .bTght = true, .pWhen = PrvrPipeWall, .nDflt = 0},
        {.pMmbr = &Rec::WallThck, .nBlok = B1, .nWord = 40, .eCdec = C::Flot, .pKywd = "PARMTH=", .eChek = K::Nneg,
         .bTght = true, .pWhen = PrvrPipeWall, .nDflt = 0},
        {.pMmbr = &Rec::ElstModl, .nBlok = B1, .nWord = 42, .eCdec = C::Flot, .pKywd = "PARMEM=", .eChek = K::Nneg,
         .bTght = true, .pWhen = PrvrPipeWall, .pDflt = PrvrMsys<&U::PrvrModu>},
        // Variation limits: one line for each that differs from its default, by its code.
        {.pKywd = "VLMT=", .eChek = K::Rule, .eRule = R::Vlmt, .pWhen = PrvrAny},
    });
}

auto Tail()
{
    // Scaling i starts at word 10 * i and takes seven words, so density, number 5, covers 50 to
    // 56. The inlet scalings apply to every pipe prover, the other four only with their option
    // bit. The numbering is the prover's own: 3 is the inlet pressure here and density for a
    // meter.
    return std::to_array<RegFld<Rec>>({
        // Input scalings: inlet temperature, outlet, switch bar, inlet pressure, outlet, density.
        {.nBlok = B2, .nWord = 0, .eCdec = C::Rule, .pKywd = "SCALTI=", .eChek = K::Rule, .eRule = R::Iscl, .nIndx = 0,
         .nSize = 7, .pLo = PrvrMsys<&U::TempFlotMin>, .pHi = PrvrMsys<&U::TempFlotMax>, .pWhen = PrvrPipe},
        {.nBlok = B2, .nWord = 10, .eCdec = C::Rule, .pKywd = "SCALTO=", .eChek = K::Rule, .eRule = R::Iscl, .nIndx = 1,
         .nSize = 7, .pLo = PrvrMsys<&U::TempFlotMin>, .pHi = PrvrMsys<&U::TempFlotMax>, .pWhen = PrvrPipeOpt<0x1>},
        {.nBlok = B2, .nWord = 20, .eCdec = C::Rule, .pKywd = "SCALTB=", .eChek = K::Rule, .eRule = R::Iscl, .nIndx = 2,
         .nSize = 7, .pLo = PrvrMsys<&U::TempFlotMin>, .pHi = PrvrMsys<&U::TempFlotMax>, .pWhen = PrvrPipeOpt<0x40>},
        {.nBlok = B2, .nWord = 30, .eCdec = C::Rule, .pKywd = "SCALPI=", .eChek = K::Rule, .eRule = R::Iscl, .nIndx = 3,
         .nSize = 7, .pHi = PrvrMsys<&U::PresFlotMax>, .pWhen = PrvrPipe},
        {.nBlok = B2, .nWord = 40, .eCdec = C::Rule, .pKywd = "SCALPO=", .eChek = K::Rule, .eRule = R::Iscl, .nIndx = 4,
         .nSize = 7, .pHi = PrvrMsys<&U::PresFlotMax>, .pWhen = PrvrPipeOpt<0x2>},
        {.nBlok = B2, .nWord = 50, .eCdec = C::Rule, .pKywd = "SCALDN=", .eChek = K::Rule, .eRule = R::Iscl, .nIndx = 5,
         .nSize = 7, .pLo = PrvrDnsLo, .pHi = PrvrDnsHi, .pWhen = PrvrPipeOpt<0x8>},
        {.nBlok = B3, .nWord = 0, .eCdec = C::Rule, .pKywd = "DVIDKIND=", .eChek = K::Rule, .eRule = R::Dvid,
         .nSize = 30, .pWhen = PrvrPipe},
    });
}
} // namespace PrvrMap

// Joined once, like the meter's table. The element rows from word 48 carry the codec alone, so no
// pWhen limits them; the condition on the prover's type is on the VLMT= line before them.
RegTabl<PrvrCnfgRec> PrvrFlds()
{
    // The variation limits' words follow their line.
    static const auto aFld = RegJoin(PrvrMap::Head(),
                                     RegElemRows<PrvrCnfgRec, &PrvrCnfgRec::Vlmt>(PrvrBlokCnfg1, 48, RegCdec::Flot),
                                     PrvrMap::Tail());
    return aFld;
}

namespace MetrOnlnMap {
using Rec = MetrOnlnRec;
using C = RegCdec;
using R = RegRule;
// Fills the online record from registers that partly belong to the configuration as well: word 27
// is the same control options word that the meter's table reads and writes, so a change of its
// place has to be made in both.
const RegFld<Rec> aFld[] = {
    {.nBlok = MetrBlokCnfg1, .nWord = 1, .eCdec = C::Rule, .bNoPut = true, .eRule = R::ActvStrm, .nSize = 1},
    {.pMmbr = &Rec::CalbWord, .nBlok = MetrBlokCnfg1, .nWord = 9, .eCdec = C::WordU, .bNoPut = true},
    {.pMmbr = &Rec::CtrlOpts, .nBlok = MetrBlokCnfg1, .nWord = 27, .eCdec = C::WordU, .bNoPut = true},
    {.pMmbr = &Rec::CkAlWord, .nBlok = MetrBlokCkAl, .nWord = 0, .eCdec = C::WordU, .bNoPut = true},
};
} // namespace MetrOnlnMap

RegTabl<MetrOnlnRec> MetrOnlnFlds() { return MetrOnlnMap::aFld; }

namespace RkivMap {
using Rec = RkivCnfg;
using C = RegCdec;
using R = RegRule;
// No row names a block, so the words count from the start of whichever file's layout is being
// handled. Items 0 and 1 are the header's, at words 0 to 3; item 2 is the first the rule takes, at
// words 4 and 5. The rule's size is the block's less those four words, so it follows a change of
// the block's length.
const RegFld<Rec> aFld[] = {
    {.nWord = 0, .eCdec = C::Rule, .eRule = R::RkivType, .nSize = 1},
    {.pMmbr = &Rec::Opts, .nWord = 1, .eCdec = C::WordU},
    {.pMmbr = REG_ELEM(Word[0]), .nWord = 2, .eCdec = C::Word},
    {.pMmbr = REG_ELEM(Word[1]), .nWord = 3, .eCdec = C::Word},
    // Item i of the record type's data items at words 2 * i and 2 * i + 1; the header's items
    // come first, so the rule's words start after Word[1].
    {.nWord = 4, .eCdec = C::Rule, .eRule = R::RkivItem, .nSize = RkivBlokInfo.nSize - 4},
};
} // namespace RkivMap

RegTabl<RkivCnfg> RkivFlds() { return RkivMap::aFld; }

namespace RkivHedrMap {
using Rec = RkivFileStat;
using C = RegCdec;
// Word i of the file's header goes to HedrWord[i] without a rule. The words count from the
// header's start, so daily and hourly files share the table.
const RegFld<Rec> aFld[] = {
    {.pMmbr = REG_ELEM(HedrWord[0]), .nWord = 0, .eCdec = C::Word},
    {.pMmbr = REG_ELEM(HedrWord[1]), .nWord = 1, .eCdec = C::Word},
    {.pMmbr = REG_ELEM(HedrWord[2]), .nWord = 2, .eCdec = C::Word},
    {.pMmbr = REG_ELEM(HedrWord[3]), .nWord = 3, .eCdec = C::Word},
    {.pMmbr = REG_ELEM(HedrWord[4]), .nWord = 4, .eCdec = C::Word},
    {.pMmbr = REG_ELEM(HedrWord[5]), .nWord = 5, .eCdec = C::Word},
};
} // namespace RkivHedrMap

RegTabl<RkivFileStat> RkivHedrFlds() { return RkivHedrMap::aFld; }

namespace RmapGrupMap {
using Rec = RmapGrup;
using C = RegCdec;
// A group is five words: one of flags, then the source registers of four entries, with entry i at
// word i + 1. The codec is unsigned because register numbers can exceed 32767, which a signed word
// would turn negative.
const RegFld<Rec> aFld[] = {
    {.nWord = 0, .eCdec = C::Rule, .eRule = RegRule::RmapFlag, .nSize = 1},
    {.pMmbr = REG_ELEM(Entr[0].SrcReg), .nWord = 1, .eCdec = C::WordU},
    {.pMmbr = REG_ELEM(Entr[1].SrcReg), .nWord = 2, .eCdec = C::WordU},
    {.pMmbr = REG_ELEM(Entr[2].SrcReg), .nWord = 3, .eCdec = C::WordU},
    {.pMmbr = REG_ELEM(Entr[3].SrcReg), .nWord = 4, .eCdec = C::WordU},
};
} // namespace RmapGrupMap

RegTabl<RmapGrup> RmapGrupFlds() { return RmapGrupMap::aFld; }

// A single row is enough: the rule handles the whole MAP= line, so there is no member, block or
// codec to name.
RegTabl<RmapFile> RmapFileFlds()
{
    static const RegFld<RmapFile> aFld[] = {{.pKywd = "MAP=", .eChek = RegChek::Rule, .eRule = RegRule::RmapLine}};
    return aFld;
}
