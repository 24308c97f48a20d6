#pragma once
// The module's identity and site behaviour on the simulated module: identification registers 0-5,
// the site block from 100, the site checksum alarms at 201, and the configuration-changed flags
// (the prover's at 218 from firmware 2.07, the site's at 219). A site write sets the site's flag
// and moves the module to the primary slave address it carries; the module's port settings are
// kept for the test to look at (a pseudo-terminal has no rate to change).
#include <cstdint>
#include <memory>

class ModSim;

struct SimSiteIdnt {
    int nCode1 = 0;
    int nCode2 = 0;
    int nFirm = 0x0207;  // major * 256 + minor
    int nRvsn = 0;
    int32_t nSrln = 0;
};

// What the module took from the last site write.
struct SimSiteStat {
    int nWrit = 0;       // site writes taken
    uint16_t aPort[3][4] = {};
};

// Installs the behaviour; the answer stays valid while the simulator runs.
std::shared_ptr<SimSiteStat> SimSiteInstall(ModSim &sim, const SimSiteIdnt &idnt);
