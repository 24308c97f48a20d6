/*
 * Imitates a module's audit capture through two hooks on the simulator. The write hook recognises
 * a start request, resets the counters and fills the scan blocks at once; the read hook then
 * counts the capture down as the master polls. Both hooks and the setters share one mutex-guarded
 * state, held by shared pointer, so the capture goes on working after the SimAudt object is gone.
 * Clock and block words must be set before the start, which copies them into the registers.
 */
#include "tests/modsim/SimAudt.h"

#include "tests/modsim/ModSim.h"

#include <QList>
#include <algorithm>
#include <map>
#include <mutex>

struct SimAudt::Stat {
    std::mutex mx;
    int nPace = 1, nJitr = 0;
    int nRead = 0, nPoll = 0;
    int nMetr = 0, nScan = 0;
    int aClck[6] = {2009, 3, 7, 14, 5, 9};
    std::map<std::pair<int, int>, uint16_t> aWord;
};

SimAudt::SimAudt(ModSim &sim) : m_p(std::make_shared<Stat>())
{
    std::shared_ptr<Stat> p = m_p;
    sim.WritHookAdd([p](ModSim &s, const ModSimTran &t) {
        if (t.nFctn != 16 || t.nStrt != 382 || t.nQnty < 2)
            return;
        std::lock_guard<std::mutex> lk(p->mx);
        p->nMetr = s.Hold(382);
        p->nScan = s.Hold(383);
        p->nRead = 0;
        p->nPoll = 0;
        for (int i = 0; i < 6; ++i)
            s.HoldSet(384 + i, uint16_t(p->aClck[i]));
        s.HoldSet(391, 0);
        // No more than eight blocks are written, although the down-counter may start higher; scan
        // 2 begins at 56500.
        for (int n = 1; n <= p->nScan && n <= 8; ++n) {
            QList<uint16_t> a;
            for (int o = 0; o < 500; ++o) {
                auto i = p->aWord.find({n, o});
                a << (i != p->aWord.end() ? i->second : SimAudt::Word(p->nMetr, n, o));
            }
            s.InptSet(56000 + 500 * (n - 1), a);
        }
    });
    sim.ReadHookAdd([p](ModSim &s, const ModSimTran &t) {
        if (t.nFctn != 3 || t.nStrt != 383)
            return;
        std::lock_guard<std::mutex> lk(p->mx);
        ++p->nPoll;
        // Read as signed, so a finished capture stays at 0 instead of wrapping to 65535.
        const int nDown = int16_t(s.Hold(383));
        if (nDown <= 0)
            return;
        if (p->nJitr > 0) {
            // Moves on every poll but stays above 0 until the jitter is over.
            const bool bEnd = p->nPoll >= p->nJitr;
            // With 5 scans and a jitter of 3, the polls answer 6, 5 and 0; the up-counter stays
            // put.
            s.HoldSet(383, uint16_t(bEnd ? 0 : (p->nPoll % 2 ? p->nScan + 1 : p->nScan)));
            return;
        }
        if (p->nPace <= 0)
            return;
        // With a pace of 2, polls 2, 4, 6 and so on take one scan off.
        if (++p->nRead % p->nPace == 0) {
            s.HoldSet(383, uint16_t(nDown - 1));
            s.HoldSet(391, uint16_t(s.Hold(391) + 1));
        }
    });
}

// Word(1, 2, 3) gives 5003.
uint16_t SimAudt::Word(int m, int n, int o) { return uint16_t(m * 4000 + n * 500 + o); }

void SimAudt::PaceSet(int nReads)
{
    std::lock_guard<std::mutex> lk(m_p->mx);
    m_p->nPace = nReads;
    // Jitter would override the pace in the read hook, so setting a pace ends it.
    m_p->nJitr = 0;
}

void SimAudt::JitrSet(int nReads)
{
    std::lock_guard<std::mutex> lk(m_p->mx);
    m_p->nJitr = nReads;
}

void SimAudt::ClckSet(int nYear, int nMnth, int nDay, int nHour, int nMint, int nScnd)
{
    std::lock_guard<std::mutex> lk(m_p->mx);
    const int a[6] = {nYear, nMnth, nDay, nHour, nMint, nScnd};
    std::copy(a, a + 6, m_p->aClck);
}

void SimAudt::WordSet(int n, int o, uint16_t nValu)
{
    std::lock_guard<std::mutex> lk(m_p->mx);
    m_p->aWord[{n, o}] = nValu;
}

int SimAudt::Polls() const
{
    std::lock_guard<std::mutex> lk(m_p->mx);
    return m_p->nPoll;
}
