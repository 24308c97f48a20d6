#pragma once
// A meter's live values as the module serves them to the monitors: one record laid out where the
// monitor's reads find it (accumulators at meter offset 846, stream accumulators at 910 + 150
// (s - 1), calculation groups at 1500, 1618 and 1722, increments and flow rates at 1840, the
// on-line state words at 1, 9 and 27), so that a test states values, not offsets.
#include <array>
#include <cstdint>

class ModSim;

struct SimMonrAcum {
    uint32_t Totl = 0;
    float Rsdu = 0.0f;
};

struct SimMonrRec {
    // On-line state: active stream index (0-based), stream bits, calibration bits, control options
    // (bit 15 meter enabled, bit 8 split-double accumulators).
    int ActvIndx = 0;
    uint16_t StrmBits = 1;
    uint16_t Calb = 0;
    uint16_t CtrlOpts = 0x8000;
    // By value class: 0 mass, 1 energy, 2 net, 3 gross, 4 gross standard, 5 water; 6..9 resettable
    // accumulators 1..4.
    std::array<SimMonrAcum, 10> Acum{};
    std::array<std::array<SimMonrAcum, 10>, 4> StrmAcum{};
    std::array<float, 6> Rate{};
    std::array<float, 6> Incr{};
    // Process inputs: 0 temperature, 1 pressure, 2 primary input, 3 density, 4 water content.
    std::array<uint32_t, 5> PinpRaw{};
    std::array<float, 5> PinpScal{};
    uint16_t AlrmWord = 0;
    // Orifice, analysis, compressibility, reference density, temperature correction, vapour
    // pressure, pressure correction, water temperature.
    std::array<int16_t, 8> ErrCode{};
    uint16_t InptScan = 0, CalcScan = 0;
    float TempBase = 0, PresBase = 0;
    // Calculation group 2.
    float MolrMass = 0, IdelRd = 0, RefZ = 0, RefDens = 0, RelDens = 0, FlowZ = 0, Fpv = 0, PresExtn = 0,
          FlowDens = 0, Ev = 0, Yfac = 0, Cd = 0, CmpsFctr = 0, TempFctr = 0, PresFctr = 0, LinrDens = 0;
    // Calculation group 3.
    float ThrmCoef = 0, Ctpl = 0, Dens15 = 0, DensCorr = 0, VaprPres = 0, CplA = 0, CplB = 0, CplF = 0, Ctl = 0,
          Cpl = 0, Csw = 0;
    // Pulses and the linear meter's factors.
    uint32_t PrevPuls = 0, MstrPuls = 0, StrtPuls = 0, CurrPuls = 0;
    float PulsFreq = 0, Kfac = 0, MetrFctr = 0;
};

// Meter m's block starts at 8000 + 2000 (m - 1).
int SimMonrAddr(int m);
// Lays the record into meter m's live block.
void SimMonrSet(ModSim &sim, int m, const SimMonrRec &r);
// A meter that is disabled in the module: control option bit 15 clear, nothing else changed.
void SimMonrDsbl(ModSim &sim, int m);
// From now on each read of meter m's accumulators finds the totalizers of its value classes nStep
// higher than the read before.
void SimMonrCount(ModSim &sim, int m, uint32_t nStep);
// The module's commands of the on-line windows: the value 2 written to holding register 200 clears
// the site's checksum-alarm word (201), every meter's word (meter offset 304) and site status bit 1
// (register 6); a word written to meter offset 3 zeroes, for each of its bits 4 to 7, resettable
// accumulator 1 to 4 of the meter and of each of its streams. Meter offset 9 keeps the calibration
// bits written to it as any register does.
void SimMonrCmdInstall(ModSim &sim);

// Every meter of a module: enabled, each with values of its own, all counting up; for the
// simulator by hand.
void SimMonrDemo(ModSim &sim, int nMtrs);
