#pragma once
// The printed configuration report: the section selection, the command that prints it, and its
// pages (cover, site, each meter's main, options, analysis and archive pages, prover, remapping).
#include <QString>
#include <QStringList>
#include <cstdint>

struct DvidBlok;
struct IsclRec;

// The sections to print, a mask: bit 0 cover, 1 site, 2 prover, 3 remapping, 4..19 meters 1..16.
inline constexpr int32_t PrntMaskAll = 0xFFFFF;

// File > Print Report: the selection window, then the report of the selected sections. The answer
// is empty, or the text to tell the user when the job failed (the main window shows it).
QString PrntRprt();
// The report of the sections nMask holds: date, printer choice, sections, end of the job. A job
// that fails is abandoned whole and the answer says so; otherwise it is empty.
QString PrntCnfgRun(int32_t nMask);
inline const QString PrntFailText = QStringLiteral("The report could not be printed.");
// PrntFailText, and on a line of its own the system's reason when the job could not write its file.
QString PrntFailMsg();
// The selected sections in report order, on the job PrntSlct opened.
void PrntSect(int32_t nMask);

void PrntCovr();
// Starts a page of the configuration report with its header.
void PrntPageCnfg(const QString &sTitl, const QString &sCol1, const QString &sCol2);

// Site page.
void PrntSite();
// Mode < 0 makes the 18 row labels, 0..2 adds module port 1..3's column, 3 or more prints the rows.
void PrntPort(QStringList &rows, int16_t nMode);
void PrntSiteBit(int16_t n, const QString &sLabl);

// Every page of meter m (1..16).
void PrntMetr(int m);
void PrntDvid(const DvidBlok &dvid, int16_t nWdth, const QString &sWho, const QString &sLast);
void PrntPipe(const QString &sName, float fDiam, float fTemp, float fCoef, int16_t nUnitSyst);
void PrntIsclHead();
void PrntIscl(const QString &sLabl, const QString &sUnit, const IsclRec &rec);

// Prover and remapping pages.
void PrntPrvr();
void PrntRmap();
QString PrntRmapLine(int nAddr);
void PrntVlmt(int16_t t);
void PrntPrvrBit(int16_t n, const QString &sLabl);
void PrntPrvrFmat(int16_t nFmat, const QString &sWhat);

// Entries a remapping page holds.
inline constexpr int PrntRmapPage = 64;
