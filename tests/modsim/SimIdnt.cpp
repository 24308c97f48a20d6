/*
 * Keeps the identification registers in step with a record of the module's identity, passwords and
 * login state. Install posts the block once and hooks writes; a write touching a password or login
 * register updates the record, then the block is posted again, so the master reads the module's
 * answer rather than what it wrote.
 */
#include "tests/modsim/SimIdnt.h"

#include "tests/modsim/ModSim.h"

#include <mutex>

namespace {
// Shared by all instances; it is not recursive, so no method may call Post while holding it.
std::mutex IdntMx;
}

std::shared_ptr<SimIdnt> SimIdnt::Install(ModSim &sim, const SimIdntRec &r)
{
    auto p = std::make_shared<SimIdnt>();
    p->m_r = r;
    p->Post(sim);
    // The hook does not own the object: once the returned pointer is dropped, writes are no longer
    // acted on and the registers keep their contents.
    std::weak_ptr<SimIdnt> w = p;
    sim.WritHookAdd([w](ModSim &s, const ModSimTran &t) {
        if (auto q = w.lock())
            q->Writ(s, t.nStrt, t.nQnty);
    });
    return p;
}

void SimIdnt::Post(ModSim &sim)
{
    std::lock_guard l(IdntMx);
    const SimIdntRec &r = m_r;
    sim.HoldSet(0, {r.ProdCod1, r.ProdCod2, r.FirmCode, r.FirmRvsn, uint16_t(r.SrlNmbr >> 16),
                    uint16_t(r.SrlNmbr & 0xFFFF), uint16_t(r.HardPswd ? 0x0100 : 0), r.Reg7, 0x5A5A});
    sim.HoldSet(9, uint16_t(r.HardPswd ? 0 : r.PswdWrit));
    sim.HoldSet(19, uint16_t(r.HardPswd ? 0 : r.PswdRead));
    // With both rights granted and a read-only login under the hard scheme this gives 0x30 | 0x40
    // = 0x70.
    sim.HoldSet(18, uint16_t((r.Grnt & 3) << 4 | (r.HardPswd ? (m_nLgin & 3) << 6 : 0)));
}

void SimIdnt::Writ(ModSim &sim, int nStrt, int nQnty)
{
    const auto hits = [&](int a) { return nStrt <= a && a < nStrt + nQnty; };
    {
        std::lock_guard l(IdntMx);
        // Passwords are taken before the login is judged, so one write covering both is checked
        // against the new ones.
        if (hits(9))
            m_r.PswdWrit = int16_t(sim.Hold(9));
        if (hits(19))
            m_r.PswdRead = int16_t(sim.Hold(19));
        if (hits(18)) {
            const int16_t n = int16_t(sim.Hold(18));
            // Zero is tested first, so a password of 0 can never log in.
            if (n == 0) {
                ++m_nLgotCnt;
                m_nLgin = 0;
            } else {
                ++m_nLginCnt;
                // The write-enable password opens both; the read-only one reading.
                if (m_r.HardPswd && n == m_r.PswdWrit)
                    m_nLgin = 3;
                else if (m_r.HardPswd && n == m_r.PswdRead)
                    m_nLgin = 1;
                else
                    m_nLgin = 0;
            }
        }
    }
    // Outside the block above, because Post takes the same mutex.
    if (hits(9) || hits(18) || hits(19))
        Post(sim);
}

SimIdntRec SimIdnt::Rec() const
{
    std::lock_guard l(IdntMx);
    return m_r;
}

uint16_t SimIdnt::Lgin() const
{
    std::lock_guard l(IdntMx);
    return m_nLgin;
}

int SimIdnt::LginCnt() const
{
    std::lock_guard l(IdntMx);
    return m_nLginCnt;
}

int SimIdnt::LgotCnt() const
{
    std::lock_guard l(IdntMx);
    return m_nLgotCnt;
}
