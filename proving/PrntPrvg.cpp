/*
 * Prints the two-page meter proving report from the shared PrvgData record. PrntPrvgRept controls
 * the job: it checks that a prover is in use, has the printer selected, builds the page header,
 * and then writes the sections from top to bottom. The Blok functions print their lines
 * themselves, while the Line functions return one line of text that the caller centres and prints.
 * Those line builders share a row number: negative rows are headings, 0 is the average and
 * positive rows are runs, so headings and figures come from the same code and keep the same column
 * widths.
 */
#include "proving/PrntPrvg.h"

#include "forms/EntryUtil.h"
#include "link/PrvgRead.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/PjctData.h"
#include "model/PlcgTabl.h"
#include "model/UnitUtil.h"
#include "projfile/PrntCnfg.h"
#include "projfile/PrntPage.h"
#include "proving/PrvgLogc.h"

#include <cmath>

namespace {

constexpr int16_t Wdth = 102;

QString Cntr(const QString &s) { return FldCntrTrim(s, Wdth); }
QString Trim(QString s)
{
    // Strips blanks at the end only; leading blanks hold the columns in place.
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}
// The left part must already be padded to its full width, as nothing here separates the two
// halves.
void Line2(const QString &sLeft, const QString &sRght) { PrntLine(Trim(sLeft + sRght)); }
void Rule() { PrntLine(Appl.PrntRule); }
QString Dash(int n) { return QString(n, QLatin1Char('-')); }

// The run cell of a section line: 3 wide.
QString RunCell(int nRow, const QString &sHead3, const QString &sHead2)
{
    // The two heading texts let a section choose the line its "Run" title stands on: the
    // calculations put it on row -3, the inputs and pulses on row -2.
    switch (nRow) {
    case -3: return FldPad(sHead3, -3);
    case -2: return FldPad(sHead2, -3);
    case -1: return Dash(3);
    case 0: return QStringLiteral("Avg");
    default: return FldPad(QString::number(nRow) + QLatin1Char(' '), -3);
    }
}

// Type 4 is proving against a master meter; Msup[1] then describes that meter instead of a prover.
bool Mmtr() { return PrvgData.Pcfg.Type == 4; }
// Heading rows come through here as well. The clamp turns -3 to -1 into record 0, so the line
// builders can fetch values before they look at the row; on a heading row those values are not
// printed.
const PrvgRunRec &Run(int nRow) { return PrvgData.Run[size_t(std::clamp(nRow, 0, PrvgRunMax))]; }
QString LineDnsUnit() { return PrvgDensUnit(PrvgData.Msup[0].Clss.DnsUnit); }

} // namespace

QString PrvgFld(const QString &sValu, int16_t nLabl, int16_t nTotl, const QString &sLabl)
{
    // An empty label gets no colon but still takes its nLabl columns, so the value stays aligned
    // with the rows above and below.
    const QString s = sLabl.isEmpty() ? QString() : sLabl + QLatin1Char(':');
    return FldPad(FldPad(s, nLabl) + sValu, nTotl);
}

// Both forms fill 50 columns, so two of them side by side take 100 of the 102 in Wdth. The short
// one leaves 32 columns for the value, the long one 16.
QString PrvgFldShrt(const QString &sValu, const QString &sLabl) { return PrvgFld(sValu, 18, 50, sLabl); }
QString PrvgFldLong(const QString &sValu, const QString &sLabl) { return PrvgFld(sValu, 34, 50, sLabl); }

QString PrvgMetrLine(const PrvgMsupRec &rec, const QString &sLabl)
{
    // The fixed parts take 18 + 2 + 5 + 16 + 6 = 47 columns, which leaves three for the stream
    // number within the 50 of a left half.
    return FldPad(FldPad(sLabl + QLatin1Char(':'), 18) + FldPad(QString::number(rec.MetrNmbr), -2)
                      + QStringLiteral(" Tag ") + FldPad(rec.Tag, 16) + QStringLiteral(" Strm ")
                      + QString::number(rec.StrmNmbr),
                  50);
}

QString PrvgRptHead(const QString &sTitl)
{
    // The header is one string with its own line ends, for PrntPage to put on top of a page. It
    // copies PrntJob.Date, so the date has to be set before this is called. The first line is 75 +
    // 27 = 102 columns after the indent, the same as Wdth.
    const PrvgDataRec &d = PrvgData;
    const QString &I = Appl.PrntIndt;
    QString s = I + FldPad(PrntTitl(sTitl), 75) + FldPad(QStringLiteral("Date: ") + PrntJob.Date, -27) + CRLF;
    s += CRLF;
    s += I + FldPad(QStringLiteral("Operator:     ") + d.Acpt.Oprt, 68) + QStringLiteral("Proving at:    ")
       + PrvgTstpText(d) + CRLF;
    s += I + QStringLiteral("Location:     ") + SiteImage.SiteName + CRLF;
    s += I + FldPad(QStringLiteral("Product:      ") + d.Acpt.Prod, 68) + QStringLiteral("Prover type:  ")
       + PrvrTypeShrt(d.Pcfg.Type) + CRLF;
    s += I + FldPad(QStringLiteral("Product group:  ") + PrdGName(d.Msup[0].Clss.PrdGrup, FirmVrsn), 68)
       + QStringLiteral("Report number:  ") + QString::number(d.Acpt.RprtNmbr) + CRLF;
    s += I + Appl.PrntRule + CRLF;
    return s;
}

void PrvgIdntBlok(const DvidBlok &dvid, const QString &sName, const QString &sLab3, const QString &sLab2,
                  const QString &sVal2)
{
    // Meter and prover share this layout. The caller supplies what differs: the second row takes
    // its label and value from sLab2 and sVal2, and the third row shows SizeMtrl under sLab3. Note
    // that sLab3 comes before sLab2 in the argument list.
    PrntLine(Cntr(sName + QStringLiteral(" DATA")));
    PrntBlnk();
    Line2(PrvgFldShrt(dvid.Makr, QStringLiteral("Manufacturer")), PrvgFldShrt(dvid.Kind, QStringLiteral("General type")));
    Line2(PrvgFldShrt(dvid.Modl, QStringLiteral("Model")), PrvgFldShrt(sVal2, sLab2));
    Line2(PrvgFldShrt(dvid.Srln, QStringLiteral("Serial number")), PrvgFldShrt(dvid.SizeMtrl, sLab3));
    PrntBlnk();
}

void PrvgMetrBlok(const PrvgMsupRec &rec, float fStat, const QString &sPfix)
{
    PrvgIdntBlok(rec.Dvid, sPfix + QStringLiteral("METER"), QStringLiteral("Size"), QStringLiteral("Nominal K-factor"),
                 rec.Text25);
    // Option bit 0x10 names the static factor: MF when set, KF when clear. The value itself comes
    // from the caller, because line and master meter keep it in different places.
    Line2(PrvgMetrLine(rec, QStringLiteral("Meter")),
          PrvgFldShrt(PrvgFlot(fStat), QStringLiteral("Static ") + (rec.Opts & 0x10 ? QStringLiteral("M") : QStringLiteral("K"))
                                           + QStringLiteral("F")));
    // The bit works in reverse: 0x400 set means the meter is not temperature-compensated.
    PrntLine(Trim(PrvgFldLong(rec.Opts & 0x400 ? QStringLiteral("No") : QStringLiteral("Yes"),
                              QStringLiteral("Temperature-compensated"))));
    Rule();
}

void PrvgPrvrBlok()
{
    const PrvgPcfgRec &c = PrvgData.Pcfg;
    // A negative row means the unit system has no table entry. The unit texts are then taken from
    // a default record, so the table is not indexed with a negative number.
    const int nRow = PrvgMsysRow(c.UnitSyst);
    const MsysInfoRec blank;
    const MsysInfoRec &m = nRow < 0 ? blank : MsysInfo[size_t(nRow)];
    const bool bSbar = PrvgPopt(PrvgPoptSbar);
    const PrvgMsupRec &p = PrvgData.Msup[1];
    PrvgIdntBlok(p.Dvid, QStringLiteral("PROVER"), QStringLiteral("Material"), QStringLiteral("Prover tag"), p.Tag);
    // The coefficient is multiplied by a million to suit the e-6 in its label, so 0.0000186 is
    // shown as about 18.6. With an external switch bar the tube's own expansion counts for its
    // area only, hence "Square"; the length then follows the bar, whose linear coefficient is
    // printed further down.
    Line2(PrvgFldLong(PrvgFlot(c.BaseVlum),
                      QStringLiteral("Base vol at ") + m.TempBaseText + QStringLiteral(" (") + c.SizeText + QLatin1Char(')')),
          PrvgFldLong(PrvgFlot(float(c.TubeCoef * 1000000.0f)),
                      (bSbar ? QStringLiteral("Square") : QStringLiteral("Cubic")) + QStringLiteral(" expansion coef (/")
                          + m.TempUnit + QStringLiteral(" e-6)")));
    // Diameter, elasticity and wall thickness serve to work out how far pressure stretches the
    // tube. A double-walled prover has equal pressure on both sides of the inner wall, so they are
    // left out.
    if (PrvgPopt(PrvgPoptDblWall)) {
        PrntLine(Trim(PrvgFldLong(QStringLiteral("yes"), QStringLiteral("Double-walled"))));
    } else {
        Line2(PrvgFldLong(QStringLiteral("no"), QStringLiteral("Double-walled")),
              PrvgFldLong(PrvgFlot(c.InsdDiam), QStringLiteral("Inside diameter (") + m.LngtUnit + QLatin1Char(')')));
        // The modulus is divided by a million to match e+6 in the label: 30000000 is shown as 30.
        Line2(PrvgFldLong(PrvgFlot(float(c.ElstModl / 1000000.0f)),
                          QStringLiteral("Modulus of elasticity (") + m.PrsUnit + QStringLiteral(" e+6)")),
              PrvgFldLong(PrvgFlot(c.WallThck), QStringLiteral("Wall thickness (") + m.LngtUnit + QLatin1Char(')')));
    }
    if (bSbar)
        Line2(PrvgFldLong(QStringLiteral("yes"), QStringLiteral("External switch bar")),
              PrvgFldLong(PrvgFlot(float(c.SbarCoef * 1000000.0f)),
                          QStringLiteral("Linear expansion coef (/") + m.TempUnit + QStringLiteral(" e-6)")));
    else
        PrntLine(Trim(PrvgFldLong(QStringLiteral("no"), QStringLiteral("External switch bar"))));
    Rule();
}

QString PrvgDnsCell(int nRow)
{
    const PrvgDataRec &d = PrvgData;
    const bool bPrvr = PrvgPopt(PrvgPoptPrvrDens);
    QString s;
    if (nRow == -3) {
        // The flag for flowing or base density has to come from the same side as the value below,
        // prover or meter, or the heading would misname the figures.
        const uint32_t nOpts = bPrvr ? d.Msup[1].Opts : d.Msup[0].Opts;
        s = QStringLiteral("Density ") + (nOpts & 0x100 ? QStringLiteral("flwg") : QStringLiteral("base"));
    } else if (nRow == -2) {
        s = QLatin1Char('(') + LineDnsUnit() + QLatin1Char(')');
    } else if (nRow == -1) {
        s = Dash(12);
    } else {
        const auto &g = Run(nRow).Rdng;
        s = PrvgFlot(bPrvr ? g[PrvgRdngPrvrDens] : g[PrvgRdngMetrDens]);
    }
    return FldCntr(s, -12);
}

QString PrvgPinpGrup(int nRow, const QString &sCptn, float fMetr, float fPrvr, bool bSbar, float fSbar)
{
    // The width is that of the cells built below: 12 + 1 + 12 = 25, and 1 + 10 more for the switch
    // bar gives 36. The caption is centred over this width, so it must change along with the
    // cells.
    const int w = bSbar ? 36 : 25;
    if (nRow == -3)
        return FldCntr(sCptn, int16_t(-w));
    QString a, b, c;
    // Row -3 has already returned with the caption, so what remains is the column names, the
    // dashes and the values.
    if (nRow == -2) {
        a = Mmtr() ? QStringLiteral("Line Meter") : QStringLiteral("Meter");
        b = Mmtr() ? QStringLiteral("Master Meter") : QStringLiteral("Prover");
        c = QStringLiteral("Switch Bar");
    } else if (nRow == -1) {
        a = b = Dash(12);
        c = Dash(10);
    } else {
        a = PrvgFlot(fMetr);
        b = PrvgFlot(fPrvr);
        c = PrvgFlot(fSbar);
    }
    QString s = FldCntr(a, -12) + QLatin1Char(' ') + FldCntr(b, -12);
    if (bSbar)
        s += QLatin1Char(' ') + FldCntr(c, -10);
    return s;
}

QString PrvgPinpLine(int nRow)
{
    const int16_t u = PrvgData.Msup[0].Clss.UnitSyst;
    const auto &g = Run(nRow).Rdng;
    const QString b3(3, QLatin1Char(' '));
    // With a switch bar the line is 3 + 3 + 12 + 3 + 25 + 3 + 36 = 85 columns, within Wdth.
    // Pressure passes false for the bar, which has a temperature reading but no pressure column.
    return RunCell(nRow, QString(), QStringLiteral("Run")) + b3 + PrvgDnsCell(nRow) + b3
         + PrvgPinpGrup(nRow, QStringLiteral("Pressure (") + PrvgPresUnit(u) + QLatin1Char(')'), g[PrvgRdngMetrPres],
                        g[PrvgRdngPrvrPres], false, 0.0f)
         + b3
         + PrvgPinpGrup(nRow, QStringLiteral("Temperature (") + PrvgTempUnit(u) + QLatin1Char(')'),
                        g[PrvgRdngMetrTemp], g[PrvgRdngPrvrTemp], PrvgPopt(PrvgPoptSbar), g[PrvgRdngSbarTemp]);
}

QString PrvgPlsFmat(int nRow, float fValu)
{
    return PulsFmat(nRow, fValu);
}

QString PrvgPlsLine(int nRow)
{
    const int16_t t = PrvgData.Pcfg.Type;
    QStringList aHead;
    std::vector<float> aValu;
    const auto &p = Run(nRow).Puls;
    // Heading and value lists must keep the same length and order, since the loop below uses one
    // index for both. Type 2 shows the two legs with their difference as a positive number: 10000
    // forward and 10003 reverse give 3.
    if (t == 2) {
        aHead = {QStringLiteral("Forward leg"), QStringLiteral("Diff"), QStringLiteral("Reverse leg"),
                 QStringLiteral("Round trip")};
        aValu = {p[1], std::fabs(p[2] - p[1]), p[2], p[0]};
    } else if (t == 4) {
        aHead = {QStringLiteral("Master meter"), QStringLiteral("Line meter")};
        // Element 0 is the line meter and element 1 the master meter, though the master is printed
        // first.
        aValu = {p[1], p[0]};
    } else {
        aHead = {t == 3 ? QStringLiteral("Avg pulses/pass") : QStringLiteral("Pulse count")};
        aValu = {p[0]};
    }
    QString s = RunCell(nRow, QString(), QStringLiteral("Run"));
    for (int c = 0; c < aHead.size(); ++c) {
        // This section has two heading rows, -2 and -1. Row -3 is not treated as a heading here
        // and would print figures.
        const QString v = nRow == -2 ? aHead[c] : nRow == -1 ? Dash(15) : PrvgPlsFmat(nRow, aValu[size_t(c)]);
        s += QString(5, QLatin1Char(' ')) + FldPad(v, -15);
    }
    return s;
}

QString PrvgCalcLine(int nRow)
{
    const bool bPerRun = PrvgPopt(PrvgPoptPerRun), bMmtr = Mmtr();
    const auto &v = Run(nRow).Calc;
    const QString sVlm = QLatin1Char('(') + PrvgData.Msup[0].Unit.UnitText[9] + QLatin1Char(')');
    // With the per-run method the average line shows only the factor.
    const bool bBlnk = bPerRun && nRow == 0;
    // Wdth is the cell's width and Blnk the number of blanks before it; two blanks set off a group
    // of columns. Without a master meter the cells add up to 91 columns, or 96 with the run cell,
    // so a new column has little room left within the 102 of Wdth.
    struct Cell {
        const char *Name;
        int Wdth, Blnk;
        QString Valu;
        int Unit;  // 1 density unit, 2 volume unit
    };
    const auto F5 = [&](int k) { return bBlnk ? QString() : PrvgFmat(v[size_t(k)], "0.00000"); };
    const auto Gsv = [&](int k) {
        return bBlnk ? QString() : NumFmat(double(v[size_t(k)]), DgtsFmat(v[size_t(k)], 6));
    };
    std::vector<Cell> aCell;
    aCell.push_back({"Density base", 12, 0,
                     bBlnk ? QString() : NumFmat(double(v[PrvgCalcDensRefr]), PrvgDensPtrn(PrvgData.Msup[0].Clss.DnsUnit)),
                     1});
    if (bMmtr) {
        // The master meter takes the place of the prover, so its factors are read from the
        // prover's slots. The corrections for the steel, CTSp and CPSp, apply to a prover's tube
        // and have no column here.
        aCell.push_back({"CTLmm", 7, 2, F5(PrvgCalcCtlPrvr), 0});
        aCell.push_back({"CPLmm", 7, 1, F5(PrvgCalcCplPrvr), 0});
        aCell.push_back({"MFmm", 7, 1, F5(PrvgCalcMmtrIntp), 0});
        aCell.push_back({"MM GSV", 9, 1, Gsv(PrvgCalcPrvrGsv), 2});
    } else {
        aCell.push_back({"CTSp", 7, 2, F5(PrvgCalcCtsPrvr), 0});
        aCell.push_back({"CPSp", 7, 1, F5(PrvgCalcCpsPrvr), 0});
        aCell.push_back({"CTLp", 7, 1, F5(PrvgCalcCtlPrvr), 0});
        aCell.push_back({"CPLp", 7, 1, F5(PrvgCalcCplPrvr), 0});
        aCell.push_back({"Prvr GSV", 9, 1, Gsv(PrvgCalcPrvrGsv), 2});
    }
    aCell.push_back({"CTLm", 7, 2, F5(PrvgCalcCtlMetr), 0});
    aCell.push_back({"CPLm", 7, 1, F5(PrvgCalcCplMetr), 0});
    aCell.push_back({"Meter ISV", 9, 1, Gsv(PrvgCalcMetrIsv), 2});
    const float fImf = v[PrvgCalcNewMfac];
    // The average is shown to four decimals and a run to five. The added blank makes both seven
    // wide, as in "0.9987 " and "0.99871", so the decimal points line up.
    aCell.push_back({bPerRun ? "IMF" : "MF", 7, 2,
                     nRow == 0 ? PrvgFmat(fImf, "0.0000") + QLatin1Char(' ') : PrvgFmat(fImf, "0.00000"), 0});

    QString s;
    // Without the per-run method the report prints no run rows in this section, so the run column
    // is dropped.
    if (bPerRun)
        s = RunCell(nRow, QStringLiteral("Run"), QString()) + QStringLiteral("  ");
    for (const Cell &c : aCell) {
        QString t;
        if (nRow == -3)
            t = QLatin1String(c.Name);
        else if (nRow == -2)
            t = c.Unit == 1 ? QLatin1Char('(') + LineDnsUnit() + QLatin1Char(')') : c.Unit == 2 ? sVlm : QString();
        else if (nRow == -1)
            t = Dash(c.Wdth);
        else
            t = c.Valu;
        s += QString(c.Blnk, QLatin1Char(' ')) + FldCntr(t, int16_t(-c.Wdth));
    }
    return s;
}

void PrvgRptbLine()
{
    PrntBlnk();
    // Rptb is a fraction: 0.0005 is printed as 0.050.
    PrntLine(Cntr(QStringLiteral("Repeatability (%): ") + PrvgFmat(PrvgData.Glbl.Rptb * 100.0f, "0.000")));
}

QString PrntPrvgRept()
{
    const PrvgDataRec &d = PrvgData;
    // Leaves before the printer dialog, so with no prover in use the user is not asked for
    // anything.
    if (d.Pcfg.Type == 0)
        return QString();
    BusyGard busy;
    // Giving up the selection is not a failure, so the answer is empty here too.
    if (!PrntSlct(-1, QStringLiteral("Meter Proving")))
        return QString();
    // Has to run before PrvgRptHead, which copies the job's date into the text used on both pages.
    PrntDateSet();
    const QString sHead = PrvgRptHead(QStringLiteral("METER PROVING REPORT"));
    // Runs beyond this count are not printed. With none done the run loops are skipped, and the
    // headings and average rows still appear.
    const int nDone = PrvgRunsDone(d);
    const bool bPerRun = PrvgPopt(PrvgPoptPerRun);
    try {
        PrntPage(sHead);
        // Identification.
        if (Mmtr()) {
            // Both static factors come from the average record, Run[0], but from separate slots
            // for line and master meter.
            PrvgMetrBlok(d.Msup[0], d.Run[0].Calc[PrvgCalcMetrStat], QStringLiteral("LINE "));
            PrvgMetrBlok(d.Msup[1], d.Run[0].Calc[PrvgCalcMmtrStat], QStringLiteral("MASTER "));
        } else {
            PrvgMetrBlok(d.Msup[0], d.Run[0].Calc[PrvgCalcMetrStat], QString());
            PrvgPrvrBlok();
        }
        // Process input.
        PrntLine(Cntr(QStringLiteral("PROCESS INPUT")));
        PrntBlnk();
        for (int r : {-3, -2, -1})
            PrntLine(Cntr(PrvgPinpLine(r)));
        for (int r = 1; r <= nDone; ++r)
            PrntLine(Cntr(PrvgPinpLine(r)));
        PrntBlnk();
        PrntLine(Cntr(PrvgPinpLine(0)));
        Rule();
        // Meter pulses.
        PrntLine(Cntr(QStringLiteral("METER PULSES")));
        PrntBlnk();
        for (int r : {-2, -1})
            PrntLine(Cntr(PrvgPlsLine(r)));
        for (int r = 1; r <= nDone; ++r)
            PrntLine(Cntr(PrvgPlsLine(r)));
        PrntBlnk();
        PrntLine(Cntr(PrvgPlsLine(0)));
        // Repeatability is printed once, under the figures it belongs to: the pulse counts here,
        // or the per-run factors in the calculations below.
        if (!bPerRun)
            PrvgRptbLine();
        Rule();
        // Calculations.
        PrntLine(Cntr((PrvgPopt(PrvgPoptMass) ? QStringLiteral("MASS") : QStringLiteral("VOLUME"))
                      + QStringLiteral(" & METER FACTOR CALCULATIONS")));
        PrntBlnk();
        for (int r : {-3, -2, -1})
            PrntLine(Cntr(PrvgCalcLine(r)));
        // With the per-run method each run has its own factor and so its own row. Otherwise a
        // single calculation is shown, in row 0.
        if (bPerRun) {
            for (int r = 1; r <= nDone; ++r)
                PrntLine(Cntr(PrvgCalcLine(r)));
            PrntBlnk();
        }
        PrntLine(Cntr(PrvgCalcLine(0)));
        if (bPerRun)
            PrvgRptbLine();
        Rule();
        // The first page is closed before PrntPage opens the second with the same header.
        PrntFoot();

        // Page 2.
        PrntPage(sHead);
        PrntLine(Cntr(QStringLiteral("PREVIOUS REPORT & METER FACTOR CHANGE")));
        PrntBlnk();
        Line2(PrvgFldLong(PrvgFlot(d.Run[0].Calc[PrvgCalcMetrMfac]), QStringLiteral("Previous meter factor")),
              PrvgFldLong(PrvgFlot(d.Glbl.MfChng), QStringLiteral("Change in meter factor (abs)")));
        // The empty 50 columns on the left put the percentage under the absolute change.
        // MfChngFrac is a fraction, so 0.002 becomes 0.2.
        Line2(FldPad(QString(), 50), PrvgFldLong(PrvgFlot(float(d.Glbl.MfChngFrac * 100.0f)),
                                                  QStringLiteral("Change in meter factor (%)")));
        Rule();
        PrntLine(QStringLiteral("COMMENTS"));
        for (int i = 0; i < 6; ++i)
            PrntBlnk();
        Rule();
        PrntBlnk();
        PrntBlnk();
        // Both lines use the same columns, 11 and then three of 28, so each "FOR:" is built at the
        // offset of its signature number. A number and 25 underscores take 26, which leaves a gap
        // of two.
        QString sSign = FldPad(QStringLiteral("APPROVALS"), 11);
        QString sFor = QString(11, QLatin1Char(' '));
        for (int i = 1; i <= 3; ++i) {
            sSign += FldPad(QString::number(i) + QString(25, QLatin1Char('_')), 28);
            sFor += FldPad(QStringLiteral("FOR:"), 28);
        }
        PrntLine(Cntr(sSign));
        PrntBlnk();
        PrntBlnk();
        PrntLine(Cntr(sFor));
        PrntFoot();
    } catch (...) {
        // Whatever broke the report, the job is abandoned rather than sent half done.
        PrntKill();
    }
    // An exception thrown inside the try block does not reach the caller. It ends here as well,
    // where PrntDone decides between an empty answer and the failure text.
    return PrntDone() ? QString() : PrntFailMsg();
}
