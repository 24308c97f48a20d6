#pragma once
// The module's proving state as the proving window polls it. The prove instruction block is
// holding registers from 65280 (what the window writes is what it reads back); everything else is
// input registers from 62400: status (7), line meter setup (60 at 62410), second setup (60 at
// 62470), setup and acceptance (46 at 62530), prover configuration in use (80 at 62576), global
// calculations (10 at 62656) and, for run r (0 the prove average), calculations (62 at
// 62666 + 116r) and readings (54 at 62728 + 116r).
#include <cstdint>

class ModSim;

inline constexpr int SimPrvgInst = 65280;
inline constexpr int SimPrvgFrst = 62400;

void SimPrvgStat(ModSim &sim, uint16_t nFlag, int16_t nRunsDone, int16_t nRunsCnt2);
// nOfst 10 (line meter) or 70 (second record).
void SimPrvgMsup(ModSim &sim, int nOfst, int nMetr, int nStrm, uint16_t nOpts, int16_t nClss, int16_t nPrdGrup,
                 const char *pTag);
void SimPrvgAcpt(ModSim &sim, const char *pOprt, const char *pProd, uint32_t nAcptDttm, const uint32_t aAcum[6],
                 bool bSplt);
void SimPrvgCnfg(ModSim &sim, int nType, int nMstrMetr, int16_t nRuns, int16_t nPass, int nSizeUnit);
void SimPrvgGlob(ModSim &sim, float nMfChng, float nMfFrac, float nRptb);
// Run r: calculation value k (1..34, where the block carries it) is fSeed + k, reading k (1..14)
// fSeed + 100 + k, pulse value i (0..10) fSeed * 1000 + i; samples and alarm words from fSeed.
void SimPrvgRun(ModSim &sim, int r, float fSeed);
// The value each field of run r holds after SimPrvgRun (value numbers as above).
float SimPrvgCalc(float fSeed, int k);
float SimPrvgRdng(float fSeed, int k);
float SimPrvgPuls(float fSeed, int i);
