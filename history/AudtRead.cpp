#include "AudtRead.h"

#include "ApplGlob.h"
#include "CommCnct.h"
#include "EntryUtil.h"
#include "LinkState.h"
#include "LogCat.h"
#include "MbusCtrl.h"
#include "MbusUtil.h"
#include "MdlType.h"
#include "MetrSync.h"
#include "MsgBox.h"
#include "NumText.h"
#include "RegBlk.h"
#include "XferTran.h"

#include <QWidget>
#include <algorithm>

namespace {

constexpr int32_t AudtBlok0 = 56000;
constexpr int AudtBlokSize = 500;

const MetrOnlnRec &Onln() { return MetrOnln[size_t(std::clamp<int>(CurrMetr, 1, 16) - 1)]; }

// The words of the last read, copied out of the control, through the register-image codecs.
class Words {
public:
    explicit Words(int n)
    {
        MbusCtrl *p = ocxMbus();
        for (int i = 0; i < n && i < int(m_a.size()); ++i)
            m_a[size_t(i)] = uint16_t(MbusWordGetU(p, int16_t(i)));
    }
    int32_t S(int k) const { return RegWordGet(m_a, k); }
    uint32_t LongU(int k) const { return uint32_t(RegLongGet(m_a, k)); }
    QString Flot(int k, float fMult = 1.0f) const { return SnglText(RegFlotGet(m_a, k) * fMult, Appl.DcmlSymb); }
    QString Acum(int k, bool bSplt) const { return QString::number(RegAcumGet(m_a, k, bSplt)); }
    QString Raw(int k, const IsclRec &r, bool bSgnX, bool bFlot) const
    {
        return PinpRawText(int32_t(LongU(k)), r.RawFmat, bSgnX, bFlot, MdlTCurr.Sg16);
    }

private:
    std::array<uint16_t, 125> m_a{};
};

bool Read(QWidget *frmForm, const AudtView &view, int16_t nFctn, int32_t nStrt, int16_t nQnty, const QString &sStat)
{
    if (view.AudtStop())
        return false;
    MbusTranSet(ocxMbus(), nFctn, nStrt, nQnty);
    return XferRun(frmForm, ocxMbus(), sStat) == 0;
}

QString Grup(int n, const char *sGrup) { return QStringLiteral("Reading audit %1 group ").arg(n) + QLatin1String(sGrup); }


} // namespace

int32_t AudtBase() { return AudtBlok0 + AudtBlokSize * (AudtStor.ScanSlct - 1); }

void AudtStorClr()
{
    for (AudtScan &s : AudtStor.Scan)
        s.fill(QString());
}

QString AudtWclkText(const int32_t a[6])
{
    const auto P = [](int32_t n, int w) { return (QString(w, QLatin1Char('0')) + QString::number(n)).right(w); };
    return P(a[0], 4) + u'/' + P(a[1], 2) + u'/' + P(a[2], 2) + u'.' + P(a[3], 2) + u':' + P(a[4], 2) + u':' + P(a[5], 2);
}

std::array<QString, 24> AudtAnlzDist(const QStringList &aRead, int32_t nMask)
{
    std::array<QString, 24> a;
    const bool bAll = FirmVrsn >= 0x205 && !(SiteImage.Opts & 0x1000);
    int p = 0;
    for (int j = 1; j <= 24; ++j) {
        if ((nMask & (1 << (j - 1))) || bAll)
            a[size_t(j - 1)] = aRead.value(p++, QStringLiteral("0"));
        else
            a[size_t(j - 1)] = QStringLiteral("0");
    }
    return a;
}

namespace {

// Asks the module for N scans of meter m and polls until its down-counter reaches 0, showing the
// wallclock and the counters as they come.
bool AudtPoll(QWidget *frmForm, AudtHeadRec &head, AudtView &view, int16_t m, int16_t N)
{
    MbusCtrl *pOcx = ocxMbus();
    MbusTranSet(pOcx, 16, 382, 2);
    MbusWordPut(pOcx, 0, m);
    MbusWordPut(pOcx, 1, N);
    if (XferRun(frmForm, pOcx, QStringLiteral("Setting up")) != 0)
        return false;

    // A count held wide: a capture whose down-counter keeps moving may take any number of polls.
    int64_t p = 0;
    int32_t nLast = -1;
    int nSame = 0;
    for (;;) {
        if (!Read(frmForm, view, 3, 383, 9, QStringLiteral("Polling for completion (%1)").arg(p)))
            return false;
        const Words w(9);
        const int32_t aPart[6] = {w.S(1), w.S(2), w.S(3), w.S(4), w.S(5), w.S(6)};
        head.Wclk = AudtWclkText(aPart);
        head.CtDn = QString::number(w.S(0));
        head.CtUp = QString::number(w.S(8));
        view.AudtShow();
        head.BrPs = SnglText(SiteImage.BaroPres, Appl.DcmlSymb);
        const int32_t nDown = w.S(0);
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
    if (g0 == 0 && bLinr) {
        g = 1;
        if (!Read(frmForm, view, 4, AudtBase() + 94, 4, HedrText()))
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
        for (int k = 0; k < 5; ++k) {
            head.Fctr[size_t(k)] = w.Flot(4 * k);
            head.Rate[size_t(k)] = w.Flot(4 * k + 2);
        }
    }
    return true;
}

// Scan n (the selected one): its analysis, accumulators, inputs and results.
bool AudtScanRead(QWidget *frmForm, AudtView &view, const MetrOnlnRec &o, AudtScan &S, bool bHigh, bool bSplt, bool bDens)
{
    const int16_t n = AudtStor.ScanSlct;
    const int32_t b = AudtBase();
    QStringList aAnlz;
    if (bHigh) {
        if (!Read(frmForm, view, 4, b + 400, 30, Grup(n, "1")))
            return false;
        const Words w1(30);
        for (int k = 0; k < 15; ++k)
            aAnlz << w1.Flot(2 * k);
        if (!Read(frmForm, view, 4, b + 50, 18, Grup(n, "1a")))
            return false;
        const Words w2(18);
        for (int k = 0; k < 9; ++k)
            aAnlz << w2.Flot(2 * k);
    } else {
        if (!Read(frmForm, view, 4, b + 400, 24, Grup(n, "1")))
            return false;
        const Words w(24);
        for (int k = 0; k < 24; ++k)
            aAnlz << SnglText(float(w.S(k)) / 10000.0f, Appl.DcmlSymb);
    }
    const auto aDist = AudtAnlzDist(aAnlz, o.CmptSlct);
    for (int j = 0; j < 24; ++j)
        S[size_t(10 + j)] = aDist[size_t(j)];

    if (!Read(frmForm, view, 4, b + 440, 24, Grup(n, "2")))
        return false;
    {
        const Words w(24);
        for (int k = 0; k < 6; ++k) {
            S[size_t(78 + k)] = w.Acum(4 * k, bSplt);
            S[size_t(84 + k)] = w.Flot(4 * k + 2);
        }
    }
    if (!Read(frmForm, view, 4, b, 100, Grup(n, "3")))
        return false;
    {
        const Words w(100);
        S[0] = w.Raw(0, o.Iscl[0], true, false);
        S[1] = w.Raw(2, o.Iscl[1], false, false);
        S[2] = w.Raw(4, o.Iscl[2], false, false);
        S[3] = w.Raw(6, o.Iscl[3], false, bDens);
        S[4] = w.Raw(8, o.Iscl[4], false, false);
        for (int k = 0; k < 5; ++k)
            S[size_t(5 + k)] = w.Flot(20 + 2 * k);
    }
    if (!Read(frmForm, view, 4, b + 100, 100, Grup(n, "4")))
        return false;
    {
        const Words w(100);
        for (int k = 0; k < 8; ++k)
            S[size_t(68 + k)] = QString::number(w.S(2 + k));
        const std::pair<int, int> aFlot[] = {{53, 130}, {54, 140}, {55, 132}, {56, 124}, {57, 194}, {58, 196},
                                             {59, 168}, {60, 170}, {61, 180}, {62, 164}, {63, 184}, {64, 182},
                                             {65, 186}, {66, 198}, {67, 178}, {35, 162}};
        for (const auto &[nSlt, nOfst] : aFlot)
            S[size_t(nSlt)] = w.Flot(nOfst - 100);
    }
    if (!Read(frmForm, view, 4, b + 222, 38, Grup(n, "5")))
        return false;
    {
        const Words w(38);
        const int aOfst[14] = {222, 224, 226, 228, 230, 232, 234, 238, 240, 248, 250, 252, 254, 256};
        for (int k = 0; k < 14; ++k)
            S[size_t(39 + k)] = w.Flot(aOfst[k] - 222);
    }
    if (!Read(frmForm, view, 4, b + 340, 60, Grup(n, "6")))
        return false;
    {
        const Words w(60);
        // Counts are unsigned: a count above 2^31 is not negative.
        S[36] = QString::number(w.LongU(2));
        S[37] = QString::number(w.LongU(4));
        S[38] = w.Flot(6);
        S[76] = w.Flot(8);
        S[77] = w.Flot(10);
        for (int k = 0; k < 6; ++k) {
            S[size_t(90 + k)] = w.Flot(36 + 2 * k);
            S[size_t(96 + k)] = w.Flot(48 + 2 * k);
        }
    }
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

    if (view.AudtStop())
        return false;
    if (!AudtPoll(frmForm, head, view, m, N) || !AudtHedrRead(frmForm, head, view, o, m, s))
        return false;
    view.AudtShow();

    const int16_t nSlot = o.StrmSlot[size_t(s - 1)];
    const bool bHigh = FirmVrsn >= 0x206 && nSlot >= 1 && nSlot <= 4 && (o.SlotPrcs[size_t(nSlot - 1)] & 2);
    const bool bSplt = (o.CtrlOpts & 0x100) != 0;
    const bool bDens = o.DmtrType != 0 && o.Clss.PrdGrup != 0;
    for (int16_t n = 1; n <= N; ++n) {
        AudtStor.ScanSlct = n;
        if (!AudtScanRead(frmForm, view, o, AudtStor.Scan[size_t(n)], bHigh, bSplt, bDens))
            return false;
        AudtStor.ScanCnt = n;
        view.AudtScanDone(n);
    }
    AudtStor.ScanSlct = AudtStor.ScanCnt;
    return true;
}
