#include "history/EvlgXchg.h"

#include "link/CommCnct.h"
#include "link/MbusUtil.h"
#include "link/XferTran.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "platform/MbusCtrl.h"
#include "platform/MsgBox.h"
#include "regmap/RegHist.h"
#include "regmap/RegMap.h"

#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace {
constexpr uint16_t PurgCmnd = 1;
// The module's clock (LiveWallAddr): a packed date-time.
constexpr int16_t WclkSize = 2;
constexpr int WclkDttm = 0;

// The header's words.
enum HeadWord : int16_t { HeadCpct, HeadWritSlot, HeadNextWrit, HeadOldt, HeadNextDnld, HeadSize };

// The download window's words: the command, an event number (written: the first to hand or the
// one past the last to commit; read: the first of the block handed), the count of records in the
// block, then the records.
enum WndwWord : int16_t { WndwCmnd, WndwEvnt, WndwCont, WndwRcrd = 4 };
enum WndwCmndCode : int16_t { WndwCmndAck, WndwCmndOpen, WndwCmndCmit, WndwCmndAbdn };
// Records the window hands at most in one block: as many as it has room for.
constexpr int16_t BlokMax = (EvlgWndwSize - WndwRcrd) / EvlgRcrdSize;

// Slots of the largest ring the input registers from EvlgRingAddr on can hold.
constexpr int RingMax = (65536 - EvlgRingAddr) / EvlgRcrdSize;
bool Sesn() { return FirmVrsn >= 0x206; }

// A window command, with the event number after it when there is one.
std::vector<uint16_t> WndwCmndImag(int16_t nCmnd, const uint16_t *pEvnt = nullptr)
{
    std::vector<uint16_t> w(size_t(pEvnt ? WndwEvnt + 1 : WndwCmnd + 1));
    RegWordPut(w, WndwCmnd, nCmnd);
    if (pEvnt)
        RegWordPut(w, WndwEvnt, *pEvnt);
    return w;
}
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

bool EvlgXchg::Writ(int32_t nStrt, RegWordsC w, const QString &sStat)
{
    MbusCtrl *p = ocxMbus();
    MbusTranSet(p, 16, nStrt, int16_t(w.size()));
    MbusImagSet(p, w);
    return XferRun(m_pForm, p, sStat) == 0;
}

bool EvlgXchg::EvlgHeadRead()
{
    if (!Gate(CnctLvlPoll))
        return false;
    MbusCtrl *p = ocxMbus();
    const bool bHead = Run(4, EvlgHeadAddr, HeadSize, QStringLiteral("Reading event log header"));
    if (bHead) {
        const std::vector<uint16_t> w = MbusImag(p);
        Head.Cpct = RegWordGet(w, HeadCpct);
        Head.WritSlot = RegWordGet(w, HeadWritSlot);
        Head.NextWrit = uint16_t(RegWordGetU(w, HeadNextWrit));
        Head.Oldt = uint16_t(RegWordGetU(w, HeadOldt));
        Head.NextDnld = uint16_t(RegWordGetU(w, HeadNextDnld));
        Head.Pend = uint16_t(Head.NextWrit - Head.NextDnld);
    }
    const bool bWclk = Run(3, LiveWallAddr, WclkSize, QStringLiteral("Reading wallclock"));
    if (bWclk)
        Head.Wclk = RegDttmText(MbusImag(p), WclkDttm, QStringLiteral("<clock not set>"));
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

void EvlgXchg::RowTake(uint16_t nEvnt, RegWordsC w, int nOfst)
{
    // A record the image falls short of reads its missing words as 0.
    const size_t i = std::min(size_t(nOfst), w.size());
    EvlgRow row;
    EvlgEvntDcod(row, nEvnt, w.subspan(i, std::min(size_t(EvlgRcrdSize), w.size() - i)));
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
    // Before 2.06 the slots come from the header: one that contradicts its ring would have events
    // read from registers outside it. From 2.06 the session asks for the pending count the header
    // claims, which a ring cannot hold more of than its slots.
    if (const QString sFalt = EvlgHeadFalt(); !sFalt.isEmpty()) {
        MsgBox(sFalt, vbExclamation);
        return;
    }
    m_pView->EvlgRowMark();
    if (!(Sesn() ? DnldSesn() : DnldRing()))
        m_pView->EvlgRowUndo();
}

bool EvlgXchg::DnldRing()
{
    for (int i = 0; i < Head.Pend; ++i) {
        const uint16_t e = uint16_t(Head.NextDnld + i);
        // An event no longer on file (or a ring of no slots) has no record to read: slot -1 would
        // read the header as an event.
        const int32_t s = EvlgSlot(e);
        if (s < 0)
            continue;
        if (!Run(4, EvlgRingAddr + EvlgRcrdSize * s, EvlgRcrdSize, QStringLiteral("Reading event %1").arg(e)))
            return false;
        RowTake(e, MbusImag(ocxMbus()), 0);
    }
    EvlgHeadRead();
    EvlgStepSet(EvlgStepDnld);
    return true;
}

bool EvlgXchg::DnldSesn()
{
    if (!Writ(EvlgWndwAddr, WndwCmndImag(WndwCmndOpen, Manl ? &EvSt : nullptr), QStringLiteral("Opening session")))
        return false;
    int nRemn = EvCnt();
    uint16_t e = EvSt;
    while (nRemn > 0) {
        const int16_t n = int16_t(nRemn <= BlokMax ? nRemn : BlokMax);
        const int16_t q = int16_t(WndwRcrd + EvlgRcrdSize * n);
        if (!Run(3, EvlgWndwAddr, q, QStringLiteral("Fetching event %1").arg(e)))
            return false;
        std::vector<uint16_t> w = MbusImag(ocxMbus());
        e = uint16_t(RegWordGetU(w, WndwEvnt));
        // Only the records of the block read exist: a count beyond the number asked is cut to it.
        const int c = std::clamp<int>(RegWordGet(w, WndwCont), 0, n);
        for (int k = 0; k < c; ++k) {
            RowTake(e, w, WndwRcrd + EvlgRcrdSize * k);
            ++e;
        }
        if (Ackn == 2) {
            // The verbose acknowledgement hands the block back whole, its command word cleared.
            RegWordPut(w, WndwCmnd, WndwCmndAck);
            if (!Writ(EvlgWndwAddr, w, QStringLiteral("Ack fetch (verbose)")))
                return false;
        } else if (!Writ(EvlgWndwAddr, WndwCmndImag(WndwCmndAck), QStringLiteral("Ack fetch (brief)"))) {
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
    if (!Sesn()) {
        const uint16_t aPurg[] = {PurgCmnd};
        if (!Writ(EvlgPurgAddr, aPurg, QStringLiteral("Purging events")))
            return;
    } else if (!Writ(EvlgWndwAddr, WndwCmndImag(WndwCmndCmit, Manl ? &EvEn : nullptr),
                     QStringLiteral("Committing session"))) {
        EvlgStepSet(EvlgStepTmot);
        return;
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
    if (Sesn() && !Writ(EvlgWndwAddr, WndwCmndImag(WndwCmndAbdn), QStringLiteral("Abandoning session")))
        return;
    EvlgStepSet(EvlgStepEndd);
}
