/*
 * Passes the firmware code of the identification record to site and meters alike, so that all
 * parts behave as one firmware.
 */
#include "tests/modsim/SimMdul.h"

#include "tests/modsim/SimMetr.h"
#include "tests/modsim/SimSite.h"

void SimMdulInstall(ModSim &sim, const SimIdntRec &idnt, int nMtrs, int nStrs)
{
    SimIdnt::Install(sim, idnt);
    SimSiteInstall(sim, idnt.FirmCode);
    SimMetrCnfg metr;
    metr.nFirm = idnt.FirmCode;
    metr.nMtrs = nMtrs;
    metr.nStrs = nStrs;
    SimMetrInstall(sim, metr);
}
