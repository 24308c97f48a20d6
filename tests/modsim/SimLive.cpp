/*
 * Lays typed values into the simulator's registers. The float, text and accumulator helpers all
 * end in SimWordSet, which picks the bank, so word order is settled in one place for each type.
 * The clock hook uses the same helpers to refresh the time whenever it is read.
 */
#include "tests/modsim/SimLive.h"

#include "tests/modsim/ModSim.h"

#include <QDateTime>

#include <cstring>

void SimWordSet(ModSim &sim, SimBank e, int nAddr, uint16_t nValu)
{
    if (e == SimHold)
        sim.HoldSet(nAddr, nValu);
    else
        sim.InptSet(nAddr, nValu);
}

void SimLongSet(ModSim &sim, SimBank e, int nAddr, uint32_t nValu)
{
    SimWordSet(sim, e, nAddr, uint16_t(nValu >> 16));
    SimWordSet(sim, e, nAddr + 1, uint16_t(nValu & 0xFFFF));
}

void SimFlotSet(ModSim &sim, SimBank e, int nAddr, float nValu)
{
    uint32_t n = 0;
    // Copies the bit pattern, not the number: 1.0f becomes words 0x3F80 and 0x0000.
    std::memcpy(&n, &nValu, sizeof n);
    SimLongSet(sim, e, nAddr, n);
}

void SimTextSet(ModSim &sim, SimBank e, int nAddr, const char *pText, int nLen)
{
    const int nText = int(std::strlen(pText));
    // An odd length is rounded up to a whole register: "AB1" with nLen 5 fills three, 0x4142,
    // 0x3120 and 0x2020.
    for (int i = 0; i < (nLen + 1) / 2; ++i) {
        const auto Chr = [&](int k) { return uint16_t(k < nText ? uint8_t(pText[k]) : uint8_t(' ')); };
        SimWordSet(sim, e, nAddr + i, uint16_t(Chr(2 * i) << 8 | Chr(2 * i + 1)));
    }
}

void SimAcumSet(ModSim &sim, SimBank e, int nAddr, uint32_t nValu, bool bSplt)
{
    if (bSplt) {
        // 123456 is stored as 12 and 3456; the first word holds values up to 655359999.
        SimWordSet(sim, e, nAddr, uint16_t(nValu / 10000));
        SimWordSet(sim, e, nAddr + 1, uint16_t(nValu % 10000));
    } else {
        SimLongSet(sim, e, nAddr, nValu);
    }
}

void SimAcumPairSet(ModSim &sim, int nAddr, uint32_t nValu, float nRsdu, bool bSplt)
{
    SimAcumSet(sim, SimHold, nAddr, nValu, bSplt);
    SimFlotSet(sim, SimHold, nAddr + 2, nRsdu);
}

void SimLiveOnln(ModSim &sim, int nMetrAddr, int nActvIndx, int nStrmBits, uint16_t nCalb, uint16_t nCtrl)
{
    sim.HoldSet(nMetrAddr + 1, uint16_t((nStrmBits & 0xFF) << 8 | (nActvIndx & 0xFF)));
    sim.HoldSet(nMetrAddr + 9, nCalb);
    sim.HoldSet(nMetrAddr + 27, nCtrl);
}

uint32_t SimDttmNow()
{
    static const QDateTime e(QDate(1996, 1, 1), QTime(0, 0), Qt::UTC);
    return uint32_t(e.secsTo(QDateTime::currentDateTimeUtc()));
}

void SimLiveClockRun(ModSim &sim)
{
    sim.ReadHookAdd([](ModSim &s, const ModSimTran &t) {
        // Matches a read touching either half of the clock. A time set by hand lasts only until
        // the next such read.
        if (t.nFctn == 3 && t.nStrt <= 17 && t.nStrt + t.nQnty > 16)
            SimLongSet(s, SimHold, 16, SimDttmNow());
    });
}
