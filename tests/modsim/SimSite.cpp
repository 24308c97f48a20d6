#include "tests/modsim/SimSite.h"

#include "tests/modsim/ModSim.h"

namespace {

constexpr int SiteStrt = 100;
constexpr int FlagSite = 219;
constexpr int FlagFrst = 218;
constexpr int FlagLast = 299;
constexpr int SiteStat = 6;
constexpr int CkAlSite = 201;
// A meter's checksum-alarm word: 304 into its block of 2000 from 8000.
int CkAlMetr(int m) { return 8000 + 2000 * (m - 1) + 304; }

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
    // Site status follows the module: bit 5 is raised by a site, meter or stream flag (219 to 299;
    // the prover's own at 218 does not raise it) and dropped when a write leaves every flag clear
    // (Ack Chg); bit 1 stands while the site's or a meter's checksum-alarm word is set.
    sim.ReadHookAdd([](ModSim &s, const ModSimTran &t) {
        if (t.nFctn != 3 || !Covers(t, SiteStat))
            return;
        bool bChng = false, bCkAl = s.Hold(CkAlSite) != 0;
        for (int r = FlagSite; r <= FlagLast && !bChng; ++r)
            bChng = s.Hold(r) != 0;
        for (int m = 1; m <= 16 && !bCkAl; ++m)
            bCkAl = s.Hold(CkAlMetr(m)) != 0;
        uint16_t n = s.Hold(SiteStat) & uint16_t(~0x0002);
        if (bChng)
            n |= 0x0020;
        if (bCkAl)
            n |= 0x0002;
        s.HoldSet(SiteStat, n);
    });
    sim.WritHookAdd([](ModSim &s, const ModSimTran &t) {
        if ((t.nFctn != 16 && t.nFctn != 6) || t.nStrt > FlagLast || t.nStrt + t.nQnty <= FlagFrst)
            return;
        bool bChng = false;
        for (int r = FlagFrst; r <= FlagLast && !bChng; ++r)
            bChng = s.Hold(r) != 0;
        if (!bChng)
            s.HoldSet(SiteStat, s.Hold(SiteStat) & uint16_t(~0x0020));
    });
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
