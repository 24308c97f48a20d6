/*
 * Runs the prover's two link exchanges: the poll that reads it and the write that commands it.
 * Both back out at once when there is no Modbus control, when st.Poll shows a poll under way or
 * when the link is busy. The poll gathers the prove flags in locals and copies them to the state
 * record only after the last read has succeeded, so a failed poll leaves the flags of the previous
 * one standing. The write builds one instruction record and sends either its whole span or just
 * the command word.
 */
#include "proving/PrvgPoll.h"

#include "link/CommCnct.h"
#include "link/MbusUtil.h"
#include "link/PrvgRead.h"
#include "link/XferTran.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/LogCat.h"
#include "model/MdlType.h"
#include "platform/MbusCtrl.h"
#include "proving/PrvgLogc.h"
#include "regmap/RegBlk.h"
#include "regmap/RegMap.h"

namespace {

// The line meter's gross volume flow rate, from the meter's first register.
constexpr int32_t MetrRateOfst = LiveBlokInfo[LiveBlokIncr].nOfst + LiveRateWord + 2 * 3;

} // namespace

// With the threshold at warning, the qCInfo lines below stay silent until a logging rule turns the
// category's info level on.
Q_LOGGING_CATEGORY(lcProving, "qmx.proving", QtWarningMsg)

PrvgPollRslt PrvgPollRun(QWidget *frmForm, PrvgStteRec &st, int16_t nMetr, bool *pFmat)
{
    if (pFmat)
        *pFmat = false;
    MbusCtrl *pOcx = ocxMbus();
    if (!pOcx || st.Poll || MbusBusy(frmForm))
        return PrvgPollRslt::Idle;
    // Set before the connection is tried, so that a timer tick or a command arriving meanwhile
    // finds it and backs out; each way out below clears it again.
    st.Poll = true;
    if (!CommCnctNeed(frmForm, CnctLvlPoll, MdlTCurr.MdlTIndx)) {
        st.Poll = false;
        return PrvgPollRslt::Idle;
    }
    const bool bPrsn = PrvrTypeOnln != 0;
    bool bExst = false, bEnab = false, bRun = false, bAuto = false;
    int16_t nMode = PrvrTypeOnln;
    bool bOk = PrvgInstRead(frmForm, pOcx) && PrvgStatRead(frmForm, pOcx);
    if (bOk) {
        const uint32_t f = PrvgData.Stat.Flag;
        bExst = f & PrvgStatRslt;
        if (bExst) {
            bRun = f & PrvgStatRunActv;
            bEnab = f & PrvgStatEnab;
            // The acceptance options as the previous poll left them.
            bAuto = bEnab && (PrvgData.Acpt.Opts & PrvgOptAutoAcpt);
            bOk = PrvgAcptRead(frmForm, pOcx);
            nMode = PrvgData.Pcfg.Type;
        }
    }
    if (bOk && bExst)
        bOk = PrvgRsltRead(frmForm, pOcx);
    // A line meter the module type does not have has no flow rate to read.
    if (bOk && bEnab && PrvgMetrOk(nMetr)) {
        MbusTranSet(pOcx, 3, MetrAddr(nMetr) + MetrRateOfst, 2);
        const int16_t nRslt = XferRun(frmForm, pOcx, QStringLiteral("Reading line meter flow rate"));
        st.RateText = PrvgFlot(MbusFlotGet(pOcx, 0));
        bOk = nRslt == 0;
    }
    st.Poll = false;
    if (!bOk) {
        qCInfo(lcProving) << "proving poll failed";
        return PrvgPollRslt::Fail;
    }
    if (bRun != st.RunActv || bEnab != st.Enab)
        qCInfo(lcProving) << "prove" << (bEnab ? "enabled" : "not enabled") << (bRun ? ", a run in progress" : "");

    // Compared before the stores below overwrite the old flags. When a run starts in an enabled
    // prove, bRun differs from st.RunActv and Rlod is set, while *pFmat stays false because Enab
    // did not change.
    if (!st.Shwn || bPrsn != st.Prsn || bEnab != st.Enab || bRun != st.RunActv || bAuto != st.AutoAcpt)
        st.Rlod = true;
    if (pFmat)
        *pFmat = !st.Shwn || bEnab != st.Enab;
    st.Shwn = true;
    st.Exst = bExst;
    st.Prsn = bPrsn;
    st.Enab = bEnab;
    st.RunActv = bRun;
    st.AutoAcpt = bAuto;
    st.Mode = nMode;
    return PrvgPollRslt::Done;
}

bool PrvgInstPut(QWidget *frmForm, const PrvgStteRec &st, const PrvgSetpRec &s, int16_t nBit, bool bSetp)
{
    MbusCtrl *pOcx = ocxMbus();
    if (!pOcx || st.Poll || MbusBusy(frmForm))
        return false;
    if (!CommCnctNeed(frmForm, CnctLvlWrit, MdlTCurr.MdlTIndx))
        return false;
    // The setup is the block's words up to the command word; a command alone is that word.
    PrvgInstRec i;
    i.MetrNmbr = s.Metr;
    i.CrvePoin = s.CrvePoin;
    i.Oprt = s.Oprt;
    i.Opts = (s.AcptBits | s.SetpBits) & 0xFFFF;
    i.Cmnd = uint32_t(1) << nBit;
    const int16_t nCmnd = RegWordOf(PrvgInstFlds(), &PrvgInstRec::Cmnd);
    const int16_t nFrom = bSetp ? 0 : nCmnd;
    // With the command word at offset 28, the setup form starts at 0 and takes 29 words; the
    // command alone starts at 28 and takes 1.
    const int16_t nQnty = int16_t(nCmnd + 1 - nFrom);
    XferWritInit(pOcx, PrvgBlokInfo[PrvgBlokInst].nAddr + nFrom, nQnty);
    std::vector<uint16_t> w(size_t(nQnty), 0);
    RegEncd(PrvgInstFlds(), i, w, RegCtx{.nBlok = PrvgBlokInst, .nFrom = nFrom},
            [](const RegFld<PrvgInstRec> &, const PrvgInstRec &, RegWords, int) {});
    MbusImagSet(pOcx, w);
    qCInfo(lcProving) << "prover command bit" << nBit << (bSetp ? "with the setup" : "");
    // The flag doubles as the answer: still set after the transfer, the write counts as failed and
    // the flag is cleared so that it does not reach the next exchange; found cleared, the write
    // counts as taken.
    LinkSesn.Xcp1Ok = true;
    XferRun(frmForm, pOcx, QStringLiteral("Writing prover instructions"));
    if (LinkSesn.Xcp1Ok) {
        LinkSesn.Xcp1Ok = false;
        return false;
    }
    return true;
}
