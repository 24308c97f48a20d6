/*
 * Builds the overall monitor's report and its CSV block from the same pass over the meters, and
 * supplies number, alarm, unit and heading texts. OvrlRptBuild sends each value through
 * OvrlRows::Line, which appends it to the running text, to a CSV row or to both. The text grows
 * meter by meter, while the CSV rows grow sideways and are joined only at the end.
 */
#include "monitor/MonrRpt.h"

#include "forms/EntryUtil.h"
#include "link/MetrSync.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/UnitUtil.h"
#include "monitor/OvrlRow.h"
#include "projfile/PrntPage.h"

#include <QStringList>

QString MonrNmbr(float f)
{
    return PrntNmbr(f);
}

QString MonrNmbr(uint32_t n)
{
    return QString::number(n);
}

QString MonrNmbr(int32_t n)
{
    return QString::number(n);
}

QString MonrAlrm(uint32_t nAlrm)
{
    // Only the low 16 bits are shown, so 0x12 gives "0012h".
    return HexFld(int32_t(nAlrm & 0xFFFF), 4) + QStringLiteral("h");
}

const MsysInfoRec &MonrSyst(const MetrClss &c)
{
    // Any unit system other than 1 uses entry 0, which keeps the index inside the table.
    return MsysInfo[c.UnitSyst == 1 ? 1 : 0];
}

QString MonrDensUnit(const MetrClss &c)
{
    return DnsUInfo[c.DnsUnit >= 0 && c.DnsUnit <= 2 ? c.DnsUnit : 0].Unit;
}

QString MonrTextHead(const QString &sSnam, const QString &sPjct)
{
    return PrntHead(sSnam, sPjct, MonrRptTitl, QString(), QString(), PrntWdth);
}

QString MonrCsvHead(const QString &sSnam, const QString &sPjct)
{
    const QString &SEP = Appl.ListSep, &IND = Appl.PrntIndt;
    return PrntTitl(MonrRptTitl) + SEP + QStringLiteral("Date:") + SEP + PrntJob.Date + CRLF + IND +
           QStringLiteral("Site Name: ") + SEP + CsvQuote(sSnam.trimmed()) + CRLF + IND + QStringLiteral("Project:  ") +
           SEP + CsvQuote(sPjct.trimmed()) + CRLF;
}

namespace {
// The CSV rows of one poll: row k holds line k of every meter side by side. Meter 1 makes the
// rows and writes their labels; the others only add their cells.
class OvrlRows {
public:
    QStringList aRow{QString()};
    bool bFrst = true;

    // One line: into the text when shown, and unless nCntr is negative into the next row.
    void Line(int &nCntr, QString &sText, bool bShow, const QString &sValu, const QString &sLabl,
              const QString &sUnit)
    {
        if (bShow)
            sText += TAB + FldPad(sUnit.isEmpty() ? sLabl : sLabl + QStringLiteral(" (") + sUnit + u')', 79) + sValu + CRLF;
        if (nCntr < 0)
            return;
        // The counter is raised before use, so a meter's first line goes to row 1 and row 0 stays
        // free for the title block.
        const int k = ++nCntr;
        const QString &SEP = Appl.ListSep;
        if (bFrst) {
            while (aRow.size() <= k)
                aRow.append(QString());
            if (!sLabl.isEmpty())
                aRow[k] += CsvQuote(Appl.PrntIndt + sLabl);
        }
        // A hidden line still adds its two empty cells; otherwise the values of later meters would
        // slide into this meter's columns.
        if (bShow)
            aRow[k] += SEP + CsvQuoteIf(sValu) + SEP + sUnit;
        else
            aRow[k] += SEP + SEP;
    }
};
} // namespace

OvrlRptRslt OvrlRptBuild(const OvrlRptBoxs &box)
{
    // Both headings below print this date, so it must be set before they are built.
    PrntDateSet();
    QString sText = MonrTextHead(box.Snam, box.Pjct);
    OvrlRows rows;
    rows.aRow[0] = MonrCsvHead(box.Snam, box.Pjct);
    const QString &IND = Appl.PrntIndt;

    for (int16_t n = 1; n <= MdlTCurr.Mtrs; ++n) {
        // Meters count from 1 but the arrays from 0. The box arrays have 16 places, so the module
        // type's meter count must not exceed that.
        const MetrOnlnRec &o = MetrOnln[n - 1];
        const OnlnDataRec &d = OnlnData[n - 1];
        const bool E = (o.CtrlOpts & 0x8000) != 0;

        sText += IND + QStringLiteral("Meter %1:").arg(n) + CRLF;
        // The count restarts for each meter, and every meter must make the same counted calls in
        // the same order, or its cells would land beside the wrong labels. Hidden lines are
        // therefore passed with a false flag, not skipped.
        int r = 0;
        QString sNone;
        rows.Line(r, sNone, true, QString::number(n) + (E ? QString() : QStringLiteral(" (disabled)")),
                  QStringLiteral("Meter number"), QString());
        rows.Line(r, sText, true, box.Mtag[n - 1].trimmed(), QStringLiteral("Tag"), QString());
        if (MdlTCurr.Mult)
            rows.Line(r, sText, true, box.StmA[n - 1], QStringLiteral("Active stream"), QString());
        if (!E)
            sText += CRLF + TAB + QStringLiteral("This meter channel is disabled.") + CRLF;
        for (const OvrlRowRec &w : OvrlRowTabl()) {
            if (w.bPrim) {
                // The primary input: under its own name in the text, under the column's name in the CSV.
                const bool bPrmS = E && OvrlPrimShow(o);
                // The negative counter keeps this call out of the CSV; the next call writes the
                // CSV cell and drops its text into sNone.
                int nText = -1;
                rows.Line(nText, sText, bPrmS, w.pValu(o, d), OvrlPrimLabl(o), w.pUnit(o));
                rows.Line(r, sNone, bPrmS, w.pValu(o, d), w.pLabl(o), w.pUnit(o));
                continue;
            }
            // The value and unit functions run even when the line is hidden, so they must cope
            // with a disabled meter's data.
            rows.Line(r, sText, E && w.pHas(o), w.pValu(o, d), w.pLabl(o), w.pUnit(o));
        }
        rows.Line(r, sText, E, MonrAlrm(d.AlrmWord), QStringLiteral("Alarms"), QString());
        sText += CRLF;
        rows.bFrst = false;
    }

    OvrlRptRslt res;
    res.Text = sText;
    // Row 0 already ends in a line break, so the one added here leaves a blank line under the
    // title block.
    for (const QString &s : rows.aRow)
        res.Csv += s + CRLF;
    return res;
}
