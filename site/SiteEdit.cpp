/*
 * Backs the site window: it shows and takes the fields of the global SiteCnfg record and fills the
 * bitmap editor for options and status. FldTabl links a field code to its control and record
 * member, and the member leads on to the register table's row for the range. An entry is parsed,
 * range-checked, compared with the stored value and, for integers, passed to RgonRule before it is
 * stored and PjctChng is called. RgonRule may also clear related fields, so the window should read
 * them again after an accepted entry.
 */
#include "site/SiteEdit.h"
#include "project/PjctOper.h"

#include "editors/frmBmap.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/PjctData.h"
#include "platform/NumText.h"
#include "regmap/RegMap.h"
#include "site/SiteEntr.h"

#include <algorithm>
#include <array>
#include <optional>
#include <variant>

namespace {

// One past the last 16-bit address, 65535. A region's start plus its size may equal this but not
// exceed it.
constexpr int32_t RgonEnd = 65536;

using Rec = SiteCnfgRec;

// A typed field: its control, its entry form, and its member, whose row of the site table gives its
// range (a text's length up to its characters). The window keeps its own bound where it differs.
struct FldInfo {
    const char *pCtrl;
    int nBits;        // 0 text, -1 single, 16 or 32 integer
    // Doubles as the key by which Row finds the range, and as the access path for reading and
    // writing the value.
    RegMmbr<Rec> pMmbr;
    // An empty bound falls back on the site table's row.
    std::optional<int32_t> nMin{};
    std::optional<int32_t> nMax{};
};

// The window field's maximum follows the module type.
const std::array<FldInfo, SiteFldCount> FldTabl{{
    {"txtSnam", 0, &Rec::SiteName, 1},
    {"txtPjct", 0, &Rec::PjctName, 1},
    {"txtSlvP", 16, &Rec::SlavPrim},
    {"txtSlvV", 16, &Rec::SlavVirt},
    {"txtEodm", 16, &Rec::EodMint},
    {"txtEohm", 16, &Rec::EohMint},
    {"txtBrPs", -1, &Rec::BaroPres},
    {"txtEdTo", 32, &Rec::EvlgTmot},
    {"txtEdLc", 32, &Rec::EvlgLocn},
    {"txtPtPW", 32, &Rec::PthrWndw},
    {"txtPtWA", 32, &Rec::PthrWordAddr, 100},
    {"txtPtWS", 32, &Rec::PthrWordSize, {}, 65436},
    {"txtPtBA", 32, &Rec::PthrBitsAddr},
    {"txtPtBS", 32, &Rec::PthrBitsSize, {}, 65536},
}};

// Compares member pointers rather than positions, so the two tables may differ in order. Each
// field looked up must have a row in the site table, since reaching the end is undefined
// behaviour.
const RegFld<Rec> &Row(SiteFld f)
{
    for (const RegFld<Rec> &r : SiteFlds<Rec>())
        if (r.pMmbr == FldTabl[size_t(f)].pMmbr)
            return r;
    Q_UNREACHABLE();
}

int32_t Lo(SiteFld f)
{
    const FldInfo &i = FldTabl[size_t(f)];
    return i.nMin ? *i.nMin : int32_t(Row(f).nLo);
}

// The window's own bound comes first, then a text's character count, then the row's upper value.
// The word region's size thus ends at 65436, which is 65536 less the lowest start of 100.
int32_t Hi(SiteFld f)
{
    const FldInfo &i = FldTabl[size_t(f)];
    const RegFld<Rec> &r = Row(f);
    return i.nMax ? *i.nMax : r.eChek == RegChek::Text ? r.nChar : int32_t(r.nHi);
}

// Chosen by the barometric unit, with anything but 1 using row 0.
const MsysInfoRec &BrPsRow() { return MsysInfo[SiteCnfg.BaroUnit == 1 ? 1 : 0]; }

QString Betw(int32_t a, int32_t b) { return QStringLiteral("%1 and %2").arg(a).arg(b); }

// Valid for the two text fields only; std::get throws for a member of another type.
QString &TextFld(SiteFld f) { return SiteCnfg.*std::get<QString Rec::*>(FldTabl[size_t(f)].pMmbr); }

// The integer fields' storage, widened.
int32_t IntgGet(SiteFld f)
{
    // Stays 0 for an empty entry or a member that is not an integer, so the same code compiles for
    // every member type in the variant.
    int32_t n = 0;
    std::visit([&n](auto p) {
        if constexpr (!std::is_same_v<decltype(p), std::monostate>) {
            if constexpr (std::is_integral_v<std::remove_cvref_t<decltype(RegRef(p, SiteCnfg))>>)
                n = int32_t(RegRef(p, SiteCnfg));
        }
    }, FldTabl[size_t(f)].pMmbr);
    return n;
}

// Narrows to the member's own width without a check, so the value must have passed InRnge before.
void IntgPut(SiteFld f, int32_t n)
{
    std::visit([n](auto p) {
        if constexpr (!std::is_same_v<decltype(p), std::monostate>) {
            auto &v = RegRef(p, SiteCnfg);
            using T = std::remove_reference_t<decltype(v)>;
            if constexpr (std::is_integral_v<T>)
                v = T(n);
        }
    }, FldTabl[size_t(f)].pMmbr);
}

QString RngeMsg(SiteFld f)
{
    switch (f) {
    case SiteFldSnam: case SiteFldPjct:
        return QStringLiteral("Length must lie between %1.").arg(Betw(Lo(f), Hi(f)));
    case SiteFldBrPs:
        return QStringLiteral("Value must lie between 0 and %1 %2a.").arg(BrPsRow().BrPsMaxText, BrPsRow().PrsUnit);
    case SiteFldEdLc:
        return QStringLiteral("Value must equal 0 or lie between 100 and 65420.");
    case SiteFldPtWA:
        return QStringLiteral("Value must equal 0 or lie between 100 and 65535.");
    case SiteFldPtPW:
        return QStringLiteral("Value must lie between 0 and %1.").arg(MdlTCurr.PtWT);
    default:
        return QStringLiteral("Value must lie between %1.").arg(Betw(Lo(f), Hi(f)));
    }
}

// The window size is limited by the module type instead of the table. Two addresses also accept 0
// for "unused" below their real minimum: for the word address 0 passes, 99 fails and 100 passes.
bool InRnge(SiteFld f, int32_t n)
{
    if (f == SiteFldPtPW)
        return n >= 0 && n <= MdlTCurr.PtWM;
    if (f == SiteFldEdLc || f == SiteFldPtWA)
        return n == 0 || (n >= Lo(f) && n <= Hi(f));
    return n >= Lo(f) && n <= Hi(f);
}

// The pass-through and event-log rules for a value that differs from the stored one: an empty
// text when accepted (side effects applied), else the refusal.
QString RgonRule(SiteFld f, int32_t n)
{
    SiteCnfgRec &c = SiteCnfg;
    const QString sSumW = QStringLiteral("The total value of Region size and Region addres must be less equal to 65536");
    switch (f) {
    case SiteFldPtPW:
        // Without a window neither region can be used, so both are emptied along with it.
        if (n == 0)
            c.PthrWordAddr = c.PthrWordSize = c.PthrBitsAddr = c.PthrBitsSize = 0;
        break;
    case SiteFldPtWA:
        // A nonzero address needs a window and a size already stored, so the order of entry is
        // window, size, address.
        if (n != 0 && (c.PthrWndw == 0 || c.PthrWordSize == 0))
            return QStringLiteral("You cannot set the value if either Max PLC window size and Region size is 0");
        // With a size of 1000, address 64536 reaches exactly 65536 and passes, while 64537 is
        // refused.
        if (n + c.PthrWordSize > RgonEnd)
            return sSumW;
        break;
    case SiteFldPtWS:
        // An empty region keeps no address. This case comes before the window test, so a region
        // can be cleared at any time.
        if (n == 0) {
            c.PthrWordAddr = 0;
            break;
        }
        if (c.PthrWndw == 0)
            return QStringLiteral("You can not set the value if Max PLC window size is 0");
        if (n + c.PthrWordAddr > RgonEnd)
            return sSumW;
        break;
    case SiteFldPtBA:
        if (n + c.PthrBitsSize > RgonEnd)
            return QStringLiteral("The total value of Region Size and Region Address must be less than or equal to 65536");
        break;
    case SiteFldPtBS:
        if (n == 0) {
            c.PthrBitsAddr = 0;
            break;
        }
        if (c.PthrWndw == 0)
            return QStringLiteral("You cannot set the value if Max PLC window size is 0");
        if (n + c.PthrBitsAddr > RgonEnd)
            return QStringLiteral("The total value of Region size and Region address must be less than or equal to 65536");
        break;
    case SiteFldEdLc:
        if (n == 0)
            c.PthrBitsAddr = 0;
        break;
    default:
        break;
    }
    return QString();
}

} // namespace

QString SiteFldCtrl(SiteFld f)
{
    return QLatin1String(FldTabl[size_t(f)].pCtrl);
}

// Integer fields print without grouping; only the pressure uses the program's decimal symbol.
QString SiteFldText(SiteFld f)
{
    switch (f) {
    case SiteFldSnam: case SiteFldPjct: return TextFld(f);
    case SiteFldBrPs: return SnglText(SiteCnfg.BaroPres, Appl.DcmlSymb);
    default: return QString::number(IntgGet(f));
    }
}

QString SiteFldNote(SiteFld f)
{
    switch (f) {
    case SiteFldSnam: case SiteFldPjct:
        return QStringLiteral("Between 1 and %1 characters.").arg(Hi(f));
    case SiteFldEodm:
        return QStringLiteral("A number between 0 and 1439.") + CRLF
            + QStringLiteral("This is the minute of the day at which daily archives are written.");
    case SiteFldEohm:
        return QStringLiteral("A number between 0 and 59.") + CRLF
            + QStringLiteral("This is the minute of the hour at which hourly archives are written.");
    case SiteFldBrPs: {
        const MsysInfoRec &r = BrPsRow();
        return QStringLiteral("Between 0 and %1 %2a; default is %3.").arg(r.BrPsMaxText, r.PrsUnit, r.BrPsStdText);
    }
    case SiteFldEdLc:
        return QStringLiteral("0, or a number between 100 and 65420.");
    case SiteFldPtPW:
        return QStringLiteral("0, or a number not greater than %1.").arg(MdlTCurr.PtWT);
    case SiteFldPtWA:
        return QStringLiteral("0, or a number between 100 and 65535.");
    default:
        return QStringLiteral("A number between %1.").arg(Betw(Lo(f), Hi(f)));
    }
}

// Returns true for an accepted entry, including one equal to the stored value, which does not mark
// the project. On false sMsg holds the reason and the record is unchanged.
bool SiteFldEntr(SiteFld f, const QString &sText, QString &sMsg)
{
    sMsg.clear();
    if (f == SiteFldSnam || f == SiteFldPjct) {
        const QString s = sText.trimmed();
        if (s.size() < Lo(f) || s.size() > Hi(f)) {
            sMsg = RngeMsg(f);
            return false;
        }
        if (s != TextFld(f)) {
            TextFld(f) = s;
            PjctChng();
        }
        return true;
    }
    if (f == SiteFldBrPs) {
        float x = 0;
        if (!EntrFlot(sText, x) || x < 0 || x > BrPsRow().BrPsMax) {
            sMsg = RngeMsg(f);
            return false;
        }
        if (x != SiteCnfg.BaroPres) {
            SiteCnfg.BaroPres = x;
            PjctChng();
        }
        return true;
    }
    int32_t n = 0;
    if (!SiteEntrIntg(sText, FldTabl[size_t(f)].nBits, n) || !InRnge(f, n)) {
        sMsg = RngeMsg(f);
        return false;
    }
    // Has to come before RgonRule, whose clearing of related fields is meant for a changed value
    // only.
    if (n == IntgGet(f))
        return true;
    // Judges the new number against the other fields as stored, and clears dependants only on
    // paths that accept, so a refusal here has no side effects.
    sMsg = RgonRule(f, n);
    if (!sMsg.isEmpty())
        return false;
    IntgPut(f, n);
    PjctChng();
    return true;
}

QString SiteBrPsLabl()
{
    return QStringLiteral("Barometric pressure (%1a)").arg(BrPsRow().PrsUnit);
}

void SiteIoptDefn(BmapDefn &d)
{
    BmapDefnInit(d);
    d.Cptn = QStringLiteral("Site Options");
    d.HelpId = 26336;
    d.GrupCptn[0] = d.GrupCptn[1] = QStringLiteral(" ");
    d.BitLabl[0] = QStringLiteral("Read Unix timestamps in virtual slave");
    d.BitLabl[1] = QStringLiteral("Event log unlocked");
    d.BitLabl[2] = QStringLiteral("Barometric pressure in psia (else in kPaa)");
    d.BitLabl[3] = QStringLiteral("Event-log process input range alarms");
    d.BitLabl[4] = QStringLiteral("Hard passwords");
    // Older firmware leaves these bits without a label; bit 13 also depends on the module type.
    if (FirmVrsn >= 0x0205) {
        d.BitLabl[5] = QStringLiteral("Process input out of range use last-good value");
        d.BitLabl[12] = QStringLiteral("Analyses are packed in the module");
        if (MdlTCurr.AnBp)
            d.BitLabl[13] = QStringLiteral("Analyses are packed over the backplane");
    }
    for (int g = 0; g < 2; ++g) {
        d.ClerColr[size_t(g)] = BmapBtnText;
        d.SetColr[size_t(g)] = 0x008000;
        d.GreyGrup[size_t(g)] = true;
    }
    d.EditMask = MdlTCurr.Iopt;
    d.ModlFlag = true;
    d.OkStyl = false;
    d.Valu = SiteCnfg.Opts;
}

namespace {

// Shared by the two read-only views: an edit mask of 0 leaves no bit open to change. Call it after
// BmapDefnInit, as it fills in only part of the definition.
void ViewDefn(BmapDefn &d, int nGrup, int32_t nValu)
{
    for (int g = 0; g < nGrup; ++g)
        d.GrupCptn[size_t(g)] = QStringLiteral(" ");
    for (int g = 0; g < 2; ++g) {
        d.ClerColr[size_t(g)] = BmapBtnText;
        d.SetColr[size_t(g)] = 0x004080;
    }
    d.EditMask = 0;
    d.ModlFlag = true;
    d.Valu = nValu;
}

} // namespace

void SiteEdPtDefn(BmapDefn &d)
{
    BmapDefnInit(d);
    d.Cptn = QStringLiteral("Event log sessions");
    d.BitLabl[0] = QStringLiteral("Backplane active");
    for (int i = 1; i <= 3; ++i)
        d.BitLabl[size_t(i)] = QStringLiteral("Port %1 active").arg(i);
    ViewDefn(d, 1, SiteImage.EvlgSesn);
}

void SiteStatDefn(BmapDefn &d)
{
    BmapDefnInit(d);
    d.Cptn = QStringLiteral("Site Status");
    d.HelpId = 26315;
    d.BitLabl[0] = MdlTCurr.Mnam + QStringLiteral(" released");
    // The label appears only for firmware code 0x0105 and above, taken from the module's image
    // rather than from FirmVrsn.
    if (SiteImage.FirmCode >= 0x0105)
        d.BitLabl[1] = QStringLiteral("Checksum alarm");
    d.BitLabl[4] = QStringLiteral("PLC halted, offline, or missing");
    d.BitLabl[5] = QStringLiteral("Measurement configuration changed");
    d.BitLabl[6] = QStringLiteral("Power-up");
    d.BitLabl[7] = QStringLiteral("Cold start");
    d.BitLabl[8] = QStringLiteral("Hard passwords");
    ViewDefn(d, 2, int32_t(SiteImage.SiteStat));
}

bool SiteIoptSet(int32_t nOpts)
{
    SiteCnfgRec &c = SiteCnfg;
    if (nOpts == c.Opts)
        return false;
    // Bit 2 is the psia or kPaa choice, and the exclusive-or shows whether it flips: going from
    // 0x0001 to 0x0005 gives 4. The pressure default is then applied after the new options are
    // stored; other option changes keep the entered pressure.
    const bool bUnit = ((nOpts ^ c.Opts) & 0x0004) != 0;
    c.Opts = nOpts;
    if (bUnit)
        BrPsDflt();
    PjctChng();
    return true;
}

// Merges the change flags of the site, meters and streams into one word, so nonzero means that at
// least one is set. From the site status only 0x20 counts, which is bit 5, "Measurement
// configuration changed".
uint16_t SiteChngSumm()
{
    const SiteImageRec &s = SiteImage;
    uint16_t n = uint16_t(s.SiteStat & 0x20);
    n |= uint16_t(s.ChngFlag[1]);
    // The module's counts are capped at the array sizes, so the loops stay inside the image.
    const int nMtrs = std::min<int>(MdlTCurr.Mtrs, MetrMax);
    const int nStrs = std::min<int>(MdlTCurr.Strs, StrmMax);
    for (int m = 1; m <= nMtrs; ++m) {
        // Entry 1 belongs to the site, so meter 1 is at index 2, whereas the stream table counts
        // both of its indexes from 0.
        n |= uint16_t(s.ChngFlag[1 + m]);
        for (int k = 1; k <= nStrs; ++k)
            n |= uint16_t(s.StrmChng[k - 1][m - 1]);
    }
    return n;
}

bool SiteSame(const SiteCnfgRec &a, const SiteCnfgRec &b)
{
    // Whether the record is whole and when it last changed are not the configuration.
    SiteCnfgRec x = a;
    // Members copied from b compare equal and so drop out; the parameter a itself is not altered.
    x.Vald = b.Vald;
    x.ChngTime = b.ChngTime;
    x.ChngTimeText = b.ChngTimeText;
    return x == b;
}
