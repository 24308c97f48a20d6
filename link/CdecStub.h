#pragma once
// Stand-in for the configuration record codecs until that unit is merged: only the codecs the
// on-line reads and the prover transfer use. Delete this file when the codec unit arrives, and
// include its header instead.
#include <cstdint>

class MbusCtrl;
struct AcumPair;
struct DvidBlok;
struct IsclRec;
struct MetrClss;
struct UnitCnfg;

void DvidGet(DvidBlok &dvid, MbusCtrl *pOcx, int16_t n);
void DvidPut(const DvidBlok &dvid, MbusCtrl *pOcx, int16_t n);
void MetrClasGet(MetrClss &clss, MbusCtrl *pOcx, int16_t n);
void PrvrClasGet(int16_t &nType, int16_t &nMstrMetr, int16_t &nUnitSyst, int16_t &nDnsUnit, MbusCtrl *pOcx,
                 int16_t n);
int16_t PvinScalGet(IsclRec &iscl, MbusCtrl *pOcx, int16_t n);
void PvinScalPut(const IsclRec &iscl, MbusCtrl *pOcx, int16_t n);
void UnitCnfgGetPrvg(UnitCnfg &unit, int16_t nMdlT, int16_t nDevc, MbusCtrl *pOcx, int16_t n);
void AcumPairGet(int16_t m, AcumPair &pair, MbusCtrl *pOcx, int16_t n);
void AcumPairGetStrm(int16_t m, int16_t s, AcumPair &pair, MbusCtrl *pOcx, int16_t n);
