/*
 * Collects decoded events as fixed-width lines and as CSV text side by side, then hands them on as
 * log text, as CSV or as printed pages. EvlgRptInit comes first, as it sets the CSV column titles;
 * EvlgRptLine then adds each event to both forms. EvlgRptHead fills the page header and CSV head
 * in their own slots, so it may run before or after the events, but must precede output that is to
 * show them.
 */
#include "history/EvlgRpt.h"

#include "forms/EntryUtil.h"
#include "model/ApplGlob.h"
#include "platform/PrntSink.h"
#include "projfile/PrntPage.h"

namespace {

const QString Indt = QStringLiteral("    ");
constexpr int PageLine = 66;
constexpr int16_t RptWdth = 112;

// A field that holds the separator, a double quote or a line break would split the line.
QString CsvFld(const QString &s)
{
    if ((!Appl.ListSep.isEmpty() && s.contains(Appl.ListSep)) || s.contains(QLatin1Char('"'))
        || s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n')))
        return CsvQuote(s);
    return s;
}

// Titles and events both pass through here, which keeps them aligned. The last column needs no
// padding.
QString Cols(const EvlgRow &r)
{
    return FldPad(r[0], 5) + QStringLiteral("  ") + FldPad(r[1], 9) + QStringLiteral("  ") + FldPad(r[2], 31)
        + QStringLiteral("  ") + FldPad(r[3], 19) + QStringLiteral("  ") + FldPad(r[4], 19) + QStringLiteral("  ") + r[5];
}

QString Note(const QString &s) { return CRLF + CRLF + QString(6, QLatin1Char(' ')) + s; }

} // namespace

QString EvlgCsvSep() { return Appl.ListSep + Indt; }

void EvlgRptInit(EvlgRptRec &rpt)
{
    rpt = EvlgRptRec();
    const QString sep = EvlgCsvSep();
    const EvlgRow t = EvlgTitlRow();
    rpt.Csv[1] = QString(14, QLatin1Char(' ')) + t[0];
    for (int i = 1; i < 6; ++i)
        rpt.Csv[1] += sep + t[size_t(i)];
}

void EvlgRptReset(EvlgRptRec &rpt)
{
    // Drops the events but keeps the page header. value(0) yields an empty string for an empty
    // list, so Line[0] exists for EvlgRptHead to assign.
    rpt.Line = QStringList{rpt.Line.value(0)};
    rpt.Csv[2].clear();
}

void EvlgRptLine(EvlgRptRec &rpt, const EvlgRow &row)
{
    rpt.Line.append(Indt + Cols(row));
    const QString sep = EvlgCsvSep();
    // The line break leads each event, so Csv[2] stays empty until the first one arrives.
    QString s = CRLF + CsvFld(row[0]);
    for (int i = 1; i < 6; ++i)
        s += sep + CsvFld(row[size_t(i)]);
    rpt.Csv[2] += s;
}

void EvlgRptHead(EvlgRptRec &rpt, const QString &sSnam, const QString &sPjct)
{
    PrntDateSet();
    const QString sTitl = QStringLiteral("Event Log");
    rpt.Line[0] = PrntHead(sSnam, sPjct, sTitl, Cols(EvlgTitlRow()), QString(), RptWdth);
    const QString &SEP = Appl.ListSep;
    rpt.Csv[0] = PrntTitl(sTitl) + SEP + QStringLiteral("Date:") + SEP + PrntJob.Date + CRLF + Indt
        + QStringLiteral("Site Name: ") + SEP + CsvQuote(sSnam.trimmed()) + CRLF + Indt + QStringLiteral("Project:  ")
        + SEP + CsvQuote(sPjct.trimmed()) + CRLF;
}

QString EvlgLogText(const EvlgRptRec &rpt)
{
    QString s;
    for (const QString &l : rpt.Line)
        s += l + CRLF;
    return s + Note(QStringLiteral("(*) Timestamp may not be accurate when PLC is offline."));
}

QString EvlgLogCsv(const EvlgRptRec &rpt)
{
    return rpt.Csv[0] + CRLF + rpt.Csv[1] + CRLF + rpt.Csv[2] + CRLF
        + Note(QStringLiteral("(*) Timestamp may not be accurate when PLC is offline."));
}

bool EvlgRptPrnt(const EvlgRptRec &rpt)
{
    const int n = int(rpt.Line.size()) - 1;
    for (int i = 1; i <= n; ++i) {
        if ((i - 1) % PageLine == 0) {
            if (i > 1)
                PrntDev().NewPage();
            PrntTop();
            PrntDev().Print(rpt.Line[0], false);
        }
        PrntDev().Print(rpt.Line[i]);
        if (i % PageLine == 0 || i == n) {
            PrntBotm();
            PrntDev().Print(Indt + QString(RptWdth, QLatin1Char('_')));
            PrntDev().Print(Indt + QStringLiteral("(*) When PLC is offline, timestamp may not be accurate."));
        }
    }
    return PrntDone();
}
