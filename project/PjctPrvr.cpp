/*
 * Resets the prover classification and derives the prover defaults from it. PrvrDflt reads the
 * type, unit system and density unit that PrvrClassRset or a file left behind, and combines them
 * with the current firmware version. It does not alter the classification itself, so a full reset
 * calls PrvrClassRset first.
 */
#include "project/PjctOper.h"

#include "model/MdlType.h"
#include "model/MetrClss.h"
#include "model/MsysInfo.h"
#include "model/PlcgTabl.h"
#include "model/UnitUtil.h"
#include "regmap/RegMap.h"

void PrvrClassRset()
{
    PrvrCnfg.Type = 0;
    PrvrCnfg.MstrMetr = 0;
    PrvrCnfg.UnitSyst = 0;
    PrvrCnfg.DnsUnit = MsysInfo[0].DnsUDflt;
}

void PrvrClassNoOp(int16_t, int16_t, int16_t, int16_t)
{
}

void PrvrDflt()
{
    PrvrCnfgRec &prvr = PrvrCnfg;
    // The classification may come from a file: index the tables only with values they hold.
    const int u = prvr.UnitSyst == 1 ? 1 : 0;
    const MsysInfoRec &row = MsysInfo[u];
    const int16_t nDnsU = (prvr.DnsUnit >= 0 && prvr.DnsUnit <= 2) ? prvr.DnsUnit : 0;
    const bool bOld = MdlTCurr.FirmVrsn < 0x209;

    prvr.Vald = false;
    prvr.Tag = QStringLiteral("Prover");

    switch (prvr.Type) {
    case 2: prvr.Opts = 0x014; break;
    case 3: prvr.Opts = 0x044; break;
    case 4: prvr.Opts = 0x104; break;
    default: prvr.Opts = 0x004; break;
    }
    // Type 3 on firmware 0x208 turns 0x044 into 0x244 and selects 8 runs; from 0x209 on it stays
    // 0x044 with 2 runs.
    if (bOld)
        prvr.Opts |= 0x200;  // selected runs must be consecutive

    prvr.RunsSlct = bOld ? 8 : 2;

    prvr.SizeUnit = prvr.UnitSyst == 1 ? 10 : 3;
    prvr.SizeText = UnitSymbVolm(SiteCnfg.MdlTIndx, prvr.SizeUnit, UnitPerdNone);

    RegDfltSet(PrvrFlds(), prvr, RegCtx{});

    for (int t = 0; t < VlmtCount; ++t)
        prvr.Vlmt[t] = VlmtDflt(int16_t(t), int16_t(u), nDnsU);
    prvr.PlcAddr.fill(0);

    for (int i = 0; i < 3; ++i)
        IsclDflt(prvr.Iscl[i], row.TempRefr, false);
    for (int i = 3; i < PrvrIsclCount; ++i)
        IsclDflt(prvr.Iscl[i], 0.0f, false);
    DvidClr(prvr.Dvid);
}
