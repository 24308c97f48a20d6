/*
 * Prints the report pages of one meter and the small tables they are made of. PrntMetr runs the
 * page printers in report order, and each of them starts a page with its header, sends its lines
 * through PrntLine and ends with PrntFoot. The pages only read the project globals; the firmware
 * version and the meter's classification decide which rows and pages appear. A few line helpers
 * fix the column widths, so headings and rows must be changed together.
 */
#include "model/DomnText.h"
#include "projfile/PrntCnfg.h"

#include "dict/DictMetr.h"
#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "model/ApplGlob.h"
#include "model/IsclTabl.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/PjctData.h"
#include "model/RkivTabl.h"
#include "model/UnitUtil.h"
#include "platform/LumoUtl.h"
#include "projfile/PrntPage.h"
#include "regmap/RegMap.h"

#include <algorithm>
#include <functional>

namespace {

const QString B8(8, QLatin1Char(' '));

void ValuLine(const QString &sLabl, const QString &sValu)
{
    PrntLine(Appl.PrntIndt + FldPad(sLabl, 74) + sValu);
}

// Items start after eight blanks and pad to 70, where ValuLine starts at PrntIndt and pads to 74.
// The values share column 78 as long as PrntIndt is four characters wide.
void ItemLine(const QString &sLabl, const QString &sValu)
{
    PrntLine(B8 + FldPad(sLabl, 70) + sValu);
}

void Head(const QString &sText)
{
    PrntLine(Appl.PrntIndt + sText);
}

// At least one stream is counted, so tables with a column per stream still show their values when
// the model states none.
int StrmCnt()
{
    return std::clamp<int>(MdlTCurr.Strs, 1, StrmMax);
}

// The heading of a table with one column per stream: stream captions on multi-stream types only.
void StrmHead(const QString &sText, int16_t nLabl, int16_t nCol)
{
    if (!MdlTCurr.Mult) {
        Head(sText);
        return;
    }
    // The label width is counted from PrntIndt, while the rows below start at B8. Callers
    // therefore pass 4 more than their rows use: 42 against 38, and 56 against 52.
    QString s = FldPad(sText, nLabl);
    for (int k = 1; k <= StrmCnt(); ++k)
        s += FldPad(QStringLiteral("Stream ") + QString::number(k), nCol);
    Head(s);
}

// The measurement-system and density-unit rows of a classification, bounded.
const MsysInfoRec &Msys(int16_t u)
{
    // A code outside the table takes the nearest row: -1 gives row 0 and 5 gives row 1.
    return MsysInfo[size_t(std::clamp<int>(u, 0, 1))];
}
const DnsUInfoRec &DnsU(int16_t d)
{
    return DnsUInfo[size_t(std::clamp<int>(d, 0, 2))];
}

// Starts a new page under the same header as the main page, so the page before it has to be
// finished first.
void PageCont(int m)
{
    PrntPageCnfg(QStringLiteral("Meter %1 Configuration").arg(m), QString(), QString());
    PrntLine(QStringLiteral("METER %1 CONFIGURATION (continued)").arg(m));
    PrntBlnk();
}

// Reserved bits are printed through here as well, so a bit set by mistake still shows in the
// report.
void BitLine(int32_t nOpts, int16_t n, const QString &sLabl)
{
    PrntLine(B8 + FldPad(PrntBitn(n) + sLabl, 70) + QString::number(LumoBitMskTst(nOpts, n)));
}

// ---------------------------------------------------------------------------------------------

namespace {

// The main page of a meter's configuration, by parts.
struct MetrMainPrnt {
    // The members below are built from this number in the order they are declared, each from those
    // above it, so they must not be reordered. The number must lie in 1 to MetrMax, which PrntMetr
    // checks. The records are held by reference and read while printing.
    int m;
    const MetrCnfgRec &metr = MetrCnfg[m - 1];
    const MetrClss &clss = metr.Clss;
    const MsysInfoRec &msys = Msys(clss.UnitSyst);
    const QString sDens = DnsU(clss.DnsUnit).Unit;
    // These three flags choose the rows. A linear meter counts pulses or, with bRate, measures
    // their frequency; a differential one takes a pressure or, with bRate, a flow rate. Product
    // group 0 is gas, and all the others are treated as liquids.
    const bool bLinr = clss.Devc == 1;
    const bool bRate = clss.PrmInpt == 1;
    const bool bGas = clss.PrdGrup == 0;
    const int16_t t = SiteCnfg.MdlTIndx;
    const UnitCnfg &unit = metr.Unit;
    const int nStrs = StrmCnt();

    // The label of a member's row, as the meter's units and kind word it.
    template <class T> QString RowLabl(const T &v) const
    {
        // The member itself identifies its row, so callers must pass a field of metr and not a
        // copy. The result is used without a test, which means the field needs a row in MetrFlds.
        return RegShowLabl(RegRowOf(MetrFlds(), metr, v)->Show, RegCtx{.pMetr = &metr});
    }
    // A value of the meter under its row's label, as a line of its own or as an item of a heading.
    template <class T> void RowLine(const T &v) { ValuLine(RowLabl(v), PrntNmbr(v)); }
    template <class T> void RowItem(const T &v) { ItemLine(RowLabl(v), PrntNmbr(v)); }

    // The title, the tag and the gross characterization.
    void PartIdnt()
    {
        // This part opens the page, so it has to run before the others.
        PrntPageCnfg(QStringLiteral("Meter %1 Configuration").arg(m), QString(), QString());
        PrntLine(QStringLiteral("METER %1 CONFIGURATION").arg(m));
        PrntBlnk();
        ValuLine(QStringLiteral("Meter tag"), metr.Tag);
        if (FirmVrsn >= 0x207) {
            PrntDvid(metr.Dvid, 70, QStringLiteral("Meter"), QStringLiteral("Size"));
            ValuLine(QStringLiteral("Nominal K-factor"), metr.NomKfac);
        }

        Head(QStringLiteral("Gross characterization:"));
        ItemLine(QStringLiteral("Product group"), PrdGName(clss.PrdGrup, FirmVrsn));
        ItemLine(QStringLiteral("Base measurement system"), msys.Kywd.toUpper());
        if (!bGas)
            ItemLine(QStringLiteral("Density units"), sDens);
        // Before 2.01 the row "Primary input" is not printed, so the meter type names the input as
        // well.
        if (FirmVrsn >= 0x201)
            ItemLine(QStringLiteral("Meter type"), bLinr ? QStringLiteral("Linear") : QStringLiteral("Differential"));
        else
            ItemLine(QStringLiteral("Meter type"),
                     bLinr ? QStringLiteral("Linear (pulse)") : QStringLiteral("Differential (orifice)"));
        if (FirmVrsn >= 0x201) {
            QString s;
            if (bLinr)
                s = bRate ? QStringLiteral("Pulse frequency") : QStringLiteral("Pulse count");
            else
                s = bRate ? QStringLiteral("Flow rate") : QStringLiteral("Differential pressure");
            ItemLine(QStringLiteral("Primary input"), s);
        }
    }

    // PLC images, reference conditions, input scaling and thresholds.
    void PartInpt()
    {
        if (MdlTCurr.PlcI) {
            Head(QStringLiteral("Direct access to PLC:"));
            ItemLine(QStringLiteral("PLC process input image"), PrntNmbr(metr.PlcAddr[0]));
            ItemLine(QStringLiteral("PLC meter results image"), PrntNmbr(metr.PlcAddr[1]));
            ItemLine(QStringLiteral("PLC archive fetch image"), PrntNmbr(metr.PlcAddr[2]));
            // The last two image addresses are shown only from 2.06.
            if (FirmVrsn >= 0x206) {
                ItemLine(QStringLiteral("PLC analysis config image"), PrntNmbr(metr.PlcAddr[3]));
                ItemLine(QStringLiteral("PLC 32-bit analysis image"), PrntNmbr(metr.PlcAddr[4]));
            }
        }

        Head(QStringLiteral("Reference (contract) conditions:"));
        RowItem(metr.RefTemp);
        RowItem(metr.RefPres);

        PrntIsclHead();
        PrntIscl(QStringLiteral("Temperature"), msys.TempUnit, metr.Iscl[0]);
        PrntIscl(QStringLiteral("Pressure"), msys.PrsUnit + QStringLiteral("g"), metr.Iscl[1]);
        const QString sFlowUnit = UnitSymb(t, unit.UnitCode[0], unit.PrmQnty, unit.PrmPerd);
        // Scaling record 2 serves whichever primary input the meter has, so one line at most is
        // printed for it. A linear meter before 2.05 gets none.
        if (!bLinr && bRate)
            PrntIscl(QStringLiteral("Flow Rate"), sFlowUnit, metr.Iscl[2]);
        else if (!bLinr)
            PrntIscl(QStringLiteral("Differential Pressure"), msys.DfPrUnit, metr.Iscl[2]);
        else if (FirmVrsn >= 0x205)
            PrntIscl(QStringLiteral("Pulse Frequency"), QStringLiteral("Hz"), metr.Iscl[2]);
        if (!bGas) {
            PrntIscl(QStringLiteral("Density"), sDens, metr.Iscl[3]);
            PrntIscl(QStringLiteral("Water content"), QStringLiteral("%"), metr.Iscl[4]);
        }

        // The thresholds are worded for the primary input.
        RowLine(metr.FlowThrs);
        RowLine(metr.AlrmThrs);
        // Only a meter that counts pulses has a pulse rollover.
        if (bLinr && !bRate)
            RowLine(metr.PulsRovr);
        // The dimensions matter only when flow is worked out from a differential pressure.
        // Calculation option 4 changes the name of the primary device and adds the coefficient
        // line; the diameter, temperature and expansion fields are the same for both.
        if (!bLinr && !bRate) {
            const bool bVcon = LumoBitMskTst(metr.CalcOpts, 4) != 0;
            PrntPipe(bVcon ? QStringLiteral("V-cone/Wedge") : QStringLiteral("Orifice plate"), metr.OrfcDiam,
                     metr.OrfcTemp, metr.OrfcCoef, clss.UnitSyst);
            PrntPipe(QStringLiteral("Meter tube"), metr.TubeDiam, metr.TubeTemp, metr.TubeCoef, clss.UnitSyst);
            if (bVcon)
                RowLine(metr.VconCoef);
        }
    }

    void PartStrm()
    {
        // Stream parameters: one column per stream.
        StrmHead(QStringLiteral("Stream parameters:"), 42, 14);
        // Prints one value for each stream, fetched by the function passed in, under columns of
        // 14. The two helpers below build on it: flot takes a float member, and fld also finds
        // that member's label.
        const auto row = [&](const QString &sLabl, const std::function<QString(const StrmCnfg &)> &valu) {
            QString s = B8 + FldPad(sLabl, 38);
            for (int k = 0; k < nStrs; ++k)
                s += FldPad(valu(metr.Strm[size_t(k)]), 14);
            PrntLine(s);
        };
        const auto flot = [&](const QString &sLabl, float StrmCnfg::*pFld) {
            row(sLabl, [pFld](const StrmCnfg &s) { return PrntNmbr(s.*pFld); });
        };
        // A field under its row's label, as the meter's units word it.
        const auto fld = [&](float StrmCnfg::*pFld) {
            // The row is looked up by member pointer, since no single stream stands for the whole
            // line. The meter is passed along because its units word the label.
            flot(RegShowLabl(RegRowOf(StrmFlds(), pFld)->Show, RegCtx{.pMetr = &metr}), pFld);
        };
        if (FirmVrsn >= 0x207)
            row(QStringLiteral("Product description"), [](const StrmCnfg &s) { return s.PrdDesc; });
        if (bLinr)
            row(QStringLiteral("Meter/K-factor"), [](const StrmCnfg &s) {
                return PrntNmbr(s.DfltKfac) + (LumoBitMskTst(s.Opts, 8) ? QStringLiteral("(MF)") : QStringLiteral("(KF)"));
            });
        if (!bLinr && !bRate)
            fld(&StrmCnfg::Visc);
        // Liquids and gases share no rows in this part. A liquid prints four common values, then
        // water density and shrinkage for groups 4 and 6, or Alfa for group 8.
        if (!bGas) {
            fld(&StrmCnfg::DfltDens);
            fld(&StrmCnfg::DfltVapr);
            fld(&StrmCnfg::DfltCtl);
            fld(&StrmCnfg::DfltCpl);
            if (clss.PrdGrup == 4 || clss.PrdGrup == 6) {
                fld(&StrmCnfg::WtrDens);
                fld(&StrmCnfg::Shrk);
            }
            if (clss.PrdGrup == 8)
                fld(&StrmCnfg::Alfa);
        } else {
            fld(&StrmCnfg::IsxExp);
            fld(&StrmCnfg::DfltRd);
            fld(&StrmCnfg::DfltFpv);
            fld(&StrmCnfg::DfltEngy);
        }
    }

    // Flow input characteristics, units and rollovers.
    void PartUnit()
    {
        // A differential pressure meter has no unit for its primary input here, so the heading is
        // left out too. The period applies only to a flow rate, as pulses have none.
        if (bLinr || bRate) {
            Head((bLinr ? QStringLiteral("K-factor") : QStringLiteral("Primary input")) + QStringLiteral(" characteristics:"));
            ItemLine(QStringLiteral("Measured quantity"), QntyNameGros(unit.PrmQnty));
            ItemLine(QStringLiteral("Flow input unit"), UnitSymbKfac(t, unit.UnitCode[0], unit.PrmQnty, clss.Devc));
            if (!bLinr)
                ItemLine(QStringLiteral("Flow rate period"), RatePerdName(unit.PrmPerd));
        }

        // Units: flow rates with their periods, then accumulations; energy for gas meters from 2.01.
        const bool bEngy = bGas && FirmVrsn >= 0x201;
        Head(QStringLiteral("Units:"));
        // Rates come first, then accumulations, each for quantities 2, 1 and 0. A gas meter from
        // 2.01 prints six lines; otherwise energy, quantity 1, is skipped and four remain.
        for (int16_t k = 1; k <= 2; ++k)
            for (int16_t q : {2, 1, 0}) {
                if (q == 1 && !bEngy)
                    continue;
                // Only a rate has a period, kept in the unit code at position 0 of its quantity.
                // An accumulation is labelled without one.
                const int16_t nPerd = k == 1 ? unit.UnitCode[size_t(UnitIndx(q, 0))] : UnitPerdNone;
                ItemLine(QntyName(q) + QStringLiteral(", ") + UnitKindName(k),
                         UnitSymb(t, unit.UnitCode[size_t(UnitIndx(q, k))], q, nPerd));
            }

        Head(QStringLiteral("Accumulator rollovers:"));
        // The rollovers keep the quantity order of the units above, with energy left out under the
        // same condition.
        RowItem(metr.AcumRovr[2]);
        if (bEngy)
            RowItem(metr.AcumRovr[1]);
        RowItem(metr.AcumRovr[0]);
    }

    void PartCrvg()
    {
        if (bLinr) {
            Head(QStringLiteral("Meter/K-factor curve:"));
            QString s;
            if (MdlTCurr.Mult) {
                s = B8;
                // The caption is 22 characters wide for a stream number of one digit, which equals
                // the 12 and 10 of the two columns beneath it. Changing one width means changing
                // the others.
                for (int k = 1; k <= nStrs; ++k)
                    s += QStringLiteral("----- Stream %1 -----  ").arg(k);
                PrntLine(s);
            }
            s = B8;
            // Each stream chooses its own factor heading by its option bit 8, so both kinds can
            // stand side by side.
            for (int k = 0; k < nStrs; ++k)
                s += FldPad(QStringLiteral("Flow rate"), 12) +
                     FldPad(LumoBitMskTst(metr.Strm[size_t(k)].Opts, 8) ? QStringLiteral("K-factor")
                                                                        : QStringLiteral("M-factor"),
                            10);
            PrntLine(s);
            // A printed line holds the same point number of each stream, so the points run down
            // and the streams across.
            for (int p = 0; p < CrvgPoinCount; ++p) {
                s = B8;
                for (int k = 0; k < nStrs; ++k) {
                    const CrvgPoin &pt = metr.Strm[size_t(k)].Crvg[size_t(p)];
                    s += FldPad(PrntNmbr(pt.Rate), 12) + FldPad(PrntNmbr(pt.Fctr), 10);
                }
                PrntLine(s);
            }
        }
    }
};

} // namespace

// The order of the calls is the order on paper. PartIdnt opens the page and PrntFoot ends it, so
// new parts belong between the two.
void PrntMetrMain(int m)
{
    MetrMainPrnt p{m};
    p.PartIdnt();
    p.PartInpt();
    p.PartStrm();
    p.PartUnit();
    p.PartCrvg();
    PrntFoot();
}

void PrntMetrOpts(int m)
{
    const MetrCnfgRec &metr = MetrCnfg[m - 1];
    const QString sRsvd = QStringLiteral("[reserved]");
    PageCont(m);

    Head(QStringLiteral("Meter calculation options:"));
    // The position in the array is the bit number, so an entry may be reworded but not moved,
    // added or removed. The ISO entry is named only from 2.04 and is reserved before that.
    const QString calc[16] = {
        QStringLiteral("Downstream static pressure"),
        QStringLiteral("Taps: corner"),
        QStringLiteral("Taps: radius"),
        sRsvd,
        QStringLiteral("V-cone/Wedge device"),
        FirmVrsn >= 0x204 ? QStringLiteral("ISO 5167 (2003) (else AGA 3 (1992))") : sRsvd,
        sRsvd,
        QStringLiteral("Ignore default flowing density"),
        QStringLiteral("Density correction"),
        QStringLiteral("Hydrometer correction"),
        QStringLiteral("Temperature correction"),
        QStringLiteral("Pressure correction"),
        QStringLiteral("Vapo") + VapoSpel() + QStringLiteral("r pressure via TP-15"),
        QStringLiteral("Density correction for pressure"),
        QStringLiteral("Calculate net heating value (else gross)"),
        sRsvd,
    };
    for (int16_t n = 0; n < 16; ++n)
        BitLine(metr.CalcOpts, n, calc[n]);

    PrntBlnk();
    Head(QStringLiteral("Meter control options:"));
    for (int16_t n = 0; n < 16; ++n) {
        // Bits without a name of their own keep the reserved label, so the page always lists all
        // sixteen.
        QString s = sRsvd;
        if (n == 7)
            s = QStringLiteral("Split-double pulse input");
        else if (n == 8)
            s = QStringLiteral("Split-double accumulators");
        else if (n == 10)
            s = QStringLiteral("Treat analysis as process input");
        else if (n == 15)
            s = QStringLiteral("Meter enable");
        BitLine(metr.CtrlOpts, n, s);
    }

    PrntBlnk();
    StrmHead(QStringLiteral("Stream options:"), 56, 10);
    for (int16_t n = 0; n < 16; ++n) {
        QString sLabl = sRsvd;
        if (n == 7)
            sLabl = QStringLiteral("Use meter factor to full precision");
        else if (n == 8)
            sLabl = QStringLiteral("Interpolate K-factor (else meter factor)");
        else if (n == 15 && MdlTCurr.Mult)
            sLabl = QStringLiteral("Stream enable");
        // One label serves all the streams, followed by a column of 10 for each stream's own bit.
        // Bit 15 counts as reserved when the model has a single stream.
        QString s = B8 + FldPad(PrntBitn(n) + sLabl, 52);
        for (int k = 0; k < StrmCnt(); ++k)
            s += FldPad(QString::number(LumoBitMskTst(metr.Strm[size_t(k)].Opts, n)), 10);
        PrntLine(s);
    }
    PrntFoot();
}

void PrntMetrAnlz(int m)
{
    // The index is both the bit in the selection mask and the position in a slot's fractions, so
    // this order must match the stored data.
    static const char *const cmpt[21] = {
        "C1   methane",    "N2   nitrogen",         "CO2  carbon dioxide", "C2   ethane",
        "C3   propane",    "H2O  water",            "H2S  hydrogen sulphide", "H2   hydrogen",
        "CO   carbon monoxide", "O2   oxygen",      "iC4  iso-butane",     "nC4  normal butane",
        "iC5  iso-pentane", "nC5  normal pentane",  "C6   hexane",         "C7   heptane",
        "C8   octane",     "C9   nonane",           "C10  decane",         "He   helium",
        "Ar   argon",
    };
    const MetrCnfgRec &metr = MetrCnfg[m - 1];
    PageCont(m);
    // The tolerance is a whole number of ten-thousandths, padded to four digits: 25 is printed as
    // 0.0025. The form fits values from 0 to 9999.
    ValuLine(QStringLiteral("Analysis normalization total error tolerance"),
             QStringLiteral("0.") + (QStringLiteral("0000") + QString::number(metr.NormTolr)).right(4));
    StrmHead(QStringLiteral("Selected components:"), 56, 10);
    // With nothing selected, one line replaces the table, which would otherwise hold only dashes.
    if (metr.CmptSlct == 0) {
        PrntLine(B8 + QStringLiteral("** No components selected **"));
    } else {
        for (int c = 0; c < 21; ++c) {
            QString s = B8 + FldPad(QLatin1String(cmpt[c]), 52);
            for (int k = 0; k < StrmCnt(); ++k) {
                // A dash marks a component that isn't selected, and a question mark a stream
                // without a valid slot. Both keep the column filled, so later streams stay
                // aligned.
                QString v = QStringLiteral("-");
                if (LumoBitMskTst(metr.CmptSlct, c)) {
                    // A stream whose slot names none of the four slots has no analysis to show.
                    const int nSlot = metr.StrmSlot[size_t(k)];
                    if (nSlot >= 1 && nSlot <= 4) {
                        // A slot of precision 2 is shown with seven decimals, and the others with
                        // four.
                        const bool bHigh = metr.SlotPrcs[size_t(nSlot - 1)] == 2;
                        v = NumFmat(metr.Anlz[size_t(nSlot - 1)].MolFlot[size_t(c)],
                                    bHigh ? QStringLiteral("0.0000000") : QStringLiteral("0.0000"));
                    } else {
                        v = QStringLiteral("?");
                    }
                }
                s += FldPad(v, 10);
            }
            PrntLine(s);
        }
    }
    PrntFoot();
}

void PrntMetrRkiv(int m, int16_t f)
{
    const MetrCnfgRec &metr = MetrCnfg[m - 1];
    const RkivCnfg &rkiv = metr.Rkiv[size_t(f)];
    // The cap keeps the layout loop inside the word array when the record type asks for more
    // words. The size line further down prints the uncapped figure.
    const int nSize = std::min<int>(RkTpRcrdSize(rkiv.RcrdType), RkivWordCount);
    PageCont(m);
    Head(QStringLiteral("ARCHIVE CONFIGURATION: ") + RkivPerdName(f));
    PrntBlnk();
    ValuLine(QStringLiteral("Archive record size"), QString::number(RkTpRcrdSize(rkiv.RcrdType)));

    Head(QStringLiteral("Archive options:"));
    // The bits 4 to 7 and 8 to 11 each name accumulators 1 to 4, so bit 6 gives 3 by n - 3 and bit
    // 10 gives 3 by n - 7.
    for (int16_t n = 0; n < 16; ++n) {
        QString s = QStringLiteral("[unassigned]");
        if (n == 0)
            s = QStringLiteral("period-select, hourly");
        else if (n == 1)
            s = QStringLiteral("archive upon period end");
        else if (n == 2)
            s = QStringLiteral("archive upon event");
        else if (n >= 4 && n <= 7)
            s = QStringLiteral("reset accumulator %1 upon period-end").arg(n - 3);
        else if (n >= 8 && n <= 11)
            s = QStringLiteral("reset accumulator %1 upon event").arg(n - 7);
        BitLine(rkiv.Opts, n, s);
    }
    // The selection counts from 1, and 0 means none: a stored 3 asks for the name at index 2.
    ValuLine(QStringLiteral("Archive period accumulator select"),
             rkiv.Word[0] != 0 ? CvalNameLong(int16_t(rkiv.Word[0] - 1), metr.Clss.PrdGrup) : QStringLiteral("[none]"));
    ValuLine(QStringLiteral("Number of records in extended file"), QString::number(rkiv.Word[1]));

    Head(QStringLiteral("Record layout:"));
    if (rkiv.RcrdType == 0 || nSize == 0) {
        Head(QStringLiteral("** No archive file configured **"));
    } else {
        PrntLine(B8 + QStringLiteral("Ofs  MtReg  Description"));
        // The header is cut to the record size, so a short record never lists header words it
        // doesn't have.
        const int nHedr = std::min<int>(RkTpHedrSize(rkiv.RcrdType), nSize);
        const auto row = [&](int w, bool bMark1, const QString &sReg, bool bMark2, const QString &sDesc) {
            PrntLine(B8 + QStringLiteral("%1").arg(w, 2, 10, QLatin1Char('0')) +
                     (bMark1 ? QStringLiteral("+") : QStringLiteral(" ")) + QStringLiteral("  ") + sReg +
                     (bMark2 ? QStringLiteral("+") : QStringLiteral(" ")) + QStringLiteral("  ") + sDesc);
        };
        // The braces clear the whole set first, so any elements beyond the copied slots are zero
        // in the lookups below.
        DictPrcs prec{};
        std::copy(metr.SlotPrcs.begin(), metr.SlotPrcs.end(), prec.begin());
        int w = 0;
        // w is the word offset in the record and moves by 1 or 2 with the width of each item, so
        // every branch must advance it. A header of ten words is printed at the offsets 0, 2, 3,
        // 4, 5, 6 and 8.
        while (w < nSize) {
            if (w < nHedr) {
                if (w == 0)
                    PrntLine(B8 + QStringLiteral("            -- Fixed header --"));
                QString sDesc;
                bool bTwo = false;
                switch (w) {
                case 0: sDesc = QStringLiteral("Closing timestamp"); bTwo = true; break;
                case 2: sDesc = QStringLiteral("Flowing period, fraction e-4"); break;
                case 3: sDesc = QStringLiteral("Cumulative meter alarms"); break;
                case 4: sDesc = QStringLiteral("Cumulative meter status"); break;
                case 5: sDesc = QStringLiteral("Event counter"); break;
                case 6: sDesc = QStringLiteral("Flowing period, seconds"); bTwo = true; break;
                case 8: sDesc = QStringLiteral("Opening timestamp"); bTwo = true; break;
                default: break;
                }
                row(w, bTwo, QString(4, QLatin1Char(' ')), false, sDesc);
                w += bTwo ? 2 : 1;
                continue;
            }
            // This title is printed once, when the offset lands on the first word after the
            // header.
            if (w == nHedr)
                PrntLine(B8 + QStringLiteral("            -- Configurable --"));
            const int nReg = rkiv.Word[size_t(w)];
            // A negative register marks a free word. It takes one word, so the offsets after it
            // stay right.
            if (nReg < 0) {
                row(w, false, QString(4, QLatin1Char(' ')), false, QStringLiteral("<available>"));
                ++w;
                continue;
            }
            // The first lookup ignores the meter's kind and settles the width, so an item still
            // takes its two words when it doesn't apply to this meter. The second uses the meter's
            // own mask and decides whether the description is shown or the item is marked
            // unidentified.
            const int16_t nAny = DictFind(nReg, true, 0, prec);
            const int16_t nThis = DictFind(nReg, false, metr.Clss.AplcMask, prec);
            const bool bTwo = nAny != 0 && (DictList[size_t(nAny)].FlagA & DictFlagATwoReg) != 0;
            const QString sDesc = nThis != 0 ? DictList[size_t(nAny)].Desc : QStringLiteral("<!unidentified!>");
            // An item of two registers has a plus sign after both its offset and its register
            // number, where a header item has it only after the offset.
            row(w, bTwo, FldPad(QString::number(nReg), -4), bTwo, sDesc);
            w += bTwo ? 2 : 1;
        }
    }
    PrntFoot();
}

} // namespace

// The label width is the caller's, so the block can line up with the page around it. The last
// field holds different things for different devices, so its label is passed in.
void PrntDvid(const DvidBlok &dvid, int16_t nWdth, const QString &sWho, const QString &sLast)
{
    Head(sWho + QStringLiteral(" device identification"));
    PrntLine(B8 + FldPad(QStringLiteral("General type"), nWdth) + dvid.Kind);
    PrntLine(B8 + FldPad(QStringLiteral("Manufacturer"), nWdth) + dvid.Makr);
    PrntLine(B8 + FldPad(QStringLiteral("Model"), nWdth) + dvid.Modl);
    PrntLine(B8 + FldPad(QStringLiteral("Serial number"), nWdth) + dvid.Srln);
    PrntLine(B8 + FldPad(sLast, nWdth) + dvid.SizeMtrl);
}

// The unit system only words the labels. The values are printed as stored, so they must already be
// in those units.
void PrntPipe(const QString &sName, float fDiam, float fTemp, float fCoef, int16_t nUnitSyst)
{
    const MsysInfoRec &msys = Msys(nUnitSyst);
    Head(sName + QStringLiteral(":"));
    ItemLine(QStringLiteral("Measured diameter (") + msys.LngtUnit + QStringLiteral(")"), PrntNmbr(fDiam));
    ItemLine(QStringLiteral("Measured temperature (") + msys.TempUnit + QStringLiteral(")"), PrntNmbr(fTemp));
    ItemLine(QStringLiteral("Thermal expansion coefficient (/") + msys.TempUnit + QStringLiteral(")"), PrntNmbr(fCoef));
}

void PrntIsclHead()
{
    // The label is padded to 36 here and to 32 in PrntIscl, which starts at the deeper indent B8.
    // The three columns of 14 must be the same in both.
    Head(FldPad(QStringLiteral("Process input:"), 36) + FldPad(QStringLiteral("Zero scale"), 14) +
         FldPad(QStringLiteral("Full scale"), 14) + FldPad(QStringLiteral("Default"), 14) + QStringLiteral("Raw input"));
}

void PrntIscl(const QString &sLabl, const QString &sUnit, const IsclRec &rec)
{
    PrntLine(B8 + FldPad(sLabl + QStringLiteral(" (") + sUnit + QStringLiteral(")"), 32) +
             FldPad(PrntNmbr(rec.ZeroScal), 14) + FldPad(PrntNmbr(rec.FullScal), 14) + FldPad(PrntNmbr(rec.Dflt), 14) +
             IsclRcrdFmat(rec));
}

// A number outside 1 to MetrMax prints nothing, which protects the array access in each page
// printer below. The analysis page appears only for a meter whose classification supports
// components, and the two archive pages only from 2.01.
void PrntMetr(int m)
{
    if (m < 1 || m > MetrMax)
        return;
    PrntMetrMain(m);
    PrntMetrOpts(m);
    if (MetrCnfg[m - 1].Clss.CmptSupp != 0)
        PrntMetrAnlz(m);
    if (FirmVrsn >= 0x201) {
        PrntMetrRkiv(m, 0);
        PrntMetrRkiv(m, 1);
    }
}
