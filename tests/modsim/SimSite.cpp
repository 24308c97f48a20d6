#include "SimSite.h"

#include "ModSim.h"

namespace {

constexpr int SiteStrt = 100;
constexpr int FlagSite = 219;

bool Covers(const ModSimTran &t, int nAddr)
{
    return t.nStrt <= nAddr && nAddr < t.nStrt + t.nQnty;
}

} // namespace

std::shared_ptr<SimSiteStat> SimSiteInstall(ModSim &sim, int nFirm)
{
    auto pStat = std::make_shared<SimSiteStat>();
    // Older modules have no prover flag: their flag block begins at the site's.
    if (nFirm < 0x0207)
        sim.FaltSet(3, 218, ModSimFalt::Excp(2));
    sim.WritHookAdd([pStat](ModSim &s, const ModSimTran &t) {
        if ((t.nFctn != 16 && t.nFctn != 6) || !Covers(t, SiteStrt))
            return;
        ++pStat->nWrit;
        for (int p = 0; p < 3; ++p)
            for (int i = 0; i < 4; ++i)
                pStat->aPort[p][i] = s.Hold(SiteStrt + 2 + 4 * p + i);
        s.HoldSet(FlagSite, uint16_t(0xFFFF));
        const int nSlav = s.Hold(SiteStrt);
        if (nSlav >= 1 && nSlav <= 247)
            s.SlavSet(nSlav);
    });
    return pStat;
}
