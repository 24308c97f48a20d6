/*
 * Turns the audit scans in AudtStor into printable pages and a CSV table, and hands both out as
 * log text, CSV text or printed pages. AudtRptBuild handles one scan per call, the one
 * AudtStor.ScanSlct names, and writes page and CSV together through AudtRptLine. Scan 1 lays down
 * the CSV rows with their labels, and later scans add one column to those rows, so scans must be
 * built in ascending order from 1. Which lines appear depends on the meter's kind and the
 * firmware, not on the scan's values, which keeps the row numbers equal from scan to scan.
 */
#include "history/AudtRpt.h"
#include "model/DomnText.h"

#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "model/ApplGlob.h"
#include "model/IsclTabl.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/PjctData.h"
#include "model/UnitUtil.h"
#include "platform/PrntSink.h"
#include "projfile/PrntPage.h"
#include "regmap/RegHist.h"

#include <algorithm>
#include <cmath>

namespace {

const QString Indt = QStringLiteral("    ");

// The position is the component's slot in AudtScan::Cmpt, so the order must not change without the
// slots changing too.
const char *const CmptLabl[24] = {"C1 methane", "N2 nitrogen", "CO2 carbon dioxide", "C2 ethane", "C3 propane",
                                  "H2O water", "H2S hydrogen sulphide", "H2 hydrogen", "CO carbon monoxide",
                                  "O2 oxygen", "iC4 iso-butane", "nC4 normal butane", "iC5 iso-pentane",
                                  "nC5 normal pentane", "C6 hexane", "C7 heptane", "C8 octane", "C9 nonane",
                                  "C10 decane", "He helium", "Ar argon", "neoC5 neopentane", "Ux user1", "Uy user2"};

// Values start in the same column as those of AudtRptLine, which pads its labels to 79 as well.
QString HeadLine(const QString &sLabl, const QString &sValu) { return TAB + FldPad(sLabl, 79) + sValu + CRLF; }

// True when the meter's reference temperature is not its unit system's API base temperature.
bool BaseDiff(const MetrOnlnRec &o)
{
    const float fApi = MsysInfo[size_t(o.Clss.UnitSyst == 1 ? 1 : 0)].Temp60F;
    // The tolerance is relative, with a floor for small temperatures: at 60 degrees a difference
    // up to 0.006 counts as equal, and below 1 degree the limit stays at 0.0001.
    return std::fabs(o.RefTemp - fApi) > 1e-4f * std::max(1.0f, std::fabs(fApi));
}

} // namespace

// Adds one line to the page and the matching cell to the CSV. The line number is also the CSV row,
// so a line must be given in every scan or in none; one left out for a single scan would put the
// values after it beside the wrong labels.
void AudtRptLine(AudtRptRec &rpt, QString &sPage, const QString &sValu, const QString &sLabl)
{
    const int k = ++rpt.nLine;
    sPage += TAB + (sValu.isEmpty() ? sLabl : FldPad(sLabl, 79) + sValu) + CRLF;
    // Only scan 1 creates rows and writes labels. ScanSlct is read from the store here, so it must
    // still be the scan being built.
    if (AudtStor.ScanSlct == 1) {
        while (rpt.AudtCsvRows.size() <= k)
            rpt.AudtCsvRows.append(QString());
        rpt.AudtCsvRows[k] = CsvQuote(Indt + sLabl);
    }
    // A row that scan 1 did not create is skipped, so the value then appears on the page only. A
    // heading without a value adds no separator.
    if (!sValu.isEmpty() && k < rpt.AudtCsvRows.size())
        rpt.AudtCsvRows[k] += Appl.ListSep + CsvQuoteIf(sValu);
}

namespace {

// The head of a scan's page (and of the CSV's first row): the names, the wallclock and the
// settings the meter's kind shows.
QString AudtRptHead(const AudtHeadRec &head, const AudtRptName &name, const MetrOnlnRec &o, int16_t m, int n,
                    const QString &H, QString &sCsv0)
{
    // These tests must agree with the ones in AudtHedrRead, which fills only the header fields the
    // meter's kind calls for; a field printed here but not read there would not hold this read's
    // value.
    const int16_t g = o.Clss.PrdGrup;
    const bool bGas = g == 0;
    const bool bLinr = o.Clss.Devc == 1;
    const bool bRate = (o.Clss.ClssWord & 0x10) != 0;
    const bool bEmul = g == 4 || g == 6;
    const MsysInfoRec &ms = MsysInfo[size_t(o.Clss.UnitSyst == 1 ? 1 : 0)];
    // The unit follows the site's options rather than the meter's unit system, since the
    // barometric pressure is a site setting.
    const QString sBrPs = QStringLiteral("Barometric pressure (") + MsysInfo[size_t(BrPsUnit(SiteImage.Opts))].PrsUnit
        + QStringLiteral("a)");
    const QString sBnDn = QStringLiteral("Water density at ") + ms.TempBaseText + QStringLiteral(" (kg/m3)");
    const QString SEP = Appl.ListSep;
    QString P = H + Indt + QStringLiteral("Meter %1:").arg(m) + CRLF;
    P += HeadLine(QStringLiteral("Tag"), name.Mtag.trimmed()) + HeadLine(QStringLiteral("Wallclock"), head.Wclk)
        + HeadLine(sBrPs, head.BrPs);
    // The whole head goes into one string although it spans several text lines. It occupies row 0
    // of the CSV list, so its length does not shift the numbers of the value rows.
    sCsv0 = PrntTitl(QStringLiteral("Audit")) + SEP + QStringLiteral("Date:") + SEP + PrntJob.Date + CRLF + Indt
        + QStringLiteral("Site Name: ") + SEP + CsvQuote(name.Snam.trimmed()) + CRLF + Indt + QStringLiteral("Project:  ")
        + SEP + CsvQuote(name.Pjct.trimmed()) + CRLF + Indt + QStringLiteral("Meter %1:").arg(m) + CRLF + Indt
        + QStringLiteral("Tag") + SEP + CsvQuote(name.Mtag.trimmed()) + CRLF + Indt + QStringLiteral("Wallclock") + SEP
        + head.Wclk + CRLF + Indt + sBrPs + SEP + head.BrPs + CRLF;
    if (bEmul) {
        P += HeadLine(sBnDn, head.BnDn) + HeadLine(QStringLiteral("Shrinkage factor"), head.Shrk);
        sCsv0 += Indt + sBnDn + SEP + head.BnDn + CRLF + Indt + QStringLiteral("Shrinkage factor") + SEP + head.Shrk + CRLF;
    }
    if (bLinr) {
        if (bGas) {
            P += HeadLine(QStringLiteral("Temperature base factor"), head.FacT)
                + HeadLine(QStringLiteral("Pressure base factor"), head.FacP);
            sCsv0 += Indt + QStringLiteral("Temperature base factor") + SEP + head.FacT + CRLF + Indt
                + QStringLiteral("Pressure base factor") + SEP + head.FacP + CRLF;
        }
        P += TAB + FldPad(QStringLiteral("Meter/K factor interpolation curve"), 40) + FldPad(QStringLiteral("Point"), 8)
            + FldPad(QStringLiteral("Factor"), 16) + QStringLiteral("Flow rate") + CRLF;
        sCsv0 += Indt + QStringLiteral("Meter/K factor interpolation curve") + SEP + QStringLiteral("Point") + SEP
            + QStringLiteral("Factor") + SEP + QStringLiteral("Flow rate") + CRLF;
        // The CSV lines begin with a separator, leaving the first column empty beneath the curve's
        // label; the page uses 40 blanks for the same purpose.
        for (int k = 1; k <= 5; ++k) {
            P += TAB + QString(40, QLatin1Char(' ')) + FldPad(QStringLiteral("#%1").arg(k), 8)
                + FldPad(head.Fctr[size_t(k - 1)], 16) + head.Rate[size_t(k - 1)] + CRLF;
            sCsv0 += SEP + QString::number(k) + SEP + head.Fctr[size_t(k - 1)] + SEP + head.Rate[size_t(k - 1)] + CRLF;
        }
    } else if (!bRate) {
        P += HeadLine(QStringLiteral("Viscosity"), head.Visc);
        P += TAB + FldPad(QStringLiteral("Orifice/pipe geometric parameters"), 40) + QString(20, QLatin1Char(' '))
            + FldPad(QStringLiteral("Orifice plate"), 16) + QStringLiteral("Meter tube") + CRLF;
        sCsv0 += Indt + QStringLiteral("Viscosity") + SEP + head.Visc + CRLF + Indt
            + QStringLiteral("Orifice/pipe geometric parameters") + SEP + SEP + QStringLiteral("Orifice plate") + SEP
            + QStringLiteral("Meter tube") + CRLF;
        const std::array<std::array<QString, 3>, 3> aGeom{{{QStringLiteral("Temperature"), head.OrfT, head.TubT},
                                                           {QStringLiteral("Diameter"), head.OrfD, head.TubD},
                                                           {QStringLiteral("Coefficient"), head.OrfA, head.TubA}}};
        for (size_t i = 0; i < aGeom.size(); ++i) {
            P += TAB + QString(40, QLatin1Char(' ')) + FldPad(aGeom[i][0], 20) + FldPad(aGeom[i][1], 16) + aGeom[i][2] + CRLF;
            // The last line gets no line end because AudtLogCsv joins the rows with one. The heads
            // of other meter kinds do end with one, which leaves an empty line before the scan row
            // there.
            sCsv0 += SEP + aGeom[i][0] + SEP + aGeom[i][1] + SEP + aGeom[i][2] + (i + 1 < aGeom.size() ? CRLF : QString());
        }
    }
    P += Indt + QString(75, QLatin1Char('_')) + CRLF + CRLF + TAB + FldPad(QStringLiteral("Scan"), 79)
        + QString::number(n) + CRLF;

    return P;
}

// The lines of one scan's values, in the order the meter's kind lists them.
struct AudtRptItem {
    // The caller gives the first four members; the rest are worked out from o by their
    // initialisers, in declaration order, so o must stay ahead of g and g ahead of bGas. As
    // references are held, the object must not outlive the record, page and scan it was made with.
    AudtRptRec &rpt;
    QString &P;
    const AudtScan &S;
    const MetrOnlnRec &o;
    const int16_t g = o.Clss.PrdGrup;
    const bool bGas = g == 0;
    const bool bLinr = o.Clss.Devc == 1;
    const bool bRate = (o.Clss.ClssWord & 0x10) != 0;
    const bool bEmul = g == 4 || g == 6;
    const MsysInfoRec &ms = MsysInfo[size_t(o.Clss.UnitSyst == 1 ? 1 : 0)];
    const QString sDens = DnsUInfo[size_t(std::clamp<int>(o.Clss.DnsUnit, 0, 2))].Unit;
    const QString sVapr = QStringLiteral("Vapo") + VapoSpel() + QStringLiteral("r pressure");
    const QString sRate = o.Unit.UnitText[10];
    // The third input is a flow rate for a meter with the rate bit and a differential pressure
    // otherwise; the open bracket is closed after the unit.
    const QString sDpRt = bRate ? QStringLiteral("Flow rate (") : QStringLiteral("Differential pressure (");

    template <class T> void L(const T &v, const QString &sLabl) { AudtRptLine(rpt, P, AudtText(S, v), sLabl); }
    QString F(int k) const { return IsclRcrdFmat(o.Iscl[size_t(k)]); }

    // Raw and scaled inputs, and the pulses of a linear meter.
    void Inpt()
    {
        // The raw values carry the unit text of their own input record, while the scaled ones
        // further down use the units of the meter's unit system.
        L(S.PinpRaw[0], QStringLiteral("Temperature (") + F(0) + u')');
        L(S.PinpRaw[1], QStringLiteral("Pressure (") + F(1) + u')');
        if (!bLinr)
            L(S.PinpRaw[2], sDpRt + F(2) + u')');
        if (!bGas) {
            L(S.PinpRaw[3], QStringLiteral("Flowing density (") + F(3) + u')');
            L(S.PinpRaw[4], QStringLiteral("Water content (") + F(4) + u')');
        }
        L(S.PinpScal[0], QStringLiteral("Temperature (") + ms.TempUnit + u')');
        L(S.PinpScal[1], QStringLiteral("Pressure (") + ms.PrsUnit + QStringLiteral("g)"));
        if (!bLinr)
            L(S.PinpScal[2], sDpRt + (bRate ? sRate : ms.DfPrUnit) + u')');
        if (!bGas) {
            L(S.PinpScal[3], QStringLiteral("Flowing density (") + sDens + u')');
            L(S.PinpScal[4], QStringLiteral("Water content (%)"));
        }
        if (!bLinr)
            L(S.ScanPerd, QStringLiteral("Scan period (second)"));
        if (bLinr) {
            // A linear meter that reports a rate has no pulse count to show, so it starts at the
            // frequency.
            if (!bRate) {
                L(S.CurrPuls, QStringLiteral("Current input pulse count"));
                L(S.PulsIncr, QStringLiteral("Pulse increment"));
            }
            L(S.PulsFreq, QStringLiteral("Pulse frequency (Hz)"));
            L(S.Kfac, QStringLiteral("K factor"));
            L(S.MetrFctr, QStringLiteral("Meter factor"));
        }
    }

    void Gas()
    {
        L(S.RelDens, QStringLiteral("Relative density, reference"));
        L(S.Fpv, QStringLiteral("Fpv"));
        // The two branches word the compressibility labels differently, with and without a comma;
        // the text goes into the CSV as well.
        if (bLinr) {
            L(S.FlowZ, QStringLiteral("Compressibility, flowing"));
            L(S.RefZ, QStringLiteral("Compressibility, reference"));
            L(S.TempFctr, QStringLiteral("Temperature factor"));
            L(S.PresFctr, QStringLiteral("Pressure factor"));
            L(S.Cprm, QStringLiteral("C prime, C'"));
        } else {
            L(S.FlowZ, QStringLiteral("Compressibility flowing"));
            L(S.RefZ, QStringLiteral("Compressibility reference"));
            L(S.TubeDmtr, QStringLiteral("Diameter at T tube"));
            L(S.OrfcDmtr, QStringLiteral("Diameter at T orifice"));
            L(S.Ev, QStringLiteral("Velocity of approach factor ev"));
            L(S.PresExtn, QStringLiteral("Pressure extension xt"));
            L(S.Cd, QStringLiteral("Coefficient of discharge cd"));
            L(S.Yfac, QStringLiteral("Expansion factor y"));
            L(S.CmpsFctr, QStringLiteral("Composition factor"));
            L(S.MassFlow, QStringLiteral("Mass flow Qh"));
            L(S.ErrCode[0], QStringLiteral("Orifice characterization error"));
        }
        L(S.ErrCode[1], QStringLiteral("Analysis characterization error"));
        L(S.ErrCode[2], QStringLiteral("Compressibility calculation error"));
    }

    void Liqd()
    {
        // Left out when the reference temperature is the API base, where both densities would be
        // at the same temperature.
        if (BaseDiff(o))
            L(S.DensApi, QStringLiteral("Density at API base temp (") + sDens + u')');
        L(S.RefDens, QStringLiteral("Reference density (") + sDens + u')');
        L(S.VaprPres, sVapr + QStringLiteral(" (") + ms.PrsUnit + QStringLiteral("a)"));
        L(S.VaprPresGaug, sVapr + QStringLiteral(" (") + ms.PrsUnit + QStringLiteral("g)"));
        L(S.Ctl, QStringLiteral("Ctl"));
        L(S.Cpl, QStringLiteral("Cpl"));
        if (FirmVrsn >= 0x205) {
            // Product groups 5 and 6 get no expansion coefficient but still show Ctpl.
            if (g != 5 && g != 6)
                L(S.ThrmCoef, QStringLiteral("Thermal exp'n coef (/") + ms.TempUnit + u')');
            L(S.Ctpl, QStringLiteral("Ctpl"));
        }
        L(S.Csw, QStringLiteral("Csw"));
        if (!bLinr) {
            L(S.TubeDmtr, QStringLiteral("Diameter at T, tube"));
            L(S.OrfcDmtr, QStringLiteral("Diameter at T, orifice"));
            L(S.Ev, QStringLiteral("Velocity of approach factor, ev"));
            L(S.PresExtn, QStringLiteral("Pressure extension, xt"));
            L(S.Cd, QStringLiteral("Coefficient of discharge, cd"));
            L(S.Yfac, QStringLiteral("Expansion factor, y"));
            L(S.CmpsFctr, QStringLiteral("Composition factor"));
            L(S.MassFlow, QStringLiteral("Mass flow, Qh"));
            L(S.ErrCode[0], QStringLiteral("Orifice characterization error"));
        }
        L(S.ErrCode[3], QStringLiteral("Reference density error"));
        L(S.ErrCode[4], QStringLiteral("Temperature correction error"));
        L(S.ErrCode[5], sVapr + QStringLiteral(" error"));
        L(S.ErrCode[6], QStringLiteral("Pressure correction error"));
        if (bEmul) {
            L(S.ErrCode[7], QStringLiteral("Water temperature correction error"));
            L(S.WtrSaln, QStringLiteral("Water salinity percent by mass"));
            L(S.WtrCorrApi, QStringLiteral("Water temperature correction, API base"));
            L(S.WtrCorrUser, QStringLiteral("Water temperature correction, user base"));
            L(S.WtrDens, QStringLiteral("Water density, flowing"));
            L(S.OilMass, QStringLiteral("Clean oil mass fraction"));
        }
    }

    void Accm(int k)
    {
        // Picks the unit texts: k 0 uses entries 3 and 2, k 1 uses 6 and 5, and k from 2 up shares
        // 9 and 8. The first of a pair is for the totals and the increment, the second for the
        // flow rate.
        const int q = k == 0 ? 0 : k == 1 ? 1 : 2;
        const QString sAcum = o.Unit.UnitText[size_t(3 * q + 3)];
        const QString sRt = o.Unit.UnitText[size_t(3 * q + 2)];
        const QString sName = CvalName(int16_t(k), g);
        const size_t c = size_t(k);
        L(S.AcumTotl[c], sName + QStringLiteral(" accumulator: totalizer (") + sAcum + u')');
        L(S.AcumResd[c], sName + QStringLiteral(" accumulator: residue (") + sAcum + u')');
        L(S.Incr[c], sName + QStringLiteral(" increment (") + sAcum + u')');
        L(S.Rate[c], sName + QStringLiteral(" flow rate (") + sRt + u')');
    }
};

} // namespace

void AudtRptBuild(AudtRptRec &rpt, const AudtHeadRec &head, const AudtRptName &name)
{
    const int16_t m = CurrMetr;
    const int n = AudtStor.ScanSlct;
    // With no scan selected or a number past the store, the report stays as it was.
    if (n < 1 || n > AudtScanMax)
        return;
    const AudtScan &S = AudtStor.Scan[size_t(n)];
    const MetrOnlnRec &o = MetrOnln[size_t(std::clamp<int>(m, 1, 16) - 1)];
    const bool bGas = o.Clss.PrdGrup == 0;
    const QString SEP = Appl.ListSep;

    // Comes before the heads are made, because AudtRptHead takes PrntJob.Date for the CSV.
    PrntDateSet();
    const QString H = PrntHead(name.Snam.trimmed(), name.Pjct.trimmed(), QStringLiteral("Audit"), QString(), QString(), 102);
    QString sCsv0;
    QString P = AudtRptHead(head, name, o, m, n, H, sCsv0);

    // Scan 1 discards the rows of an earlier report and starts with two: the head and the scan
    // numbers.
    if (n == 1)
        rpt.AudtCsvRows = QStringList{sCsv0, Indt + QStringLiteral("Scan")};
    // Fewer than two rows means scan 1 has not been built, so there is nothing to add a column to.
    if (rpt.AudtCsvRows.size() < 2)
        return;
    rpt.AudtCsvRows[1] += SEP + QString::number(n);
    // A disabled meter gets a note in the CSV head but no page, and AudtRptDone is not set by this
    // call.
    if (!(o.CtrlOpts & 0x8000)) {
        rpt.AudtCsvRows[0] += SEP + QStringLiteral("This meter channel is disabled.") + CRLF;
        return;
    }

    // Rows 0 and 1 are taken, and AudtRptLine increments first, so the first value lands in row 2.
    rpt.nLine = 1;
    AudtRptItem it{rpt, P, S, o};
    it.Inpt();
    if (bGas)
        it.Gas();
    else
        it.Liqd();
    if (bGas) {
        it.Accm(3);
        it.Accm(2);
        // The firmware does not change between scans of one report, so this block is present in
        // all columns or in none.
        if (FirmVrsn > 0x200)
            it.Accm(1);
        it.Accm(0);
        // A gas scan takes two pages: scan 3 fills entries 4 and 5 and brings the page count to 6.
        rpt.AudtRptPage[size_t(2 * n - 2)] = P;
        QString A = H + Indt + QStringLiteral("Meter %1: (continued)").arg(m) + CRLF;
        // nLine runs on from the first page, so the components follow the accumulators in the CSV
        // without a break.
        AudtRptLine(rpt, A, QString(), QStringLiteral("Analysis components"));
        for (int j = 0; j < 24; ++j)
            AudtRptLine(rpt, A, AudtText(S, S.Cmpt[size_t(j)]), QLatin1String(CmptLabl[j]));
        rpt.AudtRptPage[size_t(2 * n - 1)] = A;
        rpt.AudtRptPgCt = int16_t(2 * n);
    } else {
        for (int k : {3, 2, 0, 4, 5})
            it.Accm(k);
        // Without the component page a scan needs one entry: scan 3 fills entry 2 and the count
        // becomes 3.
        rpt.AudtRptPage[size_t(n - 1)] = P;
        rpt.AudtRptPgCt = int16_t(n);
    }
    rpt.AudtRptDone = 1;
}

QString AudtLogText(const AudtRptRec &rpt)
{
    QStringList a;
    // Bounded by the page count as well as the array, so pages left from a longer report are not
    // included.
    for (int i = 0; i < rpt.AudtRptPgCt && i < int(rpt.AudtRptPage.size()); ++i)
        a << rpt.AudtRptPage[size_t(i)];
    return a.join(CRLF + CRLF + CRLF);
}

// Joining the rows completes the table; until then a row has no line end of its own.
QString AudtLogCsv(const AudtRptRec &rpt) { return rpt.AudtCsvRows.join(CRLF); }

bool AudtRptPrnt(const AudtRptRec &rpt)
{
    for (int i = 0; i < rpt.AudtRptPgCt && i < int(rpt.AudtRptPage.size()); ++i) {
        PrntPage(QString());
        // Works on a copy, so the stored page keeps its tabs for AudtLogText while the printer
        // gets four blanks for each.
        QString s = rpt.AudtRptPage[size_t(i)];
        s.replace(TAB, Indt);
        PrntDev().Print(s, false);
    }
    // The result is that of closing the print job, after the last page has been sent.
    return PrntDone();
}
