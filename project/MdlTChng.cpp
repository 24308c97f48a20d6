/*
 * Carries a project from one module type to another in two passes that share a change record. The
 * first pass, MdlTChngText, reads the project and both types' table rows, builds the warning lines
 * for the user and marks in the record which meters must change product group and whether remap
 * write flags must go. MdlTChngAsk wraps those lines into the question. The second pass,
 * MdlTChngApply, selects the new type and then rewrites site settings, remap table, meters and
 * prover. It needs the record the first pass filled for the same type, and most conditions stand
 * in both passes, so a change to one usually needs the same change in the other.
 */
#include "project/MdlTChng.h"
#include "project/PjctOper.h"

#include "model/IsclTabl.h"
#include "model/MdlType.h"
#include "model/MetrClss.h"
#include "model/MsysInfo.h"
#include "model/PjctData.h"
#include "model/RkivTabl.h"
#include "model/RmapTabl.h"
#include "model/UnitUtil.h"
#include "project/StrmData.h"

#include <algorithm>

namespace {
// Message lines are led by this break rather than ended by it, so the parts can be joined in order
// and the closing "Proceed?" follows without a blank line.
const QString LF1 = QStringLiteral("\n");

bool Bit(int32_t w, int n) { return (uint32_t(w) >> n) & 1u; }
// Meter m owns bit m, not bit m - 1: meter 1 is 0x2 and meter 3 is 0x8. Bit 0 stays unused.
int32_t MetrBit(int m) { return int32_t(1) << m; }

// The type the project has now: the row its site record names, bounded to the table.
const MdlTInfoRec &OldType()
{
    // An index outside the table falls back to row 0, so the table must hold at least one row. The
    // result follows SiteCnfg.MdlTIndx and changes as soon as that field is written.
    const int i = SiteCnfg.MdlTIndx >= 0 && SiteCnfg.MdlTIndx < MdlTInfo.size() ? SiteCnfg.MdlTIndx : 0;
    return MdlTInfo[i];
}

float DfPrMaxOf(const MdlTInfoRec &type, int16_t nSyst) { return nSyst == 1 ? type.DfPrMaxUs : type.DfPrMaxSi; }

// The product-group rows in table order: which groups, which mask, the new group, the line ending.
struct PrdGRow {
    // Bit g stands for product group g: 0x1F0 covers groups 4 to 8, and 0x180 covers groups 7 and
    // 8.
    int32_t nGrups;
    // Points at the mask in the change record that receives the bits of the meters this row
    // matches.
    int32_t MdlTChngRec::*pMask;
    int16_t nNew;
    const char *sEnd;
    // When set, the row takes in just those meters for which MetrDnsLite is true.
    bool bLightOnly;
};

// The new firmware is tested first, lowest limit first, so a downgrade gets the strictest row set
// that applies. The density rows are reached when the change crosses 2.05 upward; from 2.05 on to
// another such version no group changes and the list is empty.
QList<PrdGRow> PrdGRows(int32_t nNewFw, int32_t nOldFw)
{
    const char *sRset = " and configuration will be reset !";
    const char *sPlain = " !";
    const char *sDens = " according to the value of Default Reference Density !";
    if (nNewFw < 0x203)
        return {{0x1F0, &MdlTChngRec::MetrRset, 2, sRset, false}};
    if (nNewFw < 0x205)
        return {{0x180, &MdlTChngRec::MetrRset, 2, sRset, false},
                {0x020, &MdlTChngRec::MetrPrd2, 2, sPlain, false},
                {0x040, &MdlTChngRec::MetrPrd4, 4, sPlain, false}};
    if (nOldFw < 0x205)
        return {{0x004, &MdlTChngRec::MetrPrd5, 5, sDens, true}, {0x010, &MdlTChngRec::MetrPrd6, 6, sDens, true}};
    return {};
}

// Marks the first n meters in the record's masks and gives one text line for each row that matched
// something. Going from 2.05 to 2.04, a meter 3 of group 5 matches the 0x020 row: MetrPrd2 gains
// 0x8, and the line names group 5 as changing to group 2.
QString MdlTChngPrdG(int32_t nNewFw, int32_t nOldFw, int n, MdlTChngRec &chng)
{
    const QList<PrdGRow> rows = PrdGRows(nNewFw, nOldFw);
    QList<int32_t> grupsOf(rows.size(), 0);
    for (int m = 1; m <= n; ++m) {
        const int16_t g = MetrCnfg[m - 1].Clss.PrdGrup;
        // Groups outside 0 to 8 have no bit in the rows and no name in PrdGList, so such a meter
        // is left as it is.
        if (g < 0 || g > 8)
            continue;
        for (int r = 0; r < rows.size(); ++r) {
            if (!Bit(rows[r].nGrups, g) || (rows[r].bLightOnly && !MetrDnsLite(m)))
                continue;
            chng.*(rows[r].pMask) |= MetrBit(m);
            grupsOf[r] |= int32_t(1) << g;
            // The first matching row wins, so a meter is put in one mask at most.
            break;
        }
    }
    QString s;
    // Old groups are named as the old firmware words them and the new group as the new firmware
    // does, since the name depends on the version.
    for (int r = 0; r < rows.size(); ++r)
        if (grupsOf[r])
            s += LF1 + QStringLiteral("For some meters, product type") + PrdGList(grupsOf[r], nOldFw) +
                 QStringLiteral(" will be changed to \"") + PrdGName(rows[r].nNew, nNewFw) + QLatin1Char('"') +
                 QString::fromLatin1(rows[r].sEnd);
    return s;
}

// Compares with defaults built for the meter's own class. Opts is left out on purpose of the
// result: MetrStrmConv keeps Opts when it resets an archive, so a difference there loses nothing.
bool RkivDiffers(const MetrCnfgRec &metr, int nFile)
{
    RkivCnfg dflt;
    RkivDflt(nFile, dflt, metr.Clss);
    const RkivCnfg &r = metr.Rkiv[nFile];
    return r.RcrdType != dflt.RcrdType || r.Word != dflt.Word;
}

// Codes 7 to 10 move up by three, while 11 to 13 all end at 13, so 7 becomes 10 and 12 becomes 13.
// Other codes pass unchanged.
int16_t VlumDown(int16_t c) { return c >= 7 && c <= 10 ? int16_t(c + 3) : (c >= 11 && c <= 13 ? 13 : c); }
// Undoes VlumDown for codes that were 7 to 10, as 10 goes back to 7 and 13 to 10. Codes 7 to 9 all
// end at 7, and what VlumDown merged into 13 cannot be told apart again: 12 goes to 13 and returns
// as 10.
int16_t VlumUp(int16_t c) { return c >= 7 && c <= 9 ? 7 : (c >= 10 && c <= 13 ? int16_t(c - 3) : c); }
bool InRange(int16_t c, int lo, int hi) { return c >= lo && c <= hi; }
} // namespace

void MdlTChngClr(MdlTChngRec &chng) { chng = MdlTChngRec(); }

// The result begins right after the word "type" and so carries its own plural and space: one group
// gives a space and the quoted name, two give s "A" and "B", three give s "A", "B", and "C".
QString PrdGList(int32_t nGrups, int32_t nFirm)
{
    QStringList names;
    for (int g = 0; g <= 8; ++g)
        if (Bit(nGrups, g))
            names << QLatin1Char('"') + PrdGName(int16_t(g), nFirm) + QLatin1Char('"');
    QString s = names.size() > 1 ? QStringLiteral("s ") : QStringLiteral(" ");
    if (names.size() == 2)
        return s + names[0] + QStringLiteral(" and ") + names[1];
    for (int i = 0; i < names.size(); ++i) {
        if (i > 0)
            s += i == names.size() - 1 ? QStringLiteral(", and ") : QStringLiteral(", ");
        s += names[i];
    }
    return s;
}

// Averages the default densities of the meter's streams and compares the mean with a limit for its
// density unit. In unit 0, streams of 600 and 615 average 607.5, which is under 610 and counts as
// light.
bool MetrDnsLite(int m)
{
    if (m < 1 || m > MetrMax)
        return false;
    const MetrCnfgRec &metr = MetrCnfg[m - 1];
    // The smaller stream count is used, so streams that either the project's type or the current
    // type lacks do not enter the average.
    const int s = std::min<int>(OldType().Strs, MdlTCurr.Strs);
    double fSum = 0;
    int nCnt = 0;
    for (int j = 1; j <= std::min(s, StrmMax); ++j) {
        const StrmCnfg &strm = metr.Strm[j - 1];
        // A zero density means none was entered and would pull the mean down. Bit 15 marks a
        // stream as taking part, but a lone stream counts without it, as MetrStrmConv clears that
        // bit for one-stream types.
        if (strm.DfltDens != 0.0f && (Bit(strm.Opts, 15) || s == 1)) {
            fSum += strm.DfltDens;
            ++nCnt;
        }
    }
    // With no usable density there is nothing to divide by, and the meter keeps its product group.
    if (nCnt == 0)
        return false;
    const double fAvrg = fSum / nCnt;
    switch (metr.Clss.DnsUnit) {
    case 0: return fAvrg < 610.0;
    case 1: return fAvrg < 0.61;
    // This unit runs the other way: a larger figure means a lighter product.
    case 2: return fAvrg > 100.0;
    default: return false;
    }
}

namespace {

// What changes in the site's settings, the remap table and the ports.
QString ChngSite(const MdlTInfoRec &oldT, const MdlTInfoRec &newT, MdlTChngRec &chng)
{
    const int32_t oldFw = oldT.FirmVrsn, newFw = newT.FirmVrsn;
    QString x;
    auto add = [&](const QString &sLine) { x += LF1 + sLine; };
    const bool oldPack = PtfmInfo[oldT.PtfmIndx].AnBp, newPack = PtfmInfo[newT.PtfmIndx].AnBp;
    if (newT.Mtrs < oldT.Mtrs)
        add(QStringLiteral("Meters numbered higher than %1 will be deleted !").arg(newT.Mtrs));
    if (newT.Strs < oldT.Strs)
        add(QStringLiteral("Streams numbered higher than %1 will be deleted !").arg(newT.Strs));
    if (newFw < 0x103 && SiteCnfg.Port[2].Role != 0)
        add(QStringLiteral("Modbus Master configuration on Port 3 will be cancelled !"));
    if (newFw < 0x205 && Bit(SiteCnfg.Opts, 5))
        add(QStringLiteral("Process input out-of-range will substitute default value !"));
    // Bits 12 and 13 set stand for packed analyses, in the module and over the backplane. Older
    // firmware than 2.05 did not keep the choice, so these lines apply when the old type had it.
    if (oldFw >= 0x205) {
        if (newFw < 0x205 && !Bit(SiteCnfg.Opts, 12))
            add(QStringLiteral("Analyses in module will be packed !"));
        if (newPack) {
            // Moving from 2.05 on a platform without AnBp to one with it assumes packed at 2.06
            // and unpacked at 2.07; MdlTChngApply sets bit 13 to match.
            if (newFw >= 0x207 && !oldPack)
                add(QStringLiteral("Analyses over backplane will be assumed to be unpacked !"));
            else if (newFw < 0x207 && (!oldPack || (!Bit(SiteCnfg.Opts, 13) && newFw < 0x205)))
                add(QStringLiteral("Analyses over backplane will be assumed to be packed !"));
        }
    }
    const PtfmInfoRec &newPtfm = PtfmInfo[newT.PtfmIndx];
    if (newPtfm.PtWM < SiteCnfg.PthrWndw)
        add(QStringLiteral("Pass-thru PLC window size will be reduced to ") + newPtfm.PtWT + QStringLiteral(" !"));
    if (newFw >= 0x205 && oldFw < 0x205) {
        for (int a = RmapAddrFrst; a <= RmapAddrLast; ++a) {
            const RmapEntr e = RmapGet(a);
            // An entry with no source register that is not an input is unassigned. One is enough
            // to warn and to set the flag; MdlTChngApply then visits every address.
            if (e.SrcReg == 0 && !e.InptFlag) {
                add(QStringLiteral("Write-enable settings for virtual slave unassigned points will be cleared !"));
                chng.RmapWenb = true;
                break;
            }
        }
    }
    return x;
}

// What changes in the first n meters (of s streams each) that both types have.
QString ChngMetr(const MdlTInfoRec &oldT, const MdlTInfoRec &newT, int n, int s, MdlTChngRec &chng)
{
    const int32_t oldFw = oldT.FirmVrsn, newFw = newT.FirmVrsn;
    QString x;
    auto add = [&](const QString &sLine) { x += LF1 + sLine; };
    // Stops at the first meter that fits, so a message appears once however many meters it
    // concerns. With n of zero nothing fits.
    auto anyMetr = [&](auto pred) {
        for (int m = 1; m <= n; ++m)
            if (pred(MetrCnfg[m - 1]))
                return true;
        return false;
    };
    if (newFw < 0x201 && anyMetr([&](const MetrCnfgRec &mt) {
            if (Bit(mt.CalcOpts, 14))
                return true;
            for (int j = 0; j < s; ++j)
                if (mt.Strm[j].DfltEngy != 0.0f)
                    return true;
            return false;
        }))
        add(QStringLiteral("For some meters, energy measurement configuration will be cancelled !"));
    if (newFw < 0x204 && anyMetr([](const MetrCnfgRec &mt) { return Bit(mt.CalcOpts, 5); }))
        add(QStringLiteral("For some meters, ISO 5167 will be deselected !"));
    if (newFw < 0x202 && anyMetr([](const MetrCnfgRec &mt) { return Bit(mt.CalcOpts, 13); }))
        add(QStringLiteral("For some meters, density correction for pressure will be cancelled !"));
    // The limit is read from the new type's row because that type is not selected yet. Iscl[2]
    // holds differential pressure scaling for these meters, but pulse frequency scaling for meters
    // with Devc 1.
    if (anyMetr([&](const MetrCnfgRec &mt) {
            if (mt.Clss.Devc != 0 || mt.Clss.PrmInpt != 0)
                return false;
            const float fMax = DfPrMaxOf(newT, mt.Clss.UnitSyst);
            const IsclRec &dp = mt.Iscl[2];
            return mt.FlowThrs > fMax || dp.ZeroScal > fMax || dp.FullScal > fMax || dp.Dflt > fMax;
        }))
        add(QStringLiteral("For some meters, differential pressure limits will be reduced !"));
    // Warns for the codes that VlumDown folds into 13, not for those it merely shifts. The upward
    // test below does the same for 7 to 9 and leaves out PrmInpt, just as MetrMdlTConv does.
    if (newFw < 0x201 && oldFw >= 0x201 && anyMetr([](const MetrCnfgRec &mt) {
            const UnitCnfg &u = mt.Unit;
            return (InRange(u.UnitCode[0], 11, 13) && mt.Clss.Devc == 1 && mt.Clss.PrmInpt == 0 && u.PrmQnty == 2) ||
                   InRange(u.UnitCode[8], 11, 13) || InRange(u.UnitCode[9], 11, 13);
        }))
        add(QStringLiteral("For some meters, some volume units will be scaled down !"));
    else if (newFw >= 0x201 && oldFw < 0x201 && anyMetr([](const MetrCnfgRec &mt) {
                 const UnitCnfg &u = mt.Unit;
                 return (InRange(u.UnitCode[0], 7, 9) && mt.Clss.Devc == 1 && u.PrmQnty == 2) ||
                        InRange(u.UnitCode[8], 7, 9) || InRange(u.UnitCode[9], 7, 9);
             }))
        add(QStringLiteral("For some meters, some volume units will be scaled up !"));
    if (newFw < 0x201 && anyMetr([](const MetrCnfgRec &mt) { return mt.Clss.PrmInpt == 1; }))
        add(QStringLiteral("For some meters, flowrate/frequency primary input will be deselected !"));
    // This call also fills the product group masks, so it must run even if its text were not
    // wanted.
    x += MdlTChngPrdG(newFw, oldFw, n, chng);
    if (newFw < 0x205 && anyMetr([](const MetrCnfgRec &mt) {
            return mt.Clss.Devc == 1 && mt.Clss.PrmInpt == 0 && (mt.FlowThrs != 0.0f || mt.AlrmThrs != 0.0f);
        }))
        add(QStringLiteral("For some linear pulse meters, frequency flow and alarm thresholds will be zeroed !"));
    if (newFw < 0x205 && oldFw >= 0x205 && anyMetr([](const MetrCnfgRec &mt) { return mt.Clss.Devc == 1; }))
        add(QStringLiteral("For linear meters, pulse frequency process input scaling will be discarded !"));
    if (newFw < 0x201 && anyMetr([](const MetrCnfgRec &mt) { return RkivDiffers(mt, 0) || RkivDiffers(mt, 1); }))
        add(QStringLiteral("For some meters, non-default archive configuration will be reset !"));
    if (newFw >= 0x201 && anyMetr([&](const MetrCnfgRec &mt) {
            return mt.Rkiv[0].Word[1] > RkivXsizMax(0, newFw) || mt.Rkiv[1].Word[1] > RkivXsizMax(1, newFw);
        }))
        add(QStringLiteral("For some meters, some extended archive file sizes will be reduced !"));
    if (newFw < 0x206 && anyMetr([&](const MetrCnfgRec &mt) {
            for (int j = 1; j <= s; ++j) {
                // Nothing is lost when stream j already uses slot j at precision 1; stream 2 on
                // slot 3 triggers the warning. The range tests come before k is used as an index.
                const int16_t k = mt.StrmSlot[j - 1];
                if (k != j || k < 1 || k > 4 || mt.SlotPrcs[k - 1] != 1)
                    return true;
            }
            return false;
        }))
        add(QStringLiteral(
            "High-precision analyses will be changed to low precision and stream assignments will be reset !"));
    if (newFw < 0x206 && anyMetr([](const MetrCnfgRec &mt) { return mt.PlcAddr[3] != 0 || mt.PlcAddr[4] != 0; }))
        add(QStringLiteral("PLC image assignments for high-precision analyses will be deleted !"));
    return x;
}

} // namespace

// Leaves the project untouched and clears the record before anything else, so a type outside the
// table gives empty text and an empty record, never marks from an earlier question.
QString MdlTChngText(int16_t t, MdlTChngRec &chng)
{
    MdlTChngClr(chng);
    if (t < 0 || t >= MdlTInfo.size())
        return QString();
    const MdlTInfoRec &oldT = OldType();
    const MdlTInfoRec &newT = MdlTInfo[t];
    const int32_t newFw = newT.FirmVrsn;
    // Meters and streams that both types have are converted; those beyond are covered by the
    // deletion lines in ChngSite.
    const int n = std::min<int>(std::min(oldT.Mtrs, newT.Mtrs), MetrMax);
    const int s = std::min<int>(std::min(oldT.Strs, newT.Strs), StrmMax);
    QString x;
    auto add = [&](const QString &sLine) { x += LF1 + sLine; };

    x += ChngSite(oldT, newT, chng);
    x += ChngMetr(oldT, newT, n, s, chng);
    // 60 and 0 are the values MdlTChngApply writes back, so a project that already holds them
    // loses nothing and gets no line.
    if (newFw < 0x206 && (SiteCnfg.EvlgTmot != 60 || SiteCnfg.EvlgLocn != 0))
        add(QStringLiteral("Event log download configuration will be deleted !"));
    if (newFw < 0x207 && PrvrCnfg.Type != 0)
        add(QStringLiteral("Prover configuration will be deleted !"));
    return x;
}

namespace {
// A type's menu text in the question. Platforms offer types of the same text ("8 Meters, 1 Stream
// (Firmware 2.07)" on two of them): then each is told by its platform's name before it.
QString MdlTChngName(const MdlTInfoRec &type, const MdlTInfoRec &othr)
{
    if (type.Name != othr.Name || type.PtfmIndx < 0 || type.PtfmIndx >= PtfmCnt || PtfmInfo[type.PtfmIndx].Name.isEmpty())
        return type.Name;
    return PtfmInfo[type.PtfmIndx].Name + QLatin1Char(' ') + type.Name;
}
} // namespace

// Needs a t within the table, as its row is named in the question. The record filled here is the
// one to hand to MdlTChngApply if the user agrees.
QString MdlTChngAsk(int16_t t, MdlTChngRec &chng)
{
    const QString sText = MdlTChngText(t, chng);
    const MdlTInfoRec &oldT = OldType(), &newT = MdlTInfo[t];
    return QStringLiteral("Changing module type from\n    ") + MdlTChngName(oldT, newT) + QStringLiteral("\nto\n    ") +
           MdlTChngName(newT, oldT) + sText + QStringLiteral("\nProceed?");
}

namespace {
// Meter m's streams, input scaling, archives and analysis slots for type t.
void MetrStrmConv(int16_t t, int m, const MdlTInfoRec &oldT)
{
    // Runs after the meter's class is settled, because the archive defaults below are made from
    // that class.
    MetrCnfgRec &mt = MetrCnfg[m - 1];
    const int32_t newFw = MdlTInfo[t].FirmVrsn, oldFw = oldT.FirmVrsn;
    const int s = std::min<int>(std::min(oldT.Strs, MdlTInfo[t].Strs), StrmMax);
    MetrClss &c = mt.Clss;

    if (newFw >= 0x203 && oldFw < 0x203)
        for (int j = 0; j < s; ++j) {
            mt.Strm[j].WtrDens = MsysInfo[c.UnitSyst == 1 ? 1 : 0].WtrDens;
            mt.Strm[j].Shrk = 1.0f;
        }
    if (newFw < 0x205) {
        if (c.Devc == 1 && c.PrmInpt == 0) {
            mt.FlowThrs = 0.0f;
            mt.AlrmThrs = 0.0f;
        }
        if (oldFw >= 0x205 && c.Devc == 1)
            IsclDflt(mt.Iscl[2], 0.0f, false);
    } else if (oldFw < 0x205 && c.Devc == 1) {
        // Crossing 2.05 in either direction resets this scaling for Devc 1 meters, so figures from
        // before are not read as frequencies. Going up, the full scale is then opened to 1000000.
        IsclDflt(mt.Iscl[2], 0.0f, false);
        mt.Iscl[2].FullScal = 1000000.0f;
    }
    for (int f = 0; f < 2; ++f) {
        RkivCnfg &r = mt.Rkiv[f];
        if (newFw >= 0x201) {
            r.Word[1] = std::min(r.Word[1], RkivXsizMax(int16_t(f), newFw));
        } else {
            // RkivDflt refills the whole record, so the options are saved around it and survive
            // the reset.
            const int32_t nOpts = r.Opts;
            RkivDflt(f, r, c);
            r.Opts = nOpts;
        }
    }
    if (MdlTInfo[t].Strs == 1)
        mt.Strm[0].Opts &= ~(int32_t(1) << 15);
    if (newFw < 0x206 && oldFw >= 0x206) {
        // Copies are taken for all streams before any slot is written. With stream 1 on slot 2 and
        // stream 2 on slot 1, writing in place would overwrite an analysis still to be moved.
        AnlzSlot copies[StrmMax];
        for (int j = 1; j <= s; ++j) {
            // A stored slot number outside 1 to 4 is pulled to the nearest end, so 0 reads slot 1.
            const int16_t k = std::clamp<int16_t>(mt.StrmSlot[j - 1], 1, 4);
            copies[j - 1] = mt.Anlz[k - 1];
            if (mt.SlotPrcs[k - 1] != 1)
                for (int i = 0; i < CmptCount; ++i)
                    copies[j - 1].MolFlot[i] = float(copies[j - 1].MolFrac[i]) / 10000.0f;
        }
        for (int j = 1; j <= s; ++j) {
            mt.StrmSlot[j - 1] = int16_t(j);
            mt.SlotPrcs[j - 1] = 1;
            mt.Anlz[j - 1] = copies[j - 1];
        }
    }
    // Streams past the common count start from defaults. The slot number is read back after
    // ZpSaDflt has set it, and slots 1 to s are left alone: with s of 2, just 3 and 4 can be
    // reset.
    for (int j = s + 1; j <= StrmMax; ++j) {
        StrmDflt(m, j);
        ZpSaDflt(mt.SlotPrcs, mt.StrmSlot, int16_t(j));
        const int16_t k = mt.StrmSlot[j - 1];
        if (k > s && k <= 4)
            AnlzSlotRset(m, k);
    }
    if (newFw < 0x206 && oldFw >= 0x206) {
        mt.PlcAddr[3] = 0;
        mt.PlcAddr[4] = 0;
    }
}

// Converts one meter that both types have. The old row is passed in because by now
// SiteCnfg.MdlTIndx names the new type and OldType would return that instead.
void MetrMdlTConv(int16_t t, const MdlTChngRec &chng, int m, const MdlTInfoRec &oldT)
{
    MetrCnfgRec &mt = MetrCnfg[m - 1];
    const int32_t newFw = MdlTInfo[t].FirmVrsn, oldFw = oldT.FirmVrsn;
    const int s = std::min<int>(std::min(oldT.Strs, MdlTInfo[t].Strs), StrmMax);
    MetrClss &c = mt.Clss;

    if (newFw < 0x201) {
        mt.CalcOpts &= ~(int32_t(1) << 14);
        for (int j = 0; j < s; ++j)
            mt.Strm[j].DfltEngy = 0.0f;
    }
    if (newFw < 0x204)
        mt.CalcOpts &= ~(int32_t(1) << 5);
    if (newFw < 0x202)
        mt.CalcOpts &= ~(int32_t(1) << 13);
    if (c.Devc == 0 && c.PrmInpt == 0) {
        const float fMax = MsysInfo[c.UnitSyst == 1 ? 1 : 0].DfPrMax;
        IsclRec &dp = mt.Iscl[2];
        for (float *p : {&dp.ZeroScal, &dp.FullScal, &dp.Dflt, &mt.FlowThrs})
            *p = std::min(*p, fMax);
    }
    const bool bDown = newFw < 0x201 && oldFw >= 0x201, bUp = newFw >= 0x201 && oldFw < 0x201;
    if (bDown || bUp) {
        UnitCnfg &u = mt.Unit;
        auto map = bDown ? VlumDown : VlumUp;
        // The primary unit is remapped for volume on Devc 1 meters. Going down, a meter with
        // PrmInpt 1 is passed over here, since its primary units are given defaults further on.
        if (c.Devc == 1 && u.PrmQnty == 2 && (bUp || c.PrmInpt == 0))
            u.UnitCode[0] = map(u.UnitCode[0]);
        u.UnitCode[8] = map(u.UnitCode[8]);
        u.UnitCode[9] = map(u.UnitCode[9]);
        // The unit texts follow from the codes, so they are refreshed after the last code is
        // mapped.
        UnitTextRfsh(u, t, c.Devc);
    }
    // Must come after the unit mapping, which still tests the old PrmInpt. Bit 4 of the class word
    // is that input choice, so the word is decoded again before the unit defaults are made from
    // it.
    if (newFw < 0x201 && Bit(c.ClssWord, 4)) {
        c.ClssWord = int16_t(c.ClssWord & ~0x10);
        ClassDcod(c);
        UnitPrmDflt(mt.Unit, c);
    }
    const int32_t b = MetrBit(m);
    // A full reset outranks a mere change of group. The new group is set before MetrDflt, so the
    // defaults are made for group 2.
    if (chng.MetrRset & b) {
        c.PrdGrup = 2;
        ClassDcod(c);
        MetrDflt(m);
    } else {
        const struct { int32_t MdlTChngRec::*pMask; int16_t g; } moves[] = {
            {&MdlTChngRec::MetrPrd2, 2}, {&MdlTChngRec::MetrPrd4, 4}, {&MdlTChngRec::MetrPrd5, 5},
            {&MdlTChngRec::MetrPrd6, 6}};
        for (const auto &mv : moves)
            if (chng.*(mv.pMask) & b) {
                c.PrdGrup = mv.g;
                ClassDcod(c);
            }
    }
    // Meters just reset pass through here as well, so their streams, archives and slots are also
    // fitted to the new type.
    MetrStrmConv(t, m, oldT);
}
} // namespace

// Rewrites the open project in place. The record must come from MdlTChngText for this same t with
// the project unchanged since; a type outside the table changes nothing.
void MdlTChngApply(int16_t t, const MdlTChngRec &chng)
{
    if (t < 0 || t >= MdlTInfo.size())
        return;
    // Taken before MdlTIndx is overwritten, as OldType finds the row through that index.
    const MdlTInfoRec oldT = OldType();
    MdlTSlct(t);
    // Defaults made from here on (reset meters, the prover) take the new type's unit texts.
    SiteCnfg.MdlTIndx = t;
    const MdlTInfoRec &newT = MdlTInfo[t];
    const int32_t newFw = newT.FirmVrsn, oldFw = oldT.FirmVrsn;
    const bool oldPack = PtfmInfo[oldT.PtfmIndx].AnBp, newPack = PtfmInfo[newT.PtfmIndx].AnBp;
    const int n = std::min<int>(std::min(oldT.Mtrs, newT.Mtrs), MetrMax);
    auto optSet = [](int nBit, bool bOn) {
        if (bOn)
            SiteCnfg.Opts |= int32_t(1) << nBit;
        else
            SiteCnfg.Opts &= ~(int32_t(1) << nBit);
    };

    if (newFw < 0x103)
        SiteCnfg.Port[2].Role = 0;
    // Below 2.05 all three options are off. Coming up across 2.05, analyses are marked packed, as
    // they were until then. Between later versions, bit 13 is kept when both platforms have AnBp.
    if (newFw < 0x205) {
        optSet(5, false);
        optSet(12, false);
        optSet(13, false);
    } else if (oldFw < 0x205) {
        optSet(12, true);
        if (newPack)
            optSet(13, true);
    } else if (newPack && !oldPack) {
        optSet(13, newFw < 0x207);
    } else if (!newPack) {
        optSet(13, false);
    }
    SiteCnfg.PthrWndw = std::min(SiteCnfg.PthrWndw, PtfmInfo[newT.PtfmIndx].PtWM);
    if (newFw >= 0x205 && oldFw < 0x205) {
        // Below 2.05 the used-block map was not kept: rebuild it from every entry, so that no
        // defined block is left out of a later remap write.
        for (int a = RmapAddrFrst; a <= RmapAddrLast; ++a) {
            RmapEntr e = RmapGet(a);
            if (chng.RmapWenb && e.SrcReg == 0 && !e.InptFlag)
                e.WritEnbl = false;
            RmapSet(a, e);
        }
    } else if (chng.RmapWenb) {
        for (int a = RmapAddrFrst; a <= RmapAddrLast; ++a) {
            RmapEntr e = RmapGet(a);
            if (e.SrcReg == 0 && !e.InptFlag) {
                e.WritEnbl = false;
                RmapSet(a, e);
            }
        }
    }
    for (int m = 1; m <= n; ++m)
        MetrMdlTConv(t, chng, m, oldT);
    // Covers meters dropped and meters gained alike: from 8 to 4 or from 4 to 8, n is 4 and every
    // meter from 5 on gets a fresh class and defaults.
    for (int m = n + 1; m <= MetrMax; ++m) {
        ClassRset(MetrCnfg[m - 1].Clss);
        MetrDflt(m);
    }
    if (newFw < 0x206) {
        SiteCnfg.EvlgTmot = 60;
        SiteCnfg.EvlgLocn = 0;
    }
    // The prover's class is reset before its defaults are made, in the same order as for the
    // meters above.
    if (newFw < 0x207) {
        PrvrClassRset();
        PrvrDflt();
    }
    SiteIdntSet();
    // The flag is dropped first, so PjctChng starts from the same state whether or not the project
    // was already marked as changed.
    PjctChngFlag = false;
    PjctChng();
}
