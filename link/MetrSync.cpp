/*
 * Reads a meter's changing state and live values from the module into MetrOnln and OnlnData.
 * MetrMonrRead runs MetrSync first, because the stream mask it refreshes decides which streams'
 * accumulators are read. Each block is decoded from the control's data words before the next read
 * replaces them. The first failure ends the sequence, and the meter's valid flag is set only after
 * the last read.
 */
#include "link/MetrSync.h"

#include "link/CnfgCdec.h"
#include "link/MbusUtil.h"
#include "link/MetrXfer.h"
#include "link/XferTran.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "platform/MbusCtrl.h"
#include "regmap/RegBlk.h"
#include "regmap/RegMap.h"

namespace {

bool Read(QWidget *frmForm, MbusCtrl *pOcx, int32_t nStrt, int16_t nQnty, const QString &sStat)
{
    return XferRead(frmForm, pOcx, nStrt, nQnty, sStat) == 0;
}

int16_t StrmCount()
{
    return MdlTCurr.Strs < 1 ? int16_t(1) : MdlTCurr.Strs > 4 ? int16_t(4) : MdlTCurr.Strs;
}

} // namespace

bool MetrSync(int16_t m, QWidget *frmForm, MbusCtrl *pOcx)
{
    if (m < 1 || m > MetrMax)
        return false;
    // A single-stream module has no active stream to report: its read starts further on.
    const int16_t nFrom = MdlTCurr.Mult ? int16_t(0) : MetrSyncFrst;
    // CtrlOpts is the last word wanted, so it sets the quantity: were it word 10 and the start
    // word 2, 10 + 1 - 2 = 9 words would be read.
    const int16_t nCtrl = RegWordOf(MetrOnlnFlds(), &MetrOnlnRec::CtrlOpts);
    const QString sStat = QStringLiteral("Synchronizing with meter %1 on-line state").arg(m);
    if (!Read(frmForm, pOcx, MetrAddr(m) + nFrom, int16_t(nCtrl + 1 - nFrom), sStat))
        return false;
    // nFrom must match the start of the read, or the fields would be taken from the wrong words.
    MetrOnlnDcod(MetrOnln[m - 1], MetrBlokCnfg1, pOcx, nFrom);
    return true;
}

bool MetrMonrRead(int16_t m, QWidget *frmForm, MbusCtrl *pOcx)
{
    if (!MetrSync(m, frmForm, pOcx))
        return false;
    OnlnDataRec &d = OnlnData[m - 1];
    const int32_t nAddr = MetrAddr(m);
    const QString sMetr = QStringLiteral("Reading meter %1 ").arg(m);

    const auto Blok = [&](int8_t nBlok, const QString &sWhat) {
        if (!Read(frmForm, pOcx, nAddr + LiveBlokInfo[nBlok].nOfst, LiveBlokInfo[nBlok].nSize, sMetr + sWhat))
            return false;
        // Accumulator pairs lie four registers apart: pair 2 starts at i + 8. Rows with another
        // rule are left alone.
        const auto Acum = [m](const RegFld<OnlnDataRec> &f, OnlnDataRec &r, RegWordsC w, int i) {
            if (f.eRule == RegRule::Acum)
                for (int k = 0; k < AcumPairCount; ++k)
                    AcumPairGet(m, r.Acum[size_t(k)], w, i + 4 * k);
        };
        RegDcod(LiveFlds(), d, MbusImag(pOcx), RegCtx{.nBlok = nBlok}, Acum);
        return true;
    };

    if (!Blok(LiveBlokAcum, QStringLiteral("accumulators")))
        return false;

    if (MdlTCurr.Mult) {
        const int16_t nBits = MetrOnln[m - 1].StrmBits;
        for (int16_t s = 1; s <= StrmCount(); ++s) {
            // Bit s - 1 stands for stream s: mask 5 reads streams 1 and 3. AcmaStrm is read even
            // when its bit is clear.
            if (!((nBits >> (s - 1)) & 1) && s != AcmaStrm)
                continue;
            if (!Read(frmForm, pOcx, StrmAcumAddr(m, s) + LiveStrmAcum.nOfst, LiveStrmAcum.nSize,
                      sMetr + QStringLiteral("stream %1 accumulators").arg(s)))
                return false;
            OnlnStrm &strm = d.Strm[s - 1];
            const std::vector<uint16_t> w = MbusImag(pOcx);
            for (int k = 0; k < AcumPairCount; ++k)
                AcumPairGet(m, strm.Acum[k], w, 4 * k);
            // Set for each stream as it is read, so a skipped stream keeps its earlier flag and
            // values.
            strm.Vald = -1;
        }
    }

    if (!Blok(LiveBlokCalc1, QStringLiteral("calculations group 1")) || !Blok(LiveBlokCalc2, QStringLiteral("calculations group 2"))
        || !Blok(LiveBlokCalc3, QStringLiteral("calculations group 3"))
        || !Blok(LiveBlokIncr, QStringLiteral("increments and flow rates")))
        return false;

    // No client window: the calling window's status line keeps the outcome of the rates.
    if (XferRead(nullptr, pOcx, LiveWallAddr, 2, QString()) != 0)
        return false;
    d.WallText = MbusDttmText(pOcx, 0);

    d.Vald = -1;
    return true;
}

