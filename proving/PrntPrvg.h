#pragma once
// The printed METER PROVING REPORT: two pages of fixed-width text through the report page
// framework, from the prove records as they stand: identification of meter and prover, process
// inputs, pulse counts and calculations of every completed run and of the average, repeatability,
// the previous meter factor and its change, comments and approvals.
#include <QString>
#include <cstdint>

struct PrvgMsupRec;
struct DvidBlok;

// Prints the report after the printer dialog. Prints nothing (and asks nothing) while no prover
// is in use; a cancelled dialog says "No printer selected.". The answer is empty, or the text to
// show when the job failed (it is then abandoned whole).
QString PrntPrvgRept();

// The page header of the report.
QString PrvgRptHead(const QString &sTitl);
// Label and value fitted to widths: the label (with ":" unless empty) in nLabl, all in nTotl.
QString PrvgFld(const QString &sValu, int16_t nLabl, int16_t nTotl, const QString &sLabl);
QString PrvgFldShrt(const QString &sValu, const QString &sLabl);
QString PrvgFldLong(const QString &sValu, const QString &sLabl);
QString PrvgMetrLine(const PrvgMsupRec &rec, const QString &sLabl);
void PrvgIdntBlok(const DvidBlok &dvid, const QString &sName, const QString &sLab3, const QString &sLab2,
                  const QString &sVal2);
void PrvgMetrBlok(const PrvgMsupRec &rec, float fStat, const QString &sPfix);
void PrvgPrvrBlok();
// Lines of the three sections; nRow -3..-1 the heading lines, 0 the average, 1..8 a run.
QString PrvgPinpLine(int nRow);
QString PrvgDnsCell(int nRow);
QString PrvgPinpGrup(int nRow, const QString &sCptn, float fMetr, float fPrvr, bool bSbar, float fSbar);
QString PrvgPlsLine(int nRow);
QString PrvgPlsFmat(int nRow, float fValu);
QString PrvgCalcLine(int nRow);
void PrvgRptbLine();
