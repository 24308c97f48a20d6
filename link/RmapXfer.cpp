/*
 * Carries the remap table across one block per transaction, with a single loop serving both
 * directions. A bit map first settles which blocks move; each chosen block is then encoded from
 * the project or decoded into it group by group, through one field list and RmapRule for the flag
 * word. A read gathers its entries in aNew and reaches the project's table in a last pass, while a
 * write reads the project's table directly. FirmVrsn must already be known, because it decides
 * whether the module is asked for its map.
 */
#include "link/RmapXfer.h"
#include "project/PjctOper.h"

#include "link/MbusUtil.h"
#include "link/XferTran.h"
#include "model/MdlType.h"
#include "model/RmapTabl.h"
#include "platform/MbusCtrl.h"
#include "regmap/RegMap.h"

#include <array>
#include <vector>

namespace {

// Twenty groups of 5 registers make the usual 100; fifteen make the last block's 75.
int GrupCount(int b) { return b == RmapBlokCount - 1 ? 15 : 20; }

// The flag word's rule (RegMap.h): bit 4 i input register, bit 4 i + 1 write enabled, for the
// group's address i.
struct RmapRule {
    void operator()(const RegFld<RmapGrup> &, RmapGrup &r, RegWordsC w, int n) const
    {
        // Example: 0x0031 has bits 0, 4 and 5 set, so address 0 is an input register and address 1
        // is an input register with writing enabled.
        const uint32_t nFlag = uint32_t(RegWordGetU(w, n));
        for (int i = 0; i < RmapGrupAddr; ++i) {
            r.Entr[size_t(i)].InptFlag = (nFlag >> (4 * i)) & 1;
            r.Entr[size_t(i)].WritEnbl = (nFlag >> (4 * i + 1)) & 1;
        }
    }
    void operator()(const RegFld<RmapGrup> &, const RmapGrup &r, RegWords w, int n) const
    {
        int32_t nFlag = 0;
        for (int i = 0; i < RmapGrupAddr; ++i) {
            if (r.Entr[size_t(i)].InptFlag)
                nFlag |= 1 << (4 * i);
            if (r.Entr[size_t(i)].WritEnbl)
                nFlag |= 1 << (4 * i + 1);
        }
        RegWordPut(w, n, nFlag);
    }
};

// Group g of a block's image.
RegCtx GrupCtx(int g) { return RegCtx{.nFrom = int16_t(-RmapGrupSize * g)}; }

} // namespace

bool RmapXfer(QWidget *frmForm, MbusCtrl *pOcx, bool bWrit)
{
    // The new table of a read, built apart from the project's.
    const int nAddrCount = RmapAddrLast - RmapAddrFrst + 1;
    std::vector<RmapEntr> aNew;
    if (!bWrit) {
        // Blocks the module does not list keep these default entries, so the final pass clears
        // them in the project.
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
        const std::vector<uint16_t> w = MbusImag(pOcx);
        // On a write the project's blocks join the module's. A block that only the module uses
        // must be written too, or its old definitions would stay in force there.
        for (int i = 0; i < RmapBlokWordCount; ++i) {
            aMap[size_t(i)] = uint16_t(RegWordGetU(w, i));
            // A read starts from an empty table, so only the module's blocks move.
            if (bWrit)
                aMap[size_t(i)] |= uint16_t(RmapBlokMap[size_t(i)]);
        }
    }
    // Block b is bit b % 16 of word b / 16: block 35 is bit 3 of word 2.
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
        const int16_t nQnty = int16_t(RmapGrupSize * nGrup);
        const int32_t nAddr = RmapBlokFrst(b);
        MbusTranSet(pOcx, bWrit ? 16 : 3, RmapDefnFrst + RmapDefnStrd * b, nQnty);
        if (bWrit) {
            std::vector<uint16_t> w(size_t(nQnty), 0);
            for (int g = 0; g < nGrup; ++g) {
                RmapGrup grp;
                for (int i = 0; i < RmapGrupAddr; ++i)
                    grp.Entr[size_t(i)] = RmapGet(nAddr + RmapGrupAddr * g + i);
                // The same field list serves each group; the context moves it along the block, by
                // -15 for group 3.
                RegEncd(RmapGrupFlds(), grp, w, GrupCtx(g), RmapRule{});
            }
            MbusImagSet(pOcx, w);
        }
        const QString sStat = sVerb + QStringLiteral("ing indirect address definition block %1 of %2").arg(n).arg(nCount);
        // Blocks already written stay in the module, whereas a read that stops here has not
        // touched the project.
        if (XferRun(frmForm, pOcx, sStat) != 0)
            return false;
        if (bWrit)
            continue;
        const std::vector<uint16_t> w = MbusImag(pOcx);
        for (int g = 0; g < nGrup; ++g) {
            RmapGrup grp;
            RegDcod(RmapGrupFlds(), grp, w, GrupCtx(g), RmapRule{});
            for (int i = 0; i < RmapGrupAddr; ++i) {
                const int a = nAddr + RmapGrupAddr * g + i;
                // Descriptions live only in the project: kept while the entry names the same
                // source register of the same bank.
                const RmapEntr old = RmapGet(a);
                RmapEntr &e = grp.Entr[size_t(i)];
                if (e.SrcReg == old.SrcReg && e.InptFlag == old.InptFlag)
                    e.Desc = old.Desc;
                aNew[size_t(a - RmapAddrFrst)] = e;
            }
        }
    }

    if (!bWrit) {
        // Copied before RmapSet runs, so that a change in the block map alone also marks the
        // project changed.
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
