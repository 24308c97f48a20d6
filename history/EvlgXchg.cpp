#include "EvlgXchg.h"

#include "CommCnct.h"
#include "LinkState.h"
#include "MbusCtrl.h"
#include "MbusUtil.h"
#include "MdlType.h"
#include "MsgBox.h"
#include "XferTran.h"

#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace {
constexpr int32_t HeadAddr = 40000;
constexpr int32_t RingAddr = 40008;
constexpr int32_t WndwAddr = 65400;
constexpr int16_t BlokMax = 14;
// Slots of the largest ring the input registers from RingAddr on can hold.
constexpr int RingMax = (65536 - RingAddr) / 8;
bool Sesn() { return FirmVrsn >= 0x206; }
} // namespace

EvlgXchg::EvlgXchg(QWidget *pForm, EvlgView *pView) : QObject(pForm), m_pForm(pForm), m_pView(pView)
{
    tmrSesn = new QTimer(this);
    tmrSesn->setObjectName(QStringLiteral("tmrSesn"));
    connect(tmrSesn, &QTimer::timeout, this, &EvlgXchg::TmrTick);
}

bool EvlgXchg::Gate(int16_t nLvl)
{
    return !MbusBusy(m_pForm) && CommCnctNeed(m_pForm, nLvl, MdlTCurr.MdlTIndx);
}

bool EvlgXchg::Run(int16_t nFctn, int32_t nStrt, int16_t nQnty, const QString &sStat)
{
    MbusCtrl *p = ocxMbus();
    if (!p)
        return false;
    MbusTranSet(p, nFctn, nStrt, nQnty);
    return XferRun(m_pForm, p, sStat) == 0;
}

bool EvlgXchg::EvlgHeadRead()
{
    if (!Gate(CnctLvlPoll))
        return false;
    MbusCtrl *p = ocxMbus();
    const bool bHead = Run(4, HeadAddr, 5, QStringLiteral("Reading event log header"));
    if (bHead) {
        Head.Cpct = MbusWordGet(p, 0);
        Head.WritSlot = MbusWordGet(p, 1);
        Head.NextWrit = uint16_t(MbusWordGetU(p, 2));
        Head.Oldt = uint16_t(MbusWordGetU(p, 3));
        Head.NextDnld = uint16_t(MbusWordGetU(p, 4));
        Head.Pend = uint16_t(Head.NextWrit - Head.NextDnld);
    }
    const bool bWclk = Run(3, 16, 2, QStringLiteral("Reading wallclock"));
    if (bWclk)
        Head.Wclk = MbusDttmText(p, 0);
    return bHead && bWclk;
}

int32_t EvlgXchg::EvlgSlot(uint16_t nEvnt) const
{
    const int d = uint16_t(Head.NextWrit - nEvnt);
    const int nFile = uint16_t(Head.NextWrit - Head.Oldt);
    if (d == 0 || d > nFile || Head.Cpct <= 0)
        return -1;
    int s = Head.WritSlot - d;
    while (s < 0)
        s += Head.Cpct;
    return s;
}

QString EvlgXchg::EvlgHeadFalt() const
{
    const EvlgHeadRec &h = Head;
    const int nFile = uint16_t(h.NextWrit - h.Oldt);
    QString sWhy;
    if (h.Cpct < 0 || h.Cpct > RingMax || (h.Cpct == 0 && nFile > 0))
        sWhy = QStringLiteral("a ring of %1 slots").arg(h.Cpct);
    else if (h.Cpct > 0 && (h.WritSlot < 0 || h.WritSlot >= h.Cpct))
        sWhy = QStringLiteral("write slot %1 of a ring of %2 slots").arg(h.WritSlot).arg(h.Cpct);
    else if (nFile > h.Cpct)
        sWhy = QStringLiteral("%1 events on file in a ring of %2 slots").arg(nFile).arg(h.Cpct);
    else if (h.Pend > h.Cpct)
        sWhy = QStringLiteral("%1 events not yet downloaded in a ring of %2 slots").arg(h.Pend).arg(h.Cpct);
    if (sWhy.isEmpty())
        return sWhy;
    return QStringLiteral("The module's event log header does not agree with itself (") + sWhy
        + QStringLiteral("). No event was downloaded.");
}

void EvlgXchg::EvlgStepSet(int16_t nStep)
{
    if (nStep == Step) {
        m_pView->EvlgStepShow(false);
        return;
    }
    Step = nStep;
    if (nStep == EvlgStepDnld)
        EvlgTmrArm(SiteImage.EvlgTmot);
    else if (nStep != EvlgStepSavd)
        EvlgTmrArm(0);
    m_pView->EvlgStepShow(true);
}

void EvlgXchg::EvlgTmrArm(int nSecs)
{
    if (nSecs <= 0) {
        tmrSesn->stop();
        return;
    }
    if (!tmrSesn->isActive())
        TmrElps = 0;
    TmrPerd = std::min(nSecs, 60);
    tmrSesn->start(TmrPerd * 1000);
}

void EvlgXchg::TmrTick()
{
    if (!tmrSesn->isActive())
        return;
    TmrElps += TmrPerd;
    const int T = SiteImage.EvlgTmot;
    if (TmrElps < T)
        EvlgTmrArm(T - TmrElps);
    else
        EvlgStepSet(EvlgStepTmot);
}

void EvlgXchg::RowTake(uint16_t nEvnt, int nOfst)
{
    MbusCtrl *p = ocxMbus();
    uint16_t w[EvlgRcrdSize];
    for (int i = 0; i < EvlgRcrdSize; ++i)
        w[i] = uint16_t(MbusWordGetU(p, int16_t(nOfst + i)));
    EvlgRow row;
    EvlgEvntDcod(row, nEvnt, w);
    m_pView->EvlgRowAdd(row);
}

void EvlgXchg::Poll()
{
    if (!EvlgHeadRead())
        return;
    m_pView->EvlgNameShow();
    EvSt = Head.NextDnld;
    EvEn = Head.NextWrit;
    EvlgStepSet(EvlgStepPold);
    m_pView->EvlgStepShow(false);
}

void EvlgXchg::Dnld()
{
    if (!Gate(CnctLvlPoll))
        return;
    m_pView->EvlgRowMark();
    if (!(Sesn() ? DnldSesn() : DnldRing()))
        m_pView->EvlgRowUndo();
}

bool EvlgXchg::DnldRing()
{
    // The slots come from the header: one that contradicts its ring would have events read from
    // registers outside it.
    if (const QString sFalt = EvlgHeadFalt(); !sFalt.isEmpty()) {
        MsgBox(sFalt, vbExclamation);
        return false;
    }
    for (int i = 0; i < Head.Pend; ++i) {
        const uint16_t e = uint16_t(Head.NextDnld + i);
        // An event no longer on file (or a ring of no slots) has no record to read: slot -1 would
        // read the header as an event.
        const int32_t s = EvlgSlot(e);
        if (s < 0)
            continue;
        if (!Run(4, RingAddr + 8 * s, EvlgRcrdSize, QStringLiteral("Reading event %1").arg(e)))
            return false;
        RowTake(e, 0);
    }
    EvlgHeadRead();
    EvlgStepSet(EvlgStepDnld);
    return true;
}

bool EvlgXchg::DnldSesn()
{
    MbusCtrl *p = ocxMbus();
    MbusTranSet(p, 16, WndwAddr, Manl ? 2 : 1);
    MbusWordPut(p, 0, 1);
    if (Manl)
        MbusWordPutU(p, 1, EvSt);
    if (XferRun(m_pForm, p, QStringLiteral("Opening session")) != 0)
        return false;
    int nRemn = EvCnt();
    uint16_t e = EvSt;
    while (nRemn > 0) {
        const int16_t n = int16_t(nRemn < 15 ? nRemn : BlokMax);
        const int16_t q = int16_t(8 * n + 4);
        if (!Run(3, WndwAddr, q, QStringLiteral("Fetching event %1").arg(e)))
            return false;
        e = uint16_t(MbusWordGetU(p, 1));
        // Only the records of the block read exist: a count beyond the number asked is cut to it.
        const int c = std::clamp<int>(MbusWordGet(p, 2), 0, n);
        for (int k = 0; k < c; ++k) {
            RowTake(e, 4 + 8 * k);
            ++e;
        }
        if (Ackn == 2) {
            std::vector<uint16_t> aKeep(static_cast<size_t>(q));
            for (int i = 0; i < q; ++i)
                aKeep[size_t(i)] = uint16_t(MbusWordGetU(p, int16_t(i)));
            MbusTranSet(p, 16, WndwAddr, q);
            for (int i = 0; i < q; ++i)
                MbusWordPutU(p, int16_t(i), i == 0 ? 0 : aKeep[size_t(i)]);
            if (XferRun(m_pForm, p, QStringLiteral("Ack fetch (verbose)")) != 0)
                return false;
        } else {
            MbusTranSet(p, 16, WndwAddr, 1);
            MbusWordPut(p, 0, 0);
            if (XferRun(m_pForm, p, QStringLiteral("Ack fetch (brief)")) != 0)
                return false;
        }
        if (c < n)
            break;
        nRemn -= n;
    }
    EvlgHeadRead();
    EvlgStepSet(EvlgStepDnld);
    return true;
}

void EvlgXchg::Cmit()
{
    if (MbusBusy(m_pForm) || Step != EvlgStepSavd || !CommCnctNeed(m_pForm, CnctLvlWrit, MdlTCurr.MdlTIndx))
        return;
    const QString sAsk = QStringLiteral("Do you want the module to ")
        + (Sesn() ? QStringLiteral("mark the saved events as downloaded") : QStringLiteral("purge the downloaded events"))
        + QLatin1Char('?');
    if (MsgBox(sAsk, vbYesNo + vbQuestion) != vbYes)
        return;
    MbusCtrl *p = ocxMbus();
    if (!Sesn()) {
        MbusTranSet(p, 16, 200, 1);
        MbusWordPut(p, 0, 1);
        if (XferRun(m_pForm, p, QStringLiteral("Purging events")) != 0)
            return;
    } else {
        MbusTranSet(p, 16, WndwAddr, Manl ? 2 : 1);
        MbusWordPut(p, 0, 2);
        if (Manl)
            MbusWordPutU(p, 1, EvEn);
        if (XferRun(m_pForm, p, QStringLiteral("Committing session")) != 0) {
            EvlgStepSet(EvlgStepTmot);
            return;
        }
    }
    EvlgHeadRead();
    EvlgStepSet(EvlgStepEndd);
}

void EvlgXchg::Abdn()
{
    if (!Gate(CnctLvlWrit))
        return;
    if (MsgBox(QStringLiteral("Do you want to abandon this download session?"), vbYesNo + vbQuestion) != vbYes)
        return;
    if (Sesn()) {
        MbusCtrl *p = ocxMbus();
        MbusTranSet(p, 16, WndwAddr, 1);
        MbusWordPut(p, 0, 3);
        if (XferRun(m_pForm, p, QStringLiteral("Abandoning session")) != 0)
            return;
    }
    EvlgStepSet(EvlgStepEndd);
}
