/*
 * Carries out an audit read of the current meter over Modbus: it writes the capture request, polls
 * until the down-counter reaches zero, reads the header values and then the scans one after
 * another into AudtStor. The transactions share the control from ocxMbus, so the words of a reply
 * are taken out before the next one is set up. AudtStor.ScanSlct does double duty: on entry it
 * holds the number of scans wanted, and in the scan loop it names the block that AudtBase
 * addresses. The first failure or stop request ends the read with false.
 */
#include "history/AudtRead.h"

#include "forms/EntryUtil.h"
#include "link/CommCnct.h"
#include "link/MbusUtil.h"
#include "link/MetrSync.h"
#include "link/XferTran.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/LogCat.h"
#include "model/MdlType.h"
#include "platform/MbusCtrl.h"
#include "platform/MsgBox.h"
#include "platform/NumText.h"
#include "regmap/RegBlk.h"
#include "regmap/RegHist.h"

#include <QWidget>
#include <algorithm>

namespace {

// Meter numbers count from 1 and the table from 0; the clamp keeps a CurrMetr of 0 on the first
// entry instead of indexing at -1.
const MetrOnlnRec &Onln() { return MetrOnln[size_t(std::clamp<int>(CurrMetr, 1, 16) - 1)]; }

// The words of the last read, copied out of the control, through the register-image codecs.
class Words {
public:
    explicit Words(int n)
    {
        MbusCtrl *p = ocxMbus();
        // Copies no more than the 125 words m_a holds; words past n stay 0 from the initialiser.
        for (int i = 0; i < n && i < int(m_a.size()); ++i)
            m_a[size_t(i)] = uint16_t(MbusWordGetU(p, int16_t(i)));
    }
    int32_t S(int k) const { return RegWordGet(m_a, k); }
    QString Flot(int k, float fMult = 1.0f) const { return SnglText(RegFlotGet(m_a, k) * fMult, Appl.DcmlSymb); }

private:
    std::array<uint16_t, 125> m_a{};
};

// False stands for a stop request as well as for a failed transfer, so callers need only return.
bool Read(QWidget *frmForm, const AudtView &view, int16_t nFctn, int32_t nStrt, int16_t nQnty, const QString &sStat)
{
    if (view.AudtStop())
        return false;
    MbusTranSet(ocxMbus(), nFctn, nStrt, nQnty);
    return XferRun(frmForm, ocxMbus(), sStat) == 0;
}

QString Grup(int n, const char *sGrup) { return QStringLiteral("Reading audit %1 group ").arg(n) + QLatin1String(sGrup); }


} // namespace

// Scan 1 starts at AudtBlokFrst and scan 3 two strides further on. ScanSlct must name the wanted
// scan before an address is formed.
int32_t AudtBase() { return AudtBlokFrst + AudtBlokStrd * (AudtStor.ScanSlct - 1); }

// Resets the scan records alone; ScanSlct and ScanCnt keep their values.
void AudtStorClr()
{
    for (AudtScan &s : AudtStor.Scan)
        s = AudtScan{};
}

QString AudtWclkText(const int32_t a[6])
{
    // Puts w zeros in front and keeps the last w characters: 7 at width 2 goes through 007 to 07.
    // A number with more than w digits loses its leading ones.
    const auto P = [](int32_t n, int w) { return (QString(w, QLatin1Char('0')) + QString::number(n)).right(w); };
    return P(a[0], 4) + u'/' + P(a[1], 2) + u'/' + P(a[2], 2) + u'.' + P(a[3], 2) + u':' + P(a[4], 2) + u':' + P(a[5], 2);
}

std::array<int, 24> AudtAnlzPick(int32_t nMask)
{
    std::array<int, 24> a;
    const bool bAll = FirmVrsn >= 0x205 && !(SiteImage.Opts & 0x1000);
    int p = 0;
    // p advances only for a component that was sent, so it is the position in the packed reply: a
    // mask of 5 gives 0, -1, 1 and then -1 for the rest. With bAll the mask no longer matters and
    // the positions run from 0 to 23.
    for (int j = 1; j <= 24; ++j)
        a[size_t(j - 1)] = (nMask & (1 << (j - 1))) || bAll ? p++ : -1;
    return a;
}

std::array<QString, 24> AudtAnlzDist(const QStringList &aRead, int32_t nMask)
{
    std::array<QString, 24> a;
    const auto aPick = AudtAnlzPick(nMask);
    for (size_t j = 0; j < a.size(); ++j)
        a[j] = aPick[j] >= 0 ? aRead.value(aPick[j], QStringLiteral("0")) : QStringLiteral("0");
    return a;
}

void AudtGrupDcod(AudtScan &S, AudtGrup g, RegWordsC w, bool bSplt, QList<float> &aAnlz)
{
    const auto Rule = [&](const RegFld<AudtScan> &f, AudtScan &s, RegWordsC v, int i) {
        // An accumulator goes straight into its member. A field of another rule that reaches this
        // callback is taken as analysis and only collected, because its component slot follows
        // from AudtAnlzPick later.
        if (f.eRule == RegRule::Acum) {
            RegRef(std::get<uint32_t &(*)(AudtScan &)>(f.pMmbr), s) = RegAcumGet(v, i, bSplt);
            return;
        }
        // With nIndx 1 a value is a float over two words, so nSize is halved; otherwise it is one
        // word in ten-thousandths, 9500 becoming 0.95.
        for (int k = 0; k < (f.nIndx == 1 ? f.nSize / 2 : f.nSize); ++k)
            aAnlz << (f.nIndx == 1 ? RegFlotGet(v, i + 2 * k) : float(RegWordGet(v, i + k)) / 10000.0f);
    };
    RegDcod(AudtScanFlds(), S, w, RegCtx{.nBlok = g, .nFrom = AudtGrupInfo[g].nOfst}, Rule);
    S.Read = uint16_t(S.Read | 1u << g);
}

namespace {

// Asks the module for N scans of meter m and polls until its down-counter reaches 0, showing the
// wallclock and the counters as they come.
bool AudtPoll(QWidget *frmForm, AudtHeadRec &head, AudtView &view, int16_t m, int16_t N)
{
    MbusCtrl *pOcx = ocxMbus();
    // Function 16 writes two registers, the meter and the scan count; both words must be in the
    // control before XferRun sends them.
    MbusTranSet(pOcx, 16, AudtCaptAddr, 2);
    MbusWordPut(pOcx, 0, m);
    MbusWordPut(pOcx, 1, N);
    if (XferRun(frmForm, pOcx, QStringLiteral("Setting up")) != 0)
        return false;

    // A count held wide: a capture whose down-counter keeps moving may take any number of polls.
    int64_t p = 0;
    int32_t nLast = -1;
    int nSame = 0;
    for (;;) {
        if (!Read(frmForm, view, 3, AudtPollAddr, AudtPollSize, QStringLiteral("Polling for completion (%1)").arg(p)))
            return false;
        const Words w(AudtPollSize);
        int32_t aPart[6];
        for (int k = 0; k < 6; ++k)
            aPart[k] = w.S(AudtPollWclk + k);
        head.Wclk = AudtWclkText(aPart);
        head.CtDn = QString::number(w.S(AudtPollDown));
        head.CtUp = QString::number(w.S(AudtPollUp));
        view.AudtShow();
        head.BrPs = SnglText(SiteImage.BaroPres, Appl.DcmlSymb);
        const int32_t nDown = w.S(AudtPollDown);
        if (nDown == 0)
            break;
        if (nDown != nLast) {
            nLast = nDown;
            nSame = 0;
        }
        // A counter that never settles (a stale or restarting capture) ends as a stuck one does.
        if (nSame >= AudtSameMax || p + 1 >= AudtPollMax(N)) {
            MsgBox(QStringLiteral("Audit did not complete."));
            return false;
        }
        ++nSame;
        ++p;
    }
    return true;
}

// The header groups the meter's kind has, of its active stream s.
bool AudtHedrRead(QWidget *frmForm, AudtHeadRec &head, AudtView &view, const MetrOnlnRec &o, int16_t m, int16_t s)
{
    const bool bLinr = o.Clss.Devc == 1;
    const bool bDfpr = !bLinr && !(o.Clss.ClssWord & 0x10);
    const int16_t g0 = o.Clss.PrdGrup;
    int g = 0;
    const auto HedrText = [&g] { return QStringLiteral("Reading audit header group %1").arg(g); };
    // ScanSlct still holds the scan count here, so AudtBase points at the block of the last scan
    // captured.
    if (g0 == 0 && bLinr) {
        g = 1;
        if (!Read(frmForm, view, 4, AudtBase() + AudtBaseFctrWord, 4, HedrText()))
            return false;
        const Words w(4);
        head.FacT = w.Flot(0);
        head.FacP = w.Flot(2);
    }
    if (bDfpr) {
        ++g;
        if (!Read(frmForm, view, 3, MetrAddr(m) + 160, 12, HedrText()))
            return false;
        const Words w(12);
        head.OrfT = w.Flot(0);
        head.OrfD = w.Flot(2);
        // Shown in millionths: a coefficient of 0.0000167 reads 16.7.
        head.OrfA = w.Flot(4, 1000000.0f);
        head.TubT = w.Flot(6);
        head.TubD = w.Flot(8);
        head.TubA = w.Flot(10, 1000000.0f);
        ++g;
        if (!Read(frmForm, view, 3, StrmAddr(m, s) + 6, 2, HedrText()))
            return false;
        head.Visc = Words(2).Flot(0);
    }
    if (g0 == 4 || g0 == 6) {
        ++g;
        if (!Read(frmForm, view, 3, StrmAddr(m, s) + 20, 8, HedrText()))
            return false;
        const Words w(8);
        head.BnDn = w.Flot(0);
        head.Shrk = w.Flot(6);
    }
    if (bLinr) {
        ++g;
        if (!Read(frmForm, view, 3, StrmAddr(m, s) + 30, 20, HedrText()))
            return false;
        const Words w(20);
        // Five points of four words: the factor at 4k and the rate two words on, so the last point
        // uses words 16 to 19.
        for (int k = 0; k < 5; ++k) {
            head.Fctr[size_t(k)] = w.Flot(4 * k);
            head.Rate[size_t(k)] = w.Flot(4 * k + 2);
        }
    }
    return true;
}

// Group g of the scan's block, read, into the record.
bool AudtGrupRead(QWidget *frmForm, const AudtView &view, AudtScan &S, AudtGrup g, bool bSplt, QList<float> &aAnlz)
{
    const AudtGrupRec &r = AudtGrupInfo[g];
    if (!Read(frmForm, view, 4, AudtBase() + r.nOfst, r.nSize, Grup(AudtStor.ScanSlct, r.pName)))
        return false;
    AudtGrupDcod(S, g, MbusImag(ocxMbus()), bSplt, aAnlz);
    return true;
}

// Scan n (the selected one): its analysis, accumulators, inputs and results.
bool AudtScanRead(QWidget *frmForm, AudtView &view, const MetrOnlnRec &o, AudtScan &S, bool bHigh, bool bSplt)
{
    QList<float> aAnlz;
    const auto Take = [&](AudtGrup g) { return AudtGrupRead(frmForm, view, S, g, bSplt, aAnlz); };
    // The two high-range groups must be read in this order, as their values are appended to one
    // list that AudtAnlzPick indexes by position.
    if (bHigh ? !Take(AudtGrupAnlzHigh) || !Take(AudtGrupAnlzExtn) : !Take(AudtGrupAnlz))
        return false;
    const auto aPick = AudtAnlzPick(o.CmptSlct);
    for (size_t j = 0; j < aPick.size(); ++j)
        S.Cmpt[j] = aPick[j] >= 0 ? aAnlz.value(aPick[j]) : 0.0f;
    S.Read = uint16_t(S.Read | 1u << AudtGrupCmpt);
    for (AudtGrup g : {AudtGrupAcum, AudtGrupInpt, AudtGrupCalc, AudtGrupLiqd, AudtGrupPuls})
        if (!Take(g))
            return false;
    return true;
}

} // namespace

bool AudtRead(QWidget *frmForm, AudtHeadRec &head, AudtView &view)
{
    if (MbusBusy(frmForm))
        return false;
    if (AudtStor.ScanSlct <= 0) {
        MsgBox(QStringLiteral("No audit scans selected."));
        return false;
    }
    const int16_t N = AudtStor.ScanSlct;
    const int16_t m = CurrMetr;
    if (!CommCnctNeed(frmForm, CnctLvlPoll, MdlTCurr.MdlTIndx) || !MetrSync(m, frmForm, ocxMbus()))
        return false;
    qCInfo(lcHistory) << "reading" << N << "audit scans of meter" << m;
    const MetrOnlnRec &o = Onln();
    const int16_t s = std::clamp<int16_t>(o.ActvStrm, 1, 4);
    head.StmA = QString::number(s);
    view.AudtReadFlag();
    if (!(o.CtrlOpts & 0x8000)) {
        MsgBox(QStringLiteral("Cannot audit a disabled meter."));
        return false;
    }

    // AudtPoll sends its capture request without testing for a stop, so the test is made here.
    if (view.AudtStop())
        return false;
    if (!AudtPoll(frmForm, head, view, m, N) || !AudtHedrRead(frmForm, head, view, o, m, s))
        return false;
    view.AudtShow();

    // The range test comes before the index, so a slot outside 1 to 4 means the normal analysis
    // group.
    const int16_t nSlot = o.StrmSlot[size_t(s - 1)];
    const bool bHigh = FirmVrsn >= 0x206 && nSlot >= 1 && nSlot <= 4 && (o.SlotPrcs[size_t(nSlot - 1)] & 2);
    const bool bSplt = (o.CtrlOpts & 0x100) != 0;
    for (int16_t n = 1; n <= N; ++n) {
        // Set before the read because AudtBase depends on it; ScanCnt follows only once the scan
        // is complete.
        AudtStor.ScanSlct = n;
        if (!AudtScanRead(frmForm, view, o, AudtStor.Scan[size_t(n)], bHigh, bSplt))
            return false;
        AudtStor.ScanCnt = n;
        view.AudtScanDone(n);
    }
    AudtStor.ScanSlct = AudtStor.ScanCnt;
    return true;
}
