#include "dict/DictMetr.h"

#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/LogCat.h"
#include "model/MdlType.h"
#include "model/MetrClss.h"
#include "project/StrmData.h"
#include "regmap/RegBlk.h"

#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <limits>

namespace {

bool IsSep(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t');
}

// A number of the given width, as the data file writes it: decimal with an optional sign, or
// hexadecimal after "&H" taken as the two's complement of that width. Overflow fails.
template <typename T>
bool DictNmbr(QStringView sTokn, T &nOut)
{
    const QStringView s = sTokn.trimmed();
    if (s.isEmpty())
        return false;
    constexpr int nBits = sizeof(T) * 8;
    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        const QStringView sHex = s.sliced(2);
        if (sHex.isEmpty() || sHex.size() > nBits / 4)
            return false;
        bool bOk = false;
        const qulonglong v = sHex.toULongLong(&bOk, 16);
        if (!bOk)
            return false;
        nOut = T(static_cast<std::make_unsigned_t<T>>(v));
        return true;
    }
    // Decimal, taken digit by digit: the file holds some thirty thousand numbers, read at every
    // start, and a general conversion costs more than the rest of the reading.
    const bool bNeg = s.front() == QLatin1Char('-');
    qsizetype i = bNeg || s.front() == QLatin1Char('+') ? 1 : 0;
    if (i == s.size())
        return false;
    constexpr qint64 nMax = qint64(std::numeric_limits<T>::max()) + 1;
    qint64 v = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
        if (v > nMax)
            return false;
    }
    if (bNeg)
        v = -v;
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
        return false;
    nOut = T(v);
    return true;
}

// The next token as DictTokn reads it. The file's tokens are nearly all plain, and those are
// handed out as a piece of the line without a copy; a token with quotes is built in sBuf.
QStringView DictToknView(QStringView sLine, qsizetype &n, QString &sBuf)
{
    const qsizetype nLen = sLine.size();
    while (n < nLen && IsSep(sLine.at(n)))
        ++n;
    const qsizetype nBgn = n;
    while (n < nLen && !IsSep(sLine.at(n)) && sLine.at(n) != QLatin1Char('"'))
        ++n;
    if (n >= nLen || IsSep(sLine.at(n))) {
        const QStringView sTokn = sLine.sliced(nBgn, n - nBgn);
        if (n < nLen)
            ++n; // the separator that ends the token is consumed
        return sTokn;
    }
    sBuf = sLine.sliced(nBgn, n - nBgn).toString();
    bool bQuot = false;
    while (n < nLen) {
        const QChar c = sLine.at(n);
        if (bQuot && c != QLatin1Char('"') && !IsSep(c)) {
            // A run of plain characters in quotes, the bulk of a description, goes in at once.
            const qsizetype nRun = n;
            while (n < nLen && sLine.at(n) != QLatin1Char('"') && !IsSep(sLine.at(n)))
                ++n;
            sBuf += sLine.sliced(nRun, n - nRun);
            continue;
        }
        if (bQuot) {
            if (c == QLatin1Char('"')) {
                if (n + 1 < nLen && sLine.at(n + 1) == QLatin1Char('"')) {
                    sBuf += c;
                    n += 2;
                    continue;
                }
                bQuot = false;
                ++n;
                continue;
            }
            sBuf += IsSep(c) ? QChar(QLatin1Char(' ')) : c;
            ++n;
            continue;
        }
        if (IsSep(c)) {
            ++n;
            break;
        }
        if (c == QLatin1Char('"'))
            bQuot = true;
        else
            sBuf += c;
        ++n;
    }
    return sBuf;
}

// What one reading of the file yields, apart from the program's tables until the load takes it.
struct DictFile {
    std::vector<DictItem> aList = std::vector<DictItem>(1);
    int16_t nCnt = 0;
    int16_t nVrsnCode = 0;
    int16_t nVrsnOthr = 0;
    bool bVrsn = false; // the version line has been accepted
    bool bOpen = false; // the file could be opened
    bool bRead = false; // and was read to its end without an error
};

// Reading state of one load.
struct DictRead {
    DictFile &f;
    bool bOpen = false;  // the last line was an accepted entry line or its continuation
    QString sBuf;        // a quoted token being built
};

// Entry numbers are 16-bit: a longer file keeps its first entries.
constexpr int DictCntMax = std::numeric_limits<int16_t>::max();

bool DictEntr(QStringView sLine, DictItem &e, QString &sBuf)
{
    qsizetype n = 1; // after the "*"
    auto num16 = [&](int16_t &v) { return DictNmbr(DictToknView(sLine, n, sBuf), v); };
    auto num32 = [&](int32_t &v) { return DictNmbr(DictToknView(sLine, n, sBuf), v); };
    if (!(num16(e.Blok) && num16(e.Metr) && num16(e.Strm) && num32(e.Reg) && num16(e.Wdth) &&
          num16(e.BitNmbr) && num32(e.FlagA) && num32(e.FlagB) && num32(e.FlagC) && num16(e.UnitKind) &&
          num16(e.VrsnFrst) && num16(e.VrsnEnd) && num16(e.PtfmMask) && num32(e.OptnMask) &&
          num16(e.UnitSlct) && num16(e.Mode)))
        return false;
    const QStringView sDesc = DictToknView(sLine, n, sBuf);
    e.Desc = sDesc.isEmpty() ? QString() : sDesc.toString();
    return true;
}

void DictLine(QStringView sLine, DictRead &rd)
{
    if (sLine.startsWith(QLatin1Char(';')))
        return;
    DictFile &f = rd.f;
    if (!f.bVrsn) {
        qsizetype n = 0;
        int16_t nCode = 0, nOthr = 0;
        if (DictToknView(sLine, n, rd.sBuf) == QLatin1String("Version") &&
            DictNmbr(DictToknView(sLine, n, rd.sBuf), nCode) && DictNmbr(DictToknView(sLine, n, rd.sBuf), nOthr)) {
            f.nVrsnCode = nCode;
            f.nVrsnOthr = nOthr;
            f.bVrsn = true;
        }
        return;
    }
    if (sLine.startsWith(QLatin1Char('*'))) {
        DictItem e;
        rd.bOpen = f.nCnt < DictCntMax && DictEntr(sLine, e, rd.sBuf);
        if (rd.bOpen) {
            f.aList.push_back(std::move(e));
            ++f.nCnt;
        }
        return;
    }
    if (sLine.startsWith(QLatin1Char(' '))) {
        if (!rd.bOpen)
            return;
        const QStringView sPiece = sLine.sliced(1).trimmed();
        if (sPiece.isEmpty())
            return;
        QString &sDetl = f.aList.back().Detl;
        if (!sDetl.isEmpty())
            sDetl += QLatin1Char(' ');
        sDetl += sPiece;
        return;
    }
    rd.bOpen = false;
}

const DictItem *DictAt(int n)
{
    return n >= 1 && n <= DictCnt ? &DictList[size_t(n)] : nullptr;
}

// The loaded entries by register, (register, entry number) in ascending order, so that DictFind
// looks at the few entries of its register instead of the whole dictionary. It holds for the
// list the file loaded; a list put together otherwise (tests build their own) is searched whole.
struct DictRegIndx {
    std::vector<std::pair<int32_t, int16_t>> aEntr;
    const DictItem *pList = nullptr;
    int nCnt = -1;
};
DictRegIndx RegIndx;

void RegIndxBld()
{
    RegIndx.aEntr.clear();
    RegIndx.aEntr.reserve(size_t(DictCnt));
    for (int n = 1; n <= DictCnt; ++n)
        RegIndx.aEntr.emplace_back(DictList[size_t(n)].Reg, int16_t(n));
    std::sort(RegIndx.aEntr.begin(), RegIndx.aEntr.end());
    RegIndx.pList = DictList.data();
    RegIndx.nCnt = DictCnt;
}

bool RegIndxHolds() { return RegIndx.pList == DictList.data() && RegIndx.nCnt == DictCnt; }

int16_t PtfmBitCurr()
{
    const int i = MdlTCurr.PtfmIndx;
    return i >= 0 && i < PtfmCnt ? PtfmInfo[size_t(i)].PtfmBit : 0;
}

} // namespace

QString DictTokn(const QString &sLine, qsizetype &n)
{
    QString sBuf;
    const QStringView sTokn = DictToknView(sLine, n, sBuf);
    return sTokn.isEmpty() ? QString() : sTokn.toString();
}

namespace {

DictFile DictFileRead(const QString &sPath)
{
    DictFile d;
    QFile f(sPath);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return d;
    d.bOpen = true;
    // An entry line holds at least sixteen numbers after its "*", each followed by a separator:
    // room for as many entries as the file can hold, so that the list is never moved while it
    // fills (space reserved beyond the last entry is never touched).
    d.aList.reserve(size_t(std::min<qint64>(f.size() / 33 + 2, DictCntMax + 1)));
    QTextStream ts(&f);
    DictRead rd{d, false, QString()};
    QString sLine;
    while (ts.readLineInto(&sLine))
        DictLine(sLine, rd);
    d.bRead = ts.status() == QTextStream::Ok && f.error() == QFileDevice::NoError;
    return d;
}

} // namespace

bool DictLoadFile(const QString &sPath)
{
    DictFile d = DictFileRead(sPath);
    DictList = std::move(d.aList);
    DictCnt = d.nCnt;
    DictVrsnCode = d.nVrsnCode;
    DictVrsnOthr = d.nVrsnOthr;
    if (!d.bOpen) {
        qCInfo(lcCore).noquote() << "cannot read the dictionary from" << sPath;
        return false;
    }
    RegIndxBld();
    if (!d.bRead)
        return false;
    qCInfo(lcCore).noquote() << "dictionary loaded from" << sPath << ":" << DictCnt << "entries, version"
                             << Qt::hex << DictVrsnCode;
    return d.bVrsn && DictCnt >= 2 && DictVrsnCode == Appl.AppVrsn;
}

bool DictLoad()
{
    return DictLoadFile(Appl.AppFldr + QStringLiteral("DictMetr.dat"));
}

bool DictApplies(int n, bool bGrand, bool bWhole, int32_t nMask, const DictPrcs &prec)
{
    const DictItem *e = DictAt(n);
    if (!e)
        return false;
    // A block that is not a row of the table cannot be placed: such an entry applies nowhere.
    if (e->Blok < 1 || e->Blok > RegBlkCount)
        return false;
    const RegBlkRec &blk = RegBlkAt(e->Blok);
    if (e->VrsnFrst != 0 && FirmVrsn < e->VrsnFrst)
        return false;
    if (e->VrsnEnd != 0 && FirmVrsn >= e->VrsnEnd)
        return false;
    if (e->PtfmMask != 0 && (e->PtfmMask & PtfmBitCurr()) == 0)
        return false;
    if (((blk.Flags & RegBlkFlagMult) || (e->FlagC & DictFlagCMult)) && MdlTCurr.Strs <= 1)
        return false;
    if ((e->FlagC & DictFlagCSngl) && MdlTCurr.Strs > 1)
        return false;
    if (!bGrand && (e->FlagC & DictFlagCGrnd))
        return false;
    if (nMask != 0) {
        if (bWhole && (e->Wdth > 0 || (e->FlagC & DictFlagCPart)))
            return false;
        if (e->OptnMask != 0 && (e->OptnMask & nMask) != nMask)
            return false;
    }
    if (e->Mode == DictModeSlot) {
        // An analysis-slot entry names slot 1..4; any other number fits no slot.
        if (e->Strm < 1 || e->Strm > 4)
            return false;
        if (prec[0] != 0) {
            const int16_t p = prec[size_t(e->Strm - 1)];
            const int32_t nKind = e->FlagB & DictFlagBKind;
            if (p != 1 && p != 2)
                return false;
            if (p == 1 && nKind == DictKindFlot)
                return false;
            if (p == 2 && nKind == DictKindIntg)
                return false;
        }
    }
    return true;
}

int16_t DictFind(int32_t nAddr, bool bGrand, int32_t nMask, const DictPrcs &prec)
{
    const auto Fits = [&](int n) {
        const DictItem &e = DictList[size_t(n)];
        return e.Reg == nAddr && (RegBlkAt(e.Blok).Flags & RegBlkFlagMetr) && e.Metr <= MdlTCurr.Mtrs &&
               e.Strm <= MdlTCurr.Strs && DictApplies(n, bGrand, true, nMask, prec);
    };
    if (RegIndxHolds()) {
        const auto &a = RegIndx.aEntr;
        for (auto it = std::lower_bound(a.begin(), a.end(), std::pair<int32_t, int16_t>(nAddr, 0));
             it != a.end() && it->first == nAddr; ++it)
            if (Fits(it->second))
                return it->second;
        return 0;
    }
    for (int n = 1; n <= DictCnt; ++n)
        if (Fits(n))
            return int16_t(n);
    return 0;
}

bool DictAddrFlip(int32_t nAddr, const DictPrcs &prec)
{
    const int16_t n = DictFind(nAddr, true, 0, prec);
    return n != 0 && (DictList[size_t(n)].FlagA & DictFlagASwap) != 0;
}

namespace {

template <typename Rec>
void DictMetrCopy(MetrCntx &ctx, const Rec &r)
{
    ctx.Clss = r.Clss;
    ctx.CalcOpts = r.CalcOpts;
    ctx.CtrlOpts = r.CtrlOpts;
    ctx.SlotPrcs = r.SlotPrcs;
    ctx.StrmSlot = r.StrmSlot;
    ctx.Unit = r.Unit;
    ctx.RaslSlct = r.RaslSlct;
    ctx.Rkiv = r.Rkiv;
}

} // namespace

void DictMetrCntx(MetrCntx &ctx, bool bOnline, int nMetr)
{
    // Whatever meter number is passed, a meter context describes the current meter.
    const int m = CurrMetr;
    if (nMetr != 0 && m >= 1 && m <= MetrMax) {
        if (bOnline)
            DictMetrCopy(ctx, MetrOnln[m - 1]);
        else
            DictMetrCopy(ctx, MetrCnfg[m - 1]);
        return;
    }
    ctx = MetrCntx();
    ClassRset(ctx.Clss);
    ctx.CalcOpts = (ctx.Clss.PrdGrup != 0 ? 0xD00 : 0) | (ctx.Clss.Devc == 0 ? 1 : 0);
    ctx.CtrlOpts = 0;
    UnitDflt(ctx.Unit, bOnline ? SiteImage.MdlTIndx : SiteCnfg.MdlTIndx, ctx.Clss);
    ctx.RaslSlct = {3, 4, 5, 1};
    RkivDflt(0, ctx.Rkiv[0], ctx.Clss);
    RkivDflt(1, ctx.Rkiv[1], ctx.Clss);
}

void DictStrmCntx(StrmCntx &sctx, bool bOnline, int m, int s)
{
    sctx = StrmCntx();
    if (m < 1 || m > MetrMax || s < 1 || s > StrmMax)
        return;
    if (bOnline) {
        sctx.Opts = MetrOnln[m - 1].Strm[size_t(s - 1)].Opts;
        sctx.CvalWord = MetrOnln[m - 1].Strm[size_t(s - 1)].CvalWord;
    } else {
        sctx.Opts = MetrCnfg[m - 1].Strm[size_t(s - 1)].Opts;
        sctx.CvalWord = MetrCnfg[m - 1].Strm[size_t(s - 1)].CvalWord;
    }
}
