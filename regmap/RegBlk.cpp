/*
 * Fills the shared table of register blocks and computes the first registers of meter, stream and
 * archive areas. RegBlkInit must run before RegBlkAt can return anything but empty rows. The
 * address functions do not read the table but repeat its bases and strides, so a layout change has
 * to be made in both places.
 */
#include "regmap/RegBlk.h"

#include "regmap/RegHist.h"

void RegBlkInit()
{
    struct Row { int16_t nSize; int32_t nBase; int16_t nOfst, nSub, nMstr, nSstr, nFlag; const char *pName; };
    // A row's position gives its block number, so inserting or moving a row renumbers the blocks
    // after it.
    static const Row aRow[RegBlkCount] = {
        {100, 0, 0, 0, 0, 0, 0, "Site Identification"},
        {120, 100, 0, 0, 0, 0, 0, "Site Configuration"},
        {100, 300, 0, 0, 0, 0, 0, "Site Operational"},
        {500, 8000, 0, 0, 2000, 0, 1, "Meter Configuration"},
        {50, 8000, 500, 0, 2000, 50, 3, "Stream Configuration"},
        {20, 8000, 700, 0, 2000, 0, 5, "Meter Component Analysis"},
        {30, 8000, 720, 0, 2000, 30, 7, "Stream Component Analysis"},
        {60, 8000, 840, 0, 2000, 0, 5, "Meter Accumulators"},
        {50, 8000, 900, 0, 2000, 150, 15, "Stream Accumulators"},
        {100, 8000, 900, 50, 2000, 150, 7, "Stream Component Accumulators"},
        {400, 8000, 1500, 0, 2000, 0, 5, "Meter Calculations"},
        {100, 8000, 1900, 0, 2000, 0, 1, "Meter Archive Status"},
        {EvlgWndwSize, EvlgWndwAddr, 0, 0, 0, 0, 0, "Event Log Download Window"},
        {300, 65000, 0, 0, 0, 0, 16, "Prover Configuration"},
        {100, 65300, 0, 0, 0, 0, 16, "Prover Operational"},
    };
    RegBlkInfo[0] = RegBlkRec();
    for (int i = 1; i <= RegBlkCount; ++i) {
        const Row &r = aRow[i - 1];
        RegBlkRec &b = RegBlkInfo[i];
        b.BlkId = int16_t(i);
        b.Size = r.nSize;
        b.Base = r.nBase;
        b.Ofst = r.nOfst;
        b.SubOfst = r.nSub;
        b.MetrStrd = r.nMstr;
        b.StrmStrd = r.nSstr;
        b.Flags = r.nFlag;
        b.Name = QString::fromLatin1(r.pName);
    }
}

const RegBlkRec &RegBlkAt(int nBlk)
{
    return RegBlkInfo[(nBlk >= 1 && nBlk <= RegBlkCount) ? nBlk : 0];
}

int32_t MetrAddr(int16_t m) { return 8000 + 2000 * (int32_t(m) - 1); }
// Meter 2, stream 3: 10000 + 500 + 100 = 10600.
int32_t StrmAddr(int16_t m, int16_t s) { return MetrAddr(m) + 500 + 50 * (int32_t(s) - 1); }
int32_t AnlzAddr(int16_t m, int16_t s) { return MetrAddr(m) + 720 + 30 * (int32_t(s) - 1); }
// Four streams of 150 registers take offsets 900 to 1499, ending just below the meter calculations
// at 1500.
int32_t StrmAcumAddr(int16_t m, int16_t s) { return MetrAddr(m) + 900 + 150 * (int32_t(s) - 1); }
int32_t RkivLoclAddr(int16_t m) { return 2500 * (int32_t(m) - 1); }
// Meter 16 gives 61500, which would not fit an int16_t.
int32_t RkivWndwAddr(int16_t m) { return 60000 + 100 * (int32_t(m) - 1); }
