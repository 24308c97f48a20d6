#pragma once
// The report page framework every printed report of the program uses: the printer choice and font,
// the report date, the page header, start and footer, single lines, bit labels, and the shortening
// and wrapping of file paths. A report runs: PrntDateSet; PrntSlct(-1); when that answers true,
// for each page PrntPage(PrntHead(...)), PrntLine/PrntBlnk, PrntFoot; at the end PrntDone.
#include "model/PrntJob.h"

#include <QString>
#include <cstdint>

struct PrntDocRec;

class PrntSink;

// Page geometry in twips.
inline constexpr int PrntTopTwip = 600;    // first header line
inline constexpr int PrntBotmTwip = 14240; // the footer
inline constexpr int PrntCovrTwip = 4500;  // the configuration report's cover box
// Characters behind the report indent.
inline constexpr int16_t PrntWdth = 102;

void PrntDateSet();
// Shows the print dialog: true when a printer (or a PDF file) was chosen. On cancel, with
// nShowMsg not 0, "No printer selected." is shown. sRprt names the report (see PrntDoc).
bool PrntSlct(int16_t nShowMsg, const QString &sRprt = QString());
// The job's title and the PDF file offered: named after the project, in the project's folder, and
// after the report when it has a name ("Plant North Event Log.pdf"), so that one report's file is
// not offered for the next; the configuration report has none ("Plant North.pdf").
PrntDocRec PrntDoc(const QString &sRprt = QString());
void PrntBlnk();
void PrntLine(const QString &sText);
QString PrntTitl(const QString &sTitl);
QString PrntHead(const QString &sSite, const QString &sPjct, const QString &sTitl, const QString &sCol1,
                 const QString &sCol2, int16_t nWdth);
QString PrntBitn(int16_t nBit);
void PrntTop();
void PrntPage(const QString &sHead);
void PrntBotm();
void PrntFoot();
// Ends the job and sends it. False when the job failed (it is then abandoned, nothing is left).
bool PrntDone();
QString PrntPath(const QString &sPath, int16_t nWdth);
int16_t PathRoot(const QString &sPath);
QString PrntPathWrap(const QString &sPath, int16_t nWdth, const QString &sLabl);

// For lines of the caller's own: the sink of the current job. Only valid between a PrntSlct that
// answered true and PrntDone; PrntOpen tells.
bool PrntOpen();
PrntSink &PrntDev();
// True once anything of the current job failed.
bool PrntFail();
// Abandons the current job, if any.
void PrntKill();

// Numbers in report lines: integers in plain decimal, floats in the general form of the locale.
QString PrntNmbr(int32_t n);
QString PrntNmbr(float f);
