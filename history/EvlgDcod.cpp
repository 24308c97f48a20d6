/*
 * Turns one event record into the six texts of a grid row. EvlgEvntDcod splits the ID tag: with
 * its top bit set the record is a data change, whose tag fields go to EvlgTagDcod for the
 * description and whose value type goes to ValuText for both values; otherwise a code selects a
 * fixed event text. EvlgTagDcod picks one of four scope tables by meter and stream, then looks up
 * group, subgroup and item there. The texts also depend on MdlTCurr, FirmVrsn and Appl.DcmlSymb,
 * so the same record can read differently once these change.
 */
#include "history/EvlgDcod.h"

#include "forms/EntryUtil.h"
#include "model/ApplGlob.h"
#include "model/MdlType.h"
#include "platform/NumText.h"

#include <QStringList>
#include <cstring>

namespace {

// One group of a scope: its text, the texts of its subgroups and items by number (an empty list
// means the field must be 0 and adds no text), and whether it exists only with PLC images.
struct GrupDefn {
    int nGrup;
    QString sGrup;
    QStringList aSubg;
    QStringList aItem;
    bool bPlc = false;
};

// Both ends are included, and nAdd shifts the printed number but not the list position:
// Nmbrd("cmpt ", 0, 23, 1) gives 24 texts, and position 0 reads "cmpt 1".
QStringList Nmbrd(const QString &sPfix, int nFrst, int nLast, int nAdd = 0)
{
    QStringList a;
    for (int i = nFrst; i <= nLast; ++i)
        a << sPfix + QString::number(i + nAdd);
    return a;
}

// Serves as the items of meter group 0 and the subgroups of meter group 4, so a change here alters
// both.
const QStringList &Inpt()
{
    static const QStringList a{"temperature", "pressure", "prim input", "density", "water"};
    return a;
}
const QStringList &LoHi()
{
    static const QStringList a{"lo", "hi", "df", "md"};
    return a;
}

// In all four scope tables a text's position in its list is the number the tag carries: inserting
// or reordering texts renames events. Group numbers may have gaps, and a number without an entry
// decodes as unknown.
const std::vector<GrupDefn> &SiteScop()
{
    static const std::vector<GrupDefn> a{
        {0, "site options", {}, {}},
        {1, "", {"barometric pressure"}, {}},
        {8, "", Nmbrd("arbitrary value #", 0, 9), {}},
        {15, "PLC img", {"supervisory out", "supervisory in", "wallclock", "Modbus gateway", "Modbus pass-thru", "Modbus master"}, {}, true},
    };
    return a;
}

// In group 11 six named items fill positions 0 to 5, so the numbered ones start at 6 and position
// 6 reads "calb val 6". An item of 15 lies past the end and is unknown.
const std::vector<GrupDefn> &MetrScop()
{
    static const std::vector<GrupDefn> a{
        {0, "", {"input calib", "inp rng alm"}, Inpt()},
        {1, "class", {}, {"device & eng units", "product"}},
        {2, "", {"ref temperature", "ref pressure"}, {}},
        {3, "options", {"calculation", "control"}, {}},
        {4, "prcs in", Inpt(), LoHi()},
        {5, "analysis cmpt selection", {}, {}},
        {6, "pulse inp rollover", {}, {}},
        {7, "units", {"prim inp", "mass flow period", "mass flow units", "mass accum units", "energy flow period",
                      "energy flow units", "energy accum units", "vol flow period", "vol flow units", "vol accum units"}, {}},
        {8, "accum rollover", {"mass", "energy", "vol"}, {}},
        {9, "", {"orifice meas temp", "orifice meas diam", "orifice coef exp", "pipe meas temp", "pipe meas diam",
                 "pipe coef exp", "prim input flow thrsh", "prim input alarm thrsh", "V-cone coef disch"}, {}},
        {10, "analysis config", {}, {}},
        {11, "densitometer", {}, QStringList{"type", "calb temp", "calb pres", "calb val K0", "calb val K1", "calb val K2"}
                                     + Nmbrd("calb val ", 6, 14)},
        {15, "PLC img", {"prc input &c out", "results in", "archive in"}, {}, true},
    };
    return a;
}

// Groups 3 and 4 have 24 items, more than a four-bit item field can count. EvlgEvntDcod folds the
// subgroup into the item beforehand, which is why their subgroup list is empty.
const std::vector<GrupDefn> &StrmScop()
{
    static const std::vector<GrupDefn> a{
        {0, "options", {}, {}},
        {1, "", {"dflt rel dens", "viscosity", "isentr exp", "dflt Fpv", "Kfac", "dflt energy", "dflt ref dens",
                 "dflt vap pres", "water dens @ API base", "dflt Ctl", "dflt Cpl", "shrinkage fac", "precalc alfa"}, {}},
        {2, "MF curve", {}, {"pt 1, factor", "pt 1, rate", "pt 2, factor", "pt 2, rate", "pt 3, factor", "pt 3, rate",
                             "pt 4, factor", "pt 4, rate", "pt 5, factor", "pt 5, rate"}},
        {3, "mole frac 16b", {}, Nmbrd("cmpt ", 0, 23, 1)},
        {4, "mole frac 32b", {}, Nmbrd("cmpt ", 0, 23, 1)},
    };
    return a;
}

// The 16 items of group 7 use up the four-bit item field, so the list has no room to grow.
const std::vector<GrupDefn> &PrvrScop()
{
    static const std::vector<GrupDefn> a{
        {1, "class", {}, {"type, m-meter", "eng units"}},
        {2, "options", {}, {}},
        {3, "", {}, {"total runs/prove", "selected runs/prove", "max runs before abort", "passes/run", "min Kpulses/run",
                     "max seconds/run"}},
        {4, "pulse in fmt", {"run/pass", "m-meter"}, {}},
        {5, "", {"ref temp", "ref pres"}, {}},
        {6, "", {"MF precision", "pulse interp'n ratio", "barrel linear exp coef", "swbar linear exp coef",
                 "calibrated volume", "inside diameter", "wall thickness", "mod of elasticity"}, {}},
        {7, "varlmt", {}, {"mtr temp", "pvr inlet temp", "pvr outlet temp", "pvr in-out temp", "pvr temp", "pvr-mtr temp",
                           "swbar temp", "mtr pres", "pvr inlet pres", "pvr outlet pres", "pvr in-out pres", "pvr pres",
                           "pvr-mtr pres", "density", "water", "mtr flowrate"}},
        {8, "prcs in", {"inlet tmp", "outlet tmp", "swbar tmp", "inlet prs", "outlet prs"}, LoHi()},
        {15, "PLC img", {"prover out", "prover in"}, {}, true},
    };
    return a;
}

// The text of a field: "" for a field that must be 0 and is, none (false) when it does not fit.
bool FldText(const QStringList &a, int n, QString &s)
{
    if (a.isEmpty()) {
        s.clear();
        return n == 0;
    }
    if (n < 0 || n >= a.size())
        return false;
    s = a[n];
    return true;
}

QString DateText(uint32_t n) { return n == 0 ? QStringLiteral("<clock not set>") : DttmText(n); }

// The cast only satisfies HexFld's signed parameter; the 32 bits stay as they are.
QString Hex8(uint32_t n) { return HexFld(int32_t(n), 8) + QLatin1Char('h'); }

// A data-change value by its value type; the divisions truncate the signed value toward zero.
QString ValuText(int nType, uint32_t v)
{
    const int32_t s = int32_t(v);
    switch (nType) {
    case 15: return EvlgFltOrLive(v);
    // 1234h (4660) gives 1, 2 and 52, shown as "1,2,52"; type 13 shows the same value as "18,52".
    // Shifts in place of the divisions would change negative values: -1 as type 13 reads "0,255",
    // not "255,255".
    case 14: return QStringLiteral("%1,%2,%3").arg((s / 4096) & 15).arg((s / 256) & 15).arg(s & 255);
    case 13: return QStringLiteral("%1,%2").arg((s / 256) & 255).arg(s & 255);
    default: return QString::number(s);
    }
}

} // namespace

EvlgRow EvlgTitlRow()
{
    return {QStringLiteral("Event"), QStringLiteral("ID tag"), QStringLiteral("Description"),
            QStringLiteral("Timestamp"), QStringLiteral("Old value"), QStringLiteral("New value")};
}

QString EvlgFltOrLive(uint32_t nBits)
{
    // This pattern is the single-precision positive infinity. It is tested on the bits, before any
    // conversion, so it never reaches SnglText as a number.
    if (nBits == 0x7F800000u)
        return QStringLiteral("<live>");
    float f;
    // Copies the bit pattern; a cast would convert the integer's numeric value instead.
    std::memcpy(&f, &nBits, sizeof f);
    return SnglText(f, Appl.DcmlSymb);
}

// Meter and stream both nonzero select the stream tables, a meter alone the meter tables, neither
// the site tables. Stream 1 without a meter means the prover, but only from firmware 207h on.
QString EvlgTagDcod(int nMetr, int nStrm, int nGrup, int nSubg, int nItem)
{
    // Built from the raw numbers up front because each failing exit below returns it, so no part
    // of an unreadable tag is lost.
    const QString sUnkn = QStringLiteral("*unkn* Mt%1/Sm%2/Gp%3/Sg%4/It%5").arg(nMetr).arg(nStrm).arg(nGrup).arg(nSubg).arg(nItem);
    // A star marks a meter or stream number above what the current model has: with two meters,
    // meter 3 reads "03*". The event is still decoded.
    const QString sMetr = QStringLiteral("%1").arg(nMetr, 2, 10, QLatin1Char('0')) + (nMetr > MdlTCurr.Mtrs ? "*" : "");
    const QString sStrm = QString::number(nStrm) + (nStrm > MdlTCurr.Strs ? "*" : "");
    QString sPfix;
    const std::vector<GrupDefn> *pScop = nullptr;
    if (nMetr != 0 && nStrm != 0) {
        sPfix = QStringLiteral("M") + sMetr + QStringLiteral("S") + sStrm;
        pScop = &StrmScop();
    } else if (nMetr != 0) {
        sPfix = QStringLiteral("Mt") + sMetr;
        pScop = &MetrScop();
    } else if (nStrm == 0) {
        sPfix = QStringLiteral("Site");
        pScop = &SiteScop();
    } else if (nStrm == 1 && FirmVrsn >= 0x207) {
        sPfix = QStringLiteral("Prover");
        pScop = &PrvrScop();
    } else
        return sUnkn;
    for (const GrupDefn &g : *pScop) {
        if (g.nGrup != nGrup)
            continue;
        if (g.bPlc && !MdlTCurr.PlcI)
            return sUnkn;
        QString sSubg, sItem;
        // One field that does not fit makes the whole description unknown, rather than giving a
        // partly right one.
        if (!FldText(g.aSubg, nSubg, sSubg) || !FldText(g.aItem, nItem, sItem))
            return sUnkn;
        QString s = sPfix;
        // Empty texts are skipped so that no bare colon appears. Meter 1, stream 2, group 2, item
        // 3 gives "M01S2: MF curve: pt 2, rate" when the model has that meter and stream.
        for (const QString &t : {g.sGrup, sSubg, sItem})
            if (!t.isEmpty())
                s += QStringLiteral(": ") + t;
        return s;
    }
    return sUnkn;
}

void EvlgEvntDcod(EvlgRow &row, uint16_t nEvnt, RegWordsC w)
{
    const auto L = [w](int k) { return uint32_t(RegLongGet(w, k)); };
    const uint32_t nTag = L(EvlgRcrdTag);
    const uint32_t nOld = L(EvlgRcrdOld), nNew = L(EvlgRcrdNew);
    // Clears what the caller's row held, since several events below leave one or both value texts
    // unset.
    row = EvlgRow();
    row[0] = QString::number(nEvnt);
    row[1] = Hex8(nTag);
    // Bit 30 of the tag adds the mark that the report's footnote explains.
    row[3] = DateText(L(EvlgRcrdTime)) + ((nTag & 0x40000000u) ? QStringLiteral(" (*)") : QString());
    const int nMetr = int((nTag >> 24) & 31);
    if (nTag & 0x80000000u) {
        // Bits 12 to 15 are not read. Tag 81200317h splits into meter 1, stream 2, type 0, group
        // 3, subgroup 1, item 7.
        int nStrm = int((nTag >> 20) & 15), nType = int((nTag >> 16) & 15);
        int nGrup = int((nTag >> 8) & 15), nSubg = int((nTag >> 4) & 15), nItem = int(nTag & 15);
        // For the mole fractions, subgroup and item form one eight-bit index: subgroup 1, item 7
        // becomes item 23, "cmpt 24". The subgroup must then be 0, or the lookup in its empty list
        // would fail.
        if (nMetr != 0 && nStrm != 0 && (nGrup == 3 || nGrup == 4)) {
            nItem = 16 * nSubg + nItem;
            nSubg = 0;
        }
        row[2] = EvlgTagDcod(nMetr, nStrm, nGrup, nSubg, nItem);
        row[4] = ValuText(nType, nOld);
        row[5] = ValuText(nType, nNew);
        return;
    }
    // The meter bits lie above the code and are masked off here; cases 5 and 7 still show the
    // meter.
    const uint32_t nCode = nTag & 0xFFFFFF;
    switch (nCode) {
    case 0: row[2] = QStringLiteral("Never used"); break;
    case 1: row[2] = QStringLiteral("Download"); break;
    case 2: row[2] = QStringLiteral("Cold start"); break;
    case 3:
        row[2] = QStringLiteral("Power-up");
        row[4] = DateText(nOld);
        break;
    case 4:
        row[2] = QStringLiteral("PLC mode change");
        row[4] = nOld != 0 ? QStringLiteral("offline") : QStringLiteral("online");
        row[5] = nNew != 0 ? QStringLiteral("offline") : QStringLiteral("online");
        break;
    case 5:
    case 7:
        row[2] = nCode == 7 ? QStringLiteral("Stream change (mtr %1)").arg(nMetr)
                 : nMetr == 0 ? QStringLiteral("Checksum alarm (site)")
                              : QStringLiteral("Checksum alarm (mtr %1)").arg(nMetr);
        row[4] = QString::number(int32_t(nOld));
        row[5] = QString::number(int32_t(nNew));
        break;
    case 6:
        row[2] = QStringLiteral("Wallclock change");
        row[4] = DateText(nOld);
        row[5] = DateText(nNew);
        break;
    default:
        // Only the top three bits are dropped, so the meter number stays in the decimal shown:
        // code 9 from meter 1 reads 16777225.
        row[2] = QStringLiteral("*unknown*: %1").arg(nTag & 0x1FFFFFFF);
        row[4] = Hex8(nOld);
        row[5] = Hex8(nNew);
        break;
    }
}
