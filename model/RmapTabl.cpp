#include "model/RmapTabl.h"

#include "model/MdlType.h"

#include <algorithm>
#include <vector>

static std::vector<RmapEntr> &RmapTabl()
{
    static std::vector<RmapEntr> tabl(RmapAddrLast - RmapAddrFrst + 1);
    return tabl;
}

// The addresses that may hold anything but a blank entry: nothing outside them was set since the
// table was last cleared, so walks over the whole table need not look there.
static int s_nSpanFrst = RmapAddrLast + 1;
static int s_nSpanLast = RmapAddrFrst - 1;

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
    return RmapRef(nAddr);
}

const RmapEntr &RmapRef(int nAddr)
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
    if (entr.SrcReg != 0 || entr.InptFlag || entr.WritEnbl || !entr.Desc.isNull()) {
        s_nSpanFrst = std::min(s_nSpanFrst, nAddr);
        s_nSpanLast = std::max(s_nSpanLast, nAddr);
    }
    // Older firmware has no block map; it is left as it stands.
    if (MdlTCurr.FirmVrsn < 0x205)
        return;
    const int b = RmapBlok(nAddr);
    bool bUsed = RmapUsed(entr);
    for (int a = RmapBlokFrst(b); !bUsed && a <= RmapBlokLast(b); ++a)
        bUsed = RmapUsed(RmapTabl()[a - RmapAddrFrst]);
    const int32_t nBit = int32_t(1) << (b % 16);
    if (bUsed)
        RmapBlokMap[b / 16] |= nBit;
    else
        RmapBlokMap[b / 16] &= ~nBit;
}

void RmapSpan(int &nFrst, int &nLast)
{
    nFrst = s_nSpanFrst;
    nLast = s_nSpanLast;
}

void RmapCler()
{
    // Only entries that were set can be other than blank.
    for (int a = s_nSpanFrst; a <= s_nSpanLast; ++a)
        RmapTabl()[a - RmapAddrFrst] = RmapBlank;
    s_nSpanFrst = RmapAddrLast + 1;
    s_nSpanLast = RmapAddrFrst - 1;
    RmapBlokMap.fill(0);
}
