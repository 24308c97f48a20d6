#include "tests/modsim/SimPrvr.h"

#include "tests/modsim/ModSim.h"

void SimPrvrInstall(ModSim &sim, SimPrvrWrit eWrit, bool bPlcI)
{
    if (eWrit == SimPrvrWrit::Xcp1)
        for (int a : SimPrvrGrup)
            sim.FaltSet(16, a, ModSimFalt::Excp(1));
    // Group 1 past its end is not the prover's: a module without PLC addresses keeps words
    // 96..99 at 0 whatever a master writes there.
    if (!bPlcI)
        sim.WritHookAdd([](ModSim &s, const ModSimTran &t) {
            if (t.nFctn == 16 && t.nStrt <= 65099 && t.nStrt + t.nQnty > 65096)
                for (int a = 65096; a < 65100; ++a)
                    s.HoldSet(a, 0);
        });
}
