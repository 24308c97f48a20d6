#pragma once
// The module's register blocks and the first registers of a meter's, stream's and archive's areas.
// Every address is a 0-based register number as the Modbus control takes it.
#include <QString>
#include <cstdint>

// Block flags.
inline constexpr int16_t RegBlkFlagMetr = 1;  // entries count from the meter's first register
inline constexpr int16_t RegBlkFlagStrm = 2;  // entries carry a stream or analysis-slot number
inline constexpr int16_t RegBlkFlagRkiv = 4;  // entries may be archive record items
inline constexpr int16_t RegBlkFlagMult = 8;  // entries apply only to types with several streams
inline constexpr int16_t RegBlkFlagPrvr = 16; // prover block

struct RegBlkRec {
    int16_t BlkId = 0;    // equal to the row number
    int16_t Size = 0;     // registers in the block
    int32_t Base = 0;     // first register; for meter blocks the first of meter 1's area
    int16_t Ofst = 0;     // offset inside a meter's area
    int16_t SubOfst = 0;  // further offset inside the per-stream sub-block
    int16_t MetrStrd = 0; // registers from one meter's area to the next
    int16_t StrmStrd = 0; // registers from one stream's sub-block to the next
    int16_t Flags = 0;
    QString Name;
};

inline constexpr int RegBlkCount = 15;
// Rows 1..15; row 0 stays all zero with an empty name.
inline RegBlkRec RegBlkInfo[RegBlkCount + 1];

void RegBlkInit();
// The row of a block number taken from a file or the module: row 0 for any number outside 1..15,
// so that an odd number is never taken for a meter, stream or prover block.
const RegBlkRec &RegBlkAt(int nBlk);

// Meter numbers run 1..16 and stream numbers 1..4; the caller keeps them there.
int32_t MetrAddr(int16_t m);
int32_t StrmAddr(int16_t m, int16_t s);
int32_t AnlzAddr(int16_t m, int16_t s);
int32_t StrmAcumAddr(int16_t m, int16_t s);
// Input registers (function 4): the locally stored archive records, daily area first, hourly at
// + 1060; and the read window of records kept on Compact Flash, 50 registers per file.
int32_t RkivLoclAddr(int16_t m);
int32_t RkivWndwAddr(int16_t m);
