/*
 * Imitates the module's event log: a header and ring that are laid out whenever the counters or a
 * record are set, and a download session run through a window of holding registers. In a session
 * the master opens, reads the window for a batch, acknowledges it, and repeats until it closes or
 * abandons. Closing moves the next-to-download counter, abandoning leaves it. Hooks and setters
 * share one locked state that the hooks keep alive, while event numbers are 16 bits wide and wrap.
 */
#include "tests/modsim/SimEvlg.h"

#include "tests/modsim/ModSim.h"

#include <QList>
#include <chrono>
#include <map>
#include <mutex>

namespace {
constexpr int HeadAddr = 40000;
constexpr int RingAddr = 40008;
constexpr int WndwAddr = 65400;
using Clck = std::chrono::steady_clock;
} // namespace

struct SimEvlg::Stat {
    std::mutex mx;
    int nCpct = 0, nWritSlot = 0;
    uint16_t nNextWrit = 0, nOldt = 0, nNextDnld = 0;
    std::map<uint16_t, SimEvlgRcrd> aRcrd;
    int nOver = 0, nTmot = 0;
    bool bOpen = false;
    uint16_t nSesnNext = 0;   // next event the session fetches
    int nLastCnt = 0;         // events of the last fetch, until acknowledged
    Clck::time_point tLast;

    // Takes no lock itself, like the other helpers here; the caller must hold mx.
    SimEvlgRcrd Rcrd(uint16_t e) const
    {
        auto i = aRcrd.find(e);
        return i != aRcrd.end() ? i->second : SimEvlg::Dflt(e);
    }
    static void Put(QList<uint16_t> &a, const SimEvlgRcrd &r)
    {
        for (uint32_t v : {r.nTag, r.nTime, r.nOld, r.nNew})
            a << uint16_t(v >> 16) << uint16_t(v);
    }
    void Head(ModSim &s)
    {
        s.InptSet(HeadAddr, QList<uint16_t>{uint16_t(nCpct), uint16_t(nWritSlot), nNextWrit, nOldt, nNextDnld});
    }
    void Ring(ModSim &s)
    {
        // The 16-bit difference survives the wrap: next 3 and oldest 65534 make 5 events.
        const int nFile = uint16_t(nNextWrit - nOldt);
        for (int d = 1; d <= nFile && nCpct > 0; ++d) {
            // Goes back from the newest event. With capacity 500 and write slot 2, d = 3 gives -1,
            // which wraps to slot 499.
            int k = nWritSlot - d;
            while (k < 0)
                k += nCpct;
            QList<uint16_t> a;
            Put(a, Rcrd(uint16_t(nNextWrit - d)));
            s.InptSet(RingAddr + 8 * k, a);
        }
    }
    void Idle()
    {
        // Expiry is noticed only when the window is next used, before that request is served;
        // until then SesnOpen still answers true.
        if (bOpen && nTmot > 0 && Clck::now() - tLast > std::chrono::seconds(nTmot))
            bOpen = false;
        tLast = Clck::now();
    }
};

SimEvlg::SimEvlg(ModSim &sim) : m_sim(sim), m_p(std::make_shared<Stat>())
{
    std::shared_ptr<Stat> p = m_p;
    sim.ReadHookAdd([p](ModSim &s, const ModSimTran &t) {
        if (t.nFctn != 3 || t.nStrt != WndwAddr)
            return;
        std::lock_guard<std::mutex> lk(p->mx);
        p->Idle();
        // Four leading words, then eight for each event: a read of 116 registers has room for 14.
        const int n = (t.nQnty - 4) / 8;
        QList<uint16_t> a{0, p->nSesnNext, 0, 0};
        int c = 0;
        if (p->bOpen) {
            c = std::min<int>(n, uint16_t(p->nNextWrit - p->nSesnNext));
            for (int k = 0; k < c; ++k)
                Stat::Put(a, p->Rcrd(uint16_t(p->nSesnNext + k)));
        }
        // The session does not advance here, so a repeated read returns the same events until they
        // are acknowledged.
        p->nLastCnt = c;
        // Only the reported count is inflated; the records laid down and the count to acknowledge
        // remain c.
        a[2] = uint16_t(c + (c > 0 ? p->nOver : 0));
        while (a.size() < t.nQnty)
            a << 0;
        s.HoldSet(WndwAddr, a);
    });
    sim.WritHookAdd([p](ModSim &s, const ModSimTran &t) {
        if (t.nFctn != 16 && t.nFctn != 6)
            return;
        std::lock_guard<std::mutex> lk(p->mx);
        if (t.nStrt == 200 && s.Hold(200) == 1) {
            // The records stay in the ring; only the download counter catches up with the newest
            // event.
            p->nNextDnld = p->nNextWrit;
            p->Head(s);
            return;
        }
        if (t.nStrt != WndwAddr)
            return;
        p->Idle();
        const uint16_t w0 = s.Hold(WndwAddr), w1 = s.Hold(WndwAddr + 1);
        switch (w0) {
        case 0:
            if (p->bOpen) {
                // A second acknowledgement without a fetch between moves nothing, because the
                // count is cleared.
                p->nSesnNext = uint16_t(p->nSesnNext + p->nLastCnt);
                p->nLastCnt = 0;
            }
            break;
        case 1:
            p->bOpen = true;
            // The second register counts only if this write carried it; otherwise it still holds a
            // value from an earlier fetch or write.
            p->nSesnNext = t.nQnty >= 2 ? w1 : p->nNextDnld;
            p->nLastCnt = 0;
            break;
        case 2:
            if (p->bOpen) {
                p->nNextDnld = t.nQnty >= 2 ? w1 : p->nSesnNext;
                p->bOpen = false;
                p->Head(s);
            }
            break;
        case 3:
            p->bOpen = false;
            break;
        default:
            break;
        }
    });
}

SimEvlgRcrd SimEvlg::Dflt(uint16_t e)
{
    // Event 20 gets tag 0x05000007, time 0x10000014, old value 20 and new value 21.
    return {uint32_t(0x07 | ((e % 16 + 1) << 24)), 0x10000000u + e, e, uint32_t(e) + 1};
}

void SimEvlg::HeadSet(int nCpct, int nWritSlot, uint16_t nNextWrit, uint16_t nOldt, uint16_t nNextDnld)
{
    std::lock_guard<std::mutex> lk(m_p->mx);
    m_p->nCpct = nCpct;
    m_p->nWritSlot = nWritSlot;
    m_p->nNextWrit = nNextWrit;
    m_p->nOldt = nOldt;
    m_p->nNextDnld = nNextDnld;
    // Header and ring are both derived from the counters, so these must all be stored first.
    m_p->Head(m_sim);
    m_p->Ring(m_sim);
}

void SimEvlg::RcrdSet(uint16_t nEvnt, const SimEvlgRcrd &r)
{
    std::lock_guard<std::mutex> lk(m_p->mx);
    m_p->aRcrd[nEvnt] = r;
    // Before HeadSet has given a capacity this writes nothing; the record is kept and appears once
    // HeadSet runs.
    m_p->Ring(m_sim);
}

void SimEvlg::WclkSet(uint32_t nDttm)
{
    m_sim.HoldSet(16, QList<uint16_t>{uint16_t(nDttm >> 16), uint16_t(nDttm)});
}

void SimEvlg::OverSet(int nExtra)
{
    std::lock_guard<std::mutex> lk(m_p->mx);
    m_p->nOver = nExtra;
}

void SimEvlg::TmotSet(int nSecs)
{
    std::lock_guard<std::mutex> lk(m_p->mx);
    m_p->nTmot = nSecs;
}

uint16_t SimEvlg::NextDnld() const
{
    std::lock_guard<std::mutex> lk(m_p->mx);
    return m_p->nNextDnld;
}

bool SimEvlg::SesnOpen() const
{
    std::lock_guard<std::mutex> lk(m_p->mx);
    return m_p->bOpen;
}
