#pragma once
// The module's site behaviour on the simulated module (its identification is SimIdnt's): the site
// block from 100, the site checksum alarms at 201, and the configuration-changed flags
// (the prover's at 218 from firmware 2.07, the site's at 219). A site write sets the site's flag
// and moves the module to the primary slave address it carries; the module's port settings are
// kept for the test to look at (a pseudo-terminal has no rate to change). Site status (register 6)
// follows the module as it is read: bit 5 is raised by a site, meter or stream flag and dropped
// when a write clears every flag; bit 1 stands while the site's or a meter's checksum-alarm word
// is set.
#include <cstdint>
#include <memory>

class ModSim;

// What the module took from the last site write.
struct SimSiteStat {
    int nWrit = 0;       // site writes taken
    uint16_t aPort[3][4] = {};
};

// Installs the behaviour of a module of firmware nFirm (major * 256 + minor); the answer stays valid while the simulator runs.
std::shared_ptr<SimSiteStat> SimSiteInstall(ModSim &sim, int nFirm);
