#include "RmapXfer.h"

#include "MbusCtrl.h"
#include "MbusUtil.h"
#include "MdlType.h"
#include "RmapTabl.h"
#include "XferTran.h"

#include <array>
#include <vector>

namespace {

constexpr int32_t RmapDefnFrst = 40125;  // definition registers of block 0
constexpr int32_t RmapMapFrst = 65520;   // input registers of the block map

int GrupCount(int b) { return b == RmapBlokCount - 1 ? 15 : 20; }

} // namespace

bool RmapXfer(QWidget *frmForm, MbusCtrl *pOcx, bool bWrit)
{
    // The new table of a read, built apart from the project's.
    const int nAddrCount = RmapAddrLast - RmapAddrFrst + 1;
    std::vector<RmapEntr> aNew;
    if (!bWrit) {
        aNew.resize(size_t(nAddrCount));
        if (FirmVrsn < 0x0205)
            for (int a = RmapAddrFrst; a <= RmapAddrLast; ++a)
                aNew[size_t(a - RmapAddrFrst)] = RmapGet(a);
    }

    std::array<uint16_t, RmapBlokWordCount> aMap{};
    if (FirmVrsn < 0x0205) {
        aMap.fill(0xFFFF);
    } else {
        MbusTranSet(pOcx, 4, RmapMapFrst, RmapBlokWordCount);
        if (XferRun(frmForm, pOcx, QStringLiteral("Reading indirect address definition map")) != 0)
            return false;
        for (int i = 0; i < RmapBlokWordCount; ++i) {
            aMap[size_t(i)] = uint16_t(MbusWordGetU(pOcx, int16_t(i)));
            // A read starts from an empty table, so only the module's blocks move.
            if (bWrit)
                aMap[size_t(i)] |= uint16_t(RmapBlokMap[size_t(i)]);
        }
    }
    const auto Used = [&](int b) { return (aMap[size_t(b / 16)] >> (b % 16)) & 1; };
    int nCount = 0;
    for (int b = 0; b < RmapBlokCount; ++b)
        nCount += Used(b);

    const QString sVerb = bWrit ? QStringLiteral("Writ") : QStringLiteral("Read");
    int n = 0;
    for (int b = 0; b < RmapBlokCount; ++b) {
        if (!Used(b))
            continue;
        ++n;
        const int nGrup = GrupCount(b);
        const int16_t nQnty = int16_t(5 * nGrup);
        const int32_t nAddr = RmapBlokFrst(b);
        MbusTranSet(pOcx, bWrit ? 16 : 3, RmapDefnFrst + 100 * b, nQnty);
        if (bWrit) {
            MbusTranClr(pOcx, nQnty);
            for (int g = 0; g < nGrup; ++g) {
                int32_t nFlag = 0;
                for (int i = 0; i < 4; ++i) {
                    const RmapEntr e = RmapGet(nAddr + 4 * g + i);
                    if (e.InptFlag)
                        nFlag |= 1 << (4 * i);
                    if (e.WritEnbl)
                        nFlag |= 1 << (4 * i + 1);
                    MbusWordPutU(pOcx, int16_t(5 * g + 1 + i), e.SrcReg);
                }
                MbusWordPutU(pOcx, int16_t(5 * g), nFlag);
            }
        }
        const QString sStat = sVerb + QStringLiteral("ing indirect address definition block %1 of %2").arg(n).arg(nCount);
        if (XferRun(frmForm, pOcx, sStat) != 0)
            return false;
        if (bWrit)
            continue;
        for (int g = 0; g < nGrup; ++g) {
            const uint32_t nFlag = uint32_t(MbusWordGetU(pOcx, int16_t(5 * g)));
            for (int i = 0; i < 4; ++i) {
                const int a = nAddr + 4 * g + i;
                // Descriptions live only in the project: kept while the entry names the same
                // source register of the same bank.
                const RmapEntr old = RmapGet(a);
                RmapEntr e;
                e.SrcReg = MbusWordGetU(pOcx, int16_t(5 * g + 1 + i));
                e.InptFlag = (nFlag >> (4 * i)) & 1;
                e.WritEnbl = (nFlag >> (4 * i + 1)) & 1;
                if (e.SrcReg == old.SrcReg && e.InptFlag == old.InptFlag)
                    e.Desc = old.Desc;
                aNew[size_t(a - RmapAddrFrst)] = e;
            }
        }
    }

    if (!bWrit) {
        const auto aOldMap = RmapBlokMap;
        bool bChng = false;
        for (int a = RmapAddrFrst; a <= RmapAddrLast; ++a) {
            const RmapEntr &e = aNew[size_t(a - RmapAddrFrst)];
            if (!(RmapGet(a) == e)) {
                bChng = true;
                RmapSet(a, e);
            }
        }
        if (bChng || RmapBlokMap != aOldMap)
            PjctChng();
    }
    return true;
}
