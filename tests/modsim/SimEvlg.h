#pragma once
// The simulated module's event log: the header at input 40000-40004 (capacity, write slot, next
// event to write, oldest on file, next to download), the ring of eight-register records at input
// 40008 + 8 slot, the wallclock at holding 16-17; before firmware 2.06 a write of 1 to holding 200
// purges, from 2.06 a download session runs through holding 65400-65515.
#include <cstdint>
#include <memory>

class ModSim;

struct SimEvlgRcrd {
    uint32_t nTag = 0, nTime = 0, nOld = 0, nNew = 0;
};

class SimEvlg {
public:
    explicit SimEvlg(ModSim &sim);
    // Ring and counters; the records of the events on file are written at once.
    void HeadSet(int nCpct, int nWritSlot, uint16_t nNextWrit, uint16_t nOldt, uint16_t nNextDnld);
    // The record of one event (others come from Dflt).
    void RcrdSet(uint16_t nEvnt, const SimEvlgRcrd &r);
    static SimEvlgRcrd Dflt(uint16_t nEvnt);
    void WclkSet(uint32_t nDttm);
    // A fetch answers this many events more than asked (a faulty module).
    void OverSet(int nExtra);
    // A session idle longer than this closes (0: never).
    void TmotSet(int nSecs);
    uint16_t NextDnld() const;
    bool SesnOpen() const;

private:
    struct Stat;
    ModSim &m_sim;
    std::shared_ptr<Stat> m_p;
};
