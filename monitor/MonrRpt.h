#pragma once
// The reports and CSV texts of the two monitors. Both begin with the page header of the printed
// reports and a CSV title block, and write numbers alike: single-precision values in the general
// form of the locale, totalizers as unsigned and pulse counts as signed 32-bit integers, alarm words
// as four hexadecimal digits and "h".
#include <QString>
#include <array>
#include <cstdint>

struct MetrClss;
struct MsysInfoRec;

inline const QString MonrRptTitl = QStringLiteral("Metering Data");

QString MonrNmbr(float f);
QString MonrNmbr(uint32_t n);
QString MonrNmbr(int32_t n);
QString MonrAlrm(uint32_t nAlrm);
// The measurement system of a meter's unit system, and the unit text of its density unit.
const MsysInfoRec &MonrSyst(const MetrClss &c);
QString MonrDensUnit(const MetrClss &c);
// The page header for the site and project as given (untrimmed), and the CSV title block: the
// title and date line, then the "Site Name: " and "Project:  " lines with the trimmed names
// quoted; each line ends in CR LF. The report date must be set first (PrntDateSet).
QString MonrTextHead(const QString &sSnam, const QString &sPjct);
QString MonrCsvHead(const QString &sSnam, const QString &sPjct);

// What the overall monitor's report takes from its boxes as they stand when the poll's reads are
// done: the site and project names and each meter's tag (the user may have typed into them) and
// active stream.
struct OvrlRptBoxs {
    QString Snam, Pjct;
    std::array<QString, 16> Mtag, StmA;
};
struct OvrlRptRslt {
    QString Text; // the whole report
    QString Csv;  // this poll's block, to be added after the earlier ones
};
// Every meter of the module type, from MetrOnln and OnlnData as they stand.
OvrlRptRslt OvrlRptBuild(const OvrlRptBoxs &box);

// The meter monitor's report of the current meter: site name, project and tag as the boxes held
// them when the poll began, the active stream as the display shows it.
struct MtrdRptRslt {
    QString Text, Csv;
};
MtrdRptRslt MtrdRptBuild(int16_t m, const QString &sSnam, const QString &sPjct, const QString &sMtag,
                         const QString &sStmA);
