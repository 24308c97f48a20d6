#pragma once
// The event log report: fixed-width lines (line 0 the page header, then one line an event) and
// three CSV texts (head, column titles, event lines), built as the events arrive.
#include "history/EvlgDcod.h"

#include <QString>
#include <QStringList>

struct EvlgRptRec {
    QStringList Line{QString()};
    QString Csv[3];
};

// The separator of the CSV texts: the list separator and four blanks.
QString EvlgCsvSep();
void EvlgRptInit(EvlgRptRec &rpt);
void EvlgRptReset(EvlgRptRec &rpt);
void EvlgRptLine(EvlgRptRec &rpt, const EvlgRow &row);
void EvlgRptHead(EvlgRptRec &rpt, const QString &sSnam, const QString &sPjct);
QString EvlgLogText(const EvlgRptRec &rpt);
QString EvlgLogCsv(const EvlgRptRec &rpt);
// Prints the event lines, 66 a page, each page with the header and the footnote. False when the
// job failed.
bool EvlgRptPrnt(const EvlgRptRec &rpt);
