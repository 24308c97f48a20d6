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

void SimPrvgStat(ModSim &sim, uint16_t nFlag, int16_t nRunsDone, int16_t nRunsSlct);
// nOfst 10 (line meter) or 70 (second record).
void SimPrvgMsup(ModSim &sim, int nOfst, int nMetr, int nStrm, uint16_t nOpts, int16_t nClss, int16_t nPrdGrup,
                 const char *pTag);
void SimPrvgAcpt(ModSim &sim, const char *pOprt, const char *pProd, uint32_t nAcptDttm, const uint32_t aAcum[6],
                 bool bSplt);
void SimPrvgPcfg(ModSim &sim, int nType, int nMstrMetr, int16_t nRuns, int16_t nPass, int nSizeUnit);
// Options, runs to select, unit system and density unit, interpolation ratio of the configuration
// in use.
void SimPrvgPopt(ModSim &sim, uint16_t nOpts, int16_t nRunsSlct, int nUnitSyst, int nDnsUnit, float fIntp);
void SimPrvgGlbl(ModSim &sim, float nMfChng, float nMfFrac, float nRptb);
// Run r: calculation value k (1..34, where the block carries it) is fSeed + k, reading k (1..14)
// fSeed + 100 + k, pulse value i (0..10) fSeed * 1000 + i; samples and alarm words from fSeed.
void SimPrvgRun(ModSim &sim, int r, float fSeed);
// The value each field of run r holds after SimPrvgRun (value numbers as above).
float SimPrvgCalc(float fSeed, int k);
float SimPrvgRdng(float fSeed, int k);
float SimPrvgPuls(float fSeed, int i);

// The module's side of a prove. Instruction writes (29 words at 65280, or the command word alone
// at 65308) stay in the echo block and drive the status. Enable sets 100h, clears the runs and
// takes what the prove is made with: the prover configuration the module holds (holding registers
// from 65000, SimPrvr.h) as the configuration in use, the setup of the line meter of the block
// from that meter's configuration, and as the second setup the master meter's for a master-meter
// prover, else the prover's own tag and identification. Continue sets 200h and, after RunReads
// status reads, completes a run (its blocks and the average filled, with the pulse values the
// prover counts, runs completed and attempted one more, and as many selected as the
// configuration selects at most) while word 30 of the echo steps through the staging phases,
// with the ready and sealed bits of a pipe's displacer; Pause sets 400h; Cancel Run sets 800h
// and clears 200h; Accept sets 1h and the acceptance time, Reject 10h, and both end the prove
// (100h to 800h cleared).
struct SimPrvgMdul {
    // The prover configuration the module holds until a master writes one.
    int nType = 2;
    int nMstrMetr = 0;
    uint16_t nOpts = 0;       // prover options
    int16_t nRuns = 3;        // runs per prove, and runs to select
    int16_t nPass = 1;
    float fIntp = 1.0f;       // pulse interpolation ratio

    int nRunReads = 2;        // status reads a run takes
    bool bXcp1 = false;       // instruction writes answer exception 1 (and are not taken)
};
void SimPrvgInstall(ModSim &sim, const SimPrvgMdul &m = SimPrvgMdul());
// The line meter's gross volume flow rate: holding registers 1894-1895 of meter m's block.
void SimPrvgRate(ModSim &sim, int m, float fRate);
// The setup error word of the echo block.
void SimPrvgSetpErr(ModSim &sim, int16_t nCode);
