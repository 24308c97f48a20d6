#pragma once
// Audit capture of the simulated module: a function 16 write of [meter, N] to holding 382-383
// starts it; 383 holds the down-counter, 384-389 the clock at the start, 391 the up-counter; each
// read of 383 advances the capture. At the start the blocks of scans 1..N at input
// 56000 + 500 (n - 1) are filled from (meter, scan, offset).
#include <cstdint>
#include <memory>

class ModSim;

class SimAudt {
public:
    explicit SimAudt(ModSim &sim);
    // Word o of scan n's block for meter m.
    static uint16_t Word(int m, int n, int o);
    // The down-counter drops by one every nReads polls; 0 never (a stuck capture).
    void PaceSet(int nReads);
    // The down-counter changes on every poll for nReads polls without reaching 0, then the
    // capture completes.
    void JitrSet(int nReads);
    // The clock written at the start.
    void ClckSet(int nYear, int nMnth, int nDay, int nHour, int nMint, int nScnd);
    // A word of a block that the start writes in place of the default (0 <= o < 500).
    void WordSet(int n, int o, uint16_t nValu);
    int Polls() const;

private:
    struct Stat;
    std::shared_ptr<Stat> m_p;
};
