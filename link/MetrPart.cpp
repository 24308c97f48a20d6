/*
 * Sends a meter's molar analyses and then, for a linear meter, its linearization curves. Failed
 * writes are collected as stream bits in the caller's record while the loops go on; only fnStop
 * ends the work early, with false. A true answer therefore does not mean that everything was
 * written.
 */
#include "link/MetrPart.h"

#include "link/AnlzXfer.h"
#include "model/ApplGlob.h"
#include "model/MdlType.h"
#include "model/PjctData.h"
#include "platform/MsgBox.h"
#include "project/StrmData.h"

QString CrvgAmbgText(int16_t m, int16_t s, int32_t nStrmOpts)
{
    QString sText = (nStrmOpts & 0x100) ? QStringLiteral("K-") : QStringLiteral("Meter ");
    sText += QStringLiteral("factor linearization curve for meter ") + QString::number(m);
    if (MdlTCurr.Strs > 1)
        sText += QStringLiteral(" stream ") + QString::number(s);
    return sText + QStringLiteral(" is ambiguous.") + CRLFCRLF + QStringLiteral("Cannot download it.");
}

bool MetrPartDnld(int16_t m, QWidget *frmForm, MbusCtrl *pOcx, MetrPartFail &fail, const std::function<bool()> &fnStop)
{
    // A number outside the meters has nothing to send and counts as done.
    if (m < 1 || m > MetrMax)
        return true;
    const MetrCnfgRec &c = MetrCnfg[m - 1];
    const int16_t nStrs = int16_t(qBound<int>(0, MdlTCurr.Strs, StrmMax));
    const auto Stop = [&fnStop] { return fnStop && fnStop(); };

    if (!(c.CtrlOpts & 0x400)) {
        // Bit k stands for slot k. With streams 1 to 3 on slots 2, 2 and 3, slot 2 is sent once;
        // if that fails, stream bits 1 and 2 are set and fail.Anlz is 6.
        uint32_t nDone = 0;
        uint32_t nBad = 0;
        for (int16_t s = 1; s <= nStrs; ++s) {
            // A slot number from a damaged project names no analysis.
            const int16_t k = c.StrmSlot[s - 1];
            if (k < 1 || k > 4)
                continue;
            // Each slot goes once; every stream that shares a failed slot is reported.
            if (nDone & (1u << k)) {
                if (nBad & (1u << k))
                    fail.Anlz |= 1u << s;
                continue;
            }
            AnlzPakd pak;
            AnlzPack(pak, c.Anlz[k - 1], c.CmptSlct, c.SlotPrcs[k - 1]);
            if (!AnlzWrit(pak, m, k, frmForm, pOcx)) {
                nBad |= 1u << k;
                fail.Anlz |= 1u << s;
            }
            nDone |= 1u << k;
            if (Stop())
                return false;
        }
    }

    if (c.Clss.Devc == 1) {
        for (int16_t s = 1; s <= nStrs; ++s) {
            const StrmCnfg &r = c.Strm[s - 1];
            if (CrvgChek(r.Crvg) != 0) {
                // An ambiguous curve sets no bit in fail: this message is its only report.
                BusyMsgBox(CrvgAmbgText(m, s, r.Opts), vbOKOnly);
                continue;
            }
            if (!CrvgWrit(m, s, frmForm, pOcx))
                ((r.Opts & 0x100) ? fail.Kfac : fail.Mfac) |= 1u << s;
            if (Stop())
                return false;
        }
    }
    return true;
}
