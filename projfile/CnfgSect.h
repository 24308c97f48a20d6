#pragma once
// Text builders and keyword parsers of the script's sections, shared by the writer and the reader.
#include <QString>
#include <QStringList>
#include <cstdint>

struct PortCnfg;
struct IsclRec;
struct RkivCnfg;
struct MetrCnfgRec;
struct MetrClss;
struct PrvrCnfgRec;
struct DvidBlok;
class CnfgRdr;

// Primary quantity letters (mass, energy, volume) and rate-period abbreviations of "UNITK=".
const QStringList &QtyKywd();
const QStringList &PerdKywd();

// The value of a port line; nPort is 0..2.
QString PortText(const PortCnfg &p, int nPort);
QString ClasText(int16_t nWord, int16_t nGrup);
QString ScalText(const IsclRec &r);
QString RkcfText(const RkivCnfg &r);
QString BprtText(const MetrCnfgRec &m, const int16_t *pReg, int nCnt);
QString PrvrClasText(const PrvrCnfgRec &p);
// A backplane-return register as the file holds it: below firmware 2.01 a register that the
// dictionary marks as word-swapped has its lowest bit inverted (the same both ways).
int16_t BprtFlip(const MetrCnfgRec &m, int16_t nReg);

void ReadPort(CnfgRdr &rdr, bool &bVald, PortCnfg &p, int nPort, const QString &sValu);
void ChekPort(CnfgRdr &rdr, bool &bVald, PortCnfg &p, int nPort);
void ReadMetrClas(CnfgRdr &rdr, bool &bVald, MetrClss &c, const QString &sValu);
// A scaling: bounds and fallback of the key, and the lowest raw-input format number.
void ReadScal(CnfgRdr &rdr, bool &bVald, IsclRec &r, float fLo, float fHi, float fFall, int16_t nFmatLo,
              const QString &sValu);
void ReadDvid(CnfgRdr &rdr, bool &bVald, DvidBlok &d, const QString &sSect, const char *pFifth);
void ReadRkcf(CnfgRdr &rdr, bool &bVald, RkivCnfg &r, int nFile, const QString &sValu);
void ReadBprt(CnfgRdr &rdr, bool &bVald, const MetrCnfgRec &m, int16_t *pReg, int nCnt, const QString &sValu);
void ReadPrvrClas(CnfgRdr &rdr, bool &bVald, PrvrCnfgRec &p, const QString &sValu);
