#pragma once
// A whole module of one type on the simulator: its identification, site and meters.
#include "tests/modsim/SimIdnt.h"

class ModSim;

// Installs the identification block of idnt (product codes and firmware as ProcType.dat gives
// them), the site behaviour of that firmware and nMtrs meters of nStrs streams.
void SimMdulInstall(ModSim &sim, const SimIdntRec &idnt, int nMtrs, int nStrs);
