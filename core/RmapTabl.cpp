/*
 * Holds the register map, one entry per address, together with a bit map of the blocks of 80
 * addresses that have an entry in use. RmapSet keeps the two in step.
 */
#include "RmapTabl.h"

#include "MdlType.h"

#include <vector>

static std::vector<RmapEntr> &RmapTabl()
{
    static std::vector<RmapEntr> tabl(RmapAddrLast - RmapAddrFrst + 1);
    return tabl;
}

static bool RmapAddrOk(int nAddr)
{
    return nAddr >= RmapAddrFrst && nAddr <= RmapAddrLast;
}

int16_t RmapBlok(int nAddr)
{
    return int16_t((nAddr - RmapAddrFrst) / 80);
}

int32_t RmapBlokFrst(int nBlok)
{
    return nBlok * 80 + RmapAddrFrst;
}

// Block 2 ends at 2 * 80 + 179 = 339, unless RmapAddrLast comes earlier.
int32_t RmapBlokLast(int nBlok)
{
    const int32_t nLast = nBlok * 80 + 179;
    return nLast > RmapAddrLast ? RmapAddrLast : nLast;
}

bool RmapUsed(const RmapEntr &entr)
{
    return entr.SrcReg != 0 || entr.InptFlag || entr.WritEnbl;
}

RmapEntr RmapGet(int nAddr)
{
    if (!RmapAddrOk(nAddr))
        return RmapBlank;
    return RmapTabl()[nAddr - RmapAddrFrst];
}

void RmapSet(int nAddr, const RmapEntr &entr)
{
    if (!RmapAddrOk(nAddr))
        return;
    RmapTabl()[nAddr - RmapAddrFrst] = entr;
    // Older firmware has no block map; it is left as it stands.
    if (MdlTCurr.FirmVrsn < 0x205)
        return;
    const int b = RmapBlok(nAddr);
    // A used entry settles the matter at once; a blank one requires a scan, since another entry
    // may still keep the block in use.
    bool bUsed = RmapUsed(entr);
    for (int a = RmapBlokFrst(b); !bUsed && a <= RmapBlokLast(b); ++a)
        bUsed = RmapUsed(RmapTabl()[a - RmapAddrFrst]);
    // Block 18 is bit 2 of word 1.
    const int32_t nBit = int32_t(1) << (b % 16);
    if (bUsed)
        RmapBlokMap[b / 16] |= nBit;
    else
        RmapBlokMap[b / 16] &= ~nBit;
}

void RmapCler()
{
    // Most entries are blank already: they are left alone.
    for (RmapEntr &e : RmapTabl())
        if (!(e == RmapBlank))
            e = RmapBlank;
    RmapBlokMap.fill(0);
}
