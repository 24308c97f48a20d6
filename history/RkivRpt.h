#pragma once
// The archive report: one fixed-width page per archive column and a CSV table with one line per
// report line and one value column per archive column, built from the column store and the name
// boxes as the user left them.
#include <QString>
#include <QStringList>
#include <cstdint>

struct RkivRptRec {
    QStringList RkivPages;    // element c is the page of column c; element 0 stays empty
    QStringList RkivCsvLines; // line 0 the head block, line k report line k of every page
    bool RkivCsvBuild = false;
};

// The name boxes' texts.
struct RkivRptName {
    QString Snam, Pjct, Mtag;
};

void RkivRptBuild(RkivRptRec &rpt, const RkivRptName &name);
void RkivRptLine(RkivRptRec &rpt, int &nCntr, QString &sPage, const QString &sValu, const QString &sDesc);
void RkivRptBit(RkivRptRec &rpt, int &nCntr, QString &sPage, int32_t nWord, int16_t nBit, const QString &sLabl);
// What the log dialog gets: the pages, each followed by three line breaks; the CSV lines, each
// followed by one.
QString RkivLogText(const RkivRptRec &rpt);
QString RkivLogCsv(const RkivRptRec &rpt);
// Prints the pages, one a sheet. False when the job failed.
bool RkivPrntPages(const RkivRptRec &rpt);

// Labels of the alarm word's bits in the report, and in the bit pop-up.
QString RkivAlrmRptLabl(int16_t nBit);
QString RkivAlrmBmapLabl(int16_t nBit);
// Labels of the cumulative status word's bits ("" for the unused ones).
QString RkivStatLabl(int16_t nBit);
