/*
 * Serves archive records out of the simulator's registers. Record words are computed on demand,
 * with single words overridden by tests; FileSet and WordSet copy current and local records into
 * the banks, while a write to a select register makes the hook copy one record of any kept age
 * into the window. All of this shares one locked state, and a file must be set before its records
 * appear anywhere.
 */
#include "tests/modsim/SimRkiv.h"

#include "tests/modsim/ModSim.h"

#include <map>
#include <mutex>
#include <tuple>

namespace {

int MetrAddr(int m) { return 8000 + 2000 * (m - 1); }
int LoclAddr(int m) { return 2500 * (m - 1); }
int WndwAddr(int m) { return 60000 + 100 * (m - 1); }
// Record words as the module's archive configuration gives them: header words of each type.
int HedrSize(int nType) { return nType == 1 ? 2 : nType == 2 ? 6 : (nType == 3 || nType == 4) ? 10 : 0; }

} // namespace

// Shared by the SimRkiv object and its write hook. Get, Rcrd and Put expect the caller to hold mx,
// and fnWord runs under it too, so that function must not call back into the setters: the mutex is
// not recursive.
struct SimRkiv::Stat {
    std::mutex mx;
    std::map<std::pair<int, int>, SimRkivFile> aFile;          // (m, f)
    std::map<std::tuple<int, int, int, int>, uint16_t> aWord;  // (m, f, age, w)
    std::function<uint16_t(int, int, int, int)> fnWord;

    uint16_t Get(int m, int f, int a, int w)
    {
        auto i = aWord.find({m, f, a, w});
        if (i != aWord.end())
            return i->second;
        return fnWord ? fnWord(m, f, a, w) : SimRkiv::Word(m, f, a, w);
    }
    QList<uint16_t> Rcrd(int m, int f, int a, int S)
    {
        QList<uint16_t> r;
        for (int w = 0; w < S; ++w)
            r.append(Get(m, f, a, w));
        return r;
    }
    // Writes one record where the module keeps it (not the extended ones: they reach the window).
    void Put(ModSim &s, int m, int f, int a)
    {
        // Without a file the size and place are unknown; the word stays in aWord and is written
        // when FileSet comes.
        auto i = aFile.find({m, f});
        if (i == aFile.end())
            return;
        const SimRkivFile &fl = i->second;
        if (a == 0)
            s.HoldSet(MetrAddr(m) + 1900 + 50 * f, Rcrd(m, f, 0, fl.nSize));
        else if (a <= fl.nLocl)
            s.InptSet(LoclAddr(m) + 1060 * f + (a - 1) * fl.nSize, Rcrd(m, f, a, fl.nSize));
    }
};

SimRkiv::SimRkiv(ModSim &sim) : m_sim(sim), m_p(std::make_shared<Stat>())
{
    // The hook holds the state itself rather than this object, so it stays valid after the SimRkiv
    // is gone.
    std::shared_ptr<Stat> p = m_p;
    sim.WritHookAdd([p](ModSim &s, const ModSimTran &t) {
        if (t.nFctn != 6 && t.nFctn != 16)
            return;
        std::lock_guard<std::mutex> lk(p->mx);
        for (const auto &[key, fl] : p->aFile) {
            const auto [m, f] = key;
            const int nSlct = MetrAddr(m) + 300 + f;
            if (t.nStrt > nSlct || t.nStrt + t.nQnty <= nSlct)
                continue;
            const int a = s.Hold(nSlct);
            // An age past the last extended record leaves the window with what it held.
            if (a >= 0 && a <= fl.nLocl + fl.nExtn)
                s.InptSet(WndwAddr(m) + 50 * f, p->Rcrd(m, f, a, fl.nSize));
        }
    });
}

uint16_t SimRkiv::Word(int m, int f, int nAge, int w)
{
    // Meter 1, file 1, age 2, word 3 gives 4096 + 2048 + 10 + 3 = 6157; larger sums wrap to 16
    // bits.
    return uint16_t(m * 4096 + f * 2048 + nAge * 5 + w);
}

void SimRkiv::WordFnSet(std::function<uint16_t(int m, int f, int nAge, int w)> fn)
{
    std::lock_guard<std::mutex> lk(m_p->mx);
    m_p->fnWord = std::move(fn);
}

void SimRkiv::FileSet(int m, int f, const SimRkivFile &file)
{
    std::lock_guard<std::mutex> lk(m_p->mx);
    m_p->aFile[{m, f}] = file;
    m_sim.HoldSet(MetrAddr(m) + 1940 + 50 * f,
                  QList<uint16_t>{uint16_t(file.nType), uint16_t(file.nSize), uint16_t(file.nLocl), uint16_t(file.nExtn)});
    for (int a = 0; a <= file.nLocl; ++a)
        m_p->Put(m_sim, m, f, a);
}

void SimRkiv::WordSet(int m, int f, int nAge, int w, uint16_t nValu)
{
    std::lock_guard<std::mutex> lk(m_p->mx);
    m_p->aWord[{m, f, nAge, w}] = nValu;
    m_p->Put(m_sim, m, f, nAge);
}

void SimRkiv::LongSet(int m, int f, int nAge, int w, uint32_t nValu)
{
    // WordSet takes the lock itself, so it must not be held here.
    WordSet(m, f, nAge, w, uint16_t(nValu >> 16));
    WordSet(m, f, nAge, w + 1, uint16_t(nValu));
}

void SimRkiv::LayoSet(int m, int f, int nType, const QList<int> &aReg)
{
    QList<uint16_t> a(80, 0);
    a[0] = uint16_t(nType);
    const int h = HedrSize(nType);
    // The layout is 40 pairs of a used flag and a register. For type 3 the header takes 10, so
    // aReg[0] fills words 20 and 21; entries past pair 39 are dropped.
    for (int j = 0; j < aReg.size() && h + j < 40; ++j)
        if (aReg[j] >= 0) {
            a[2 * (h + j)] = 1;
            a[2 * (h + j) + 1] = uint16_t(aReg[j]);
        }
    m_sim.HoldSet(MetrAddr(m) + 340 + 80 * f, a);
}
