// Reader mechanics: the file as lines, the section and key finders, tokens, the typed readers
// and the load error log.
#include "projfile/CnfgRead.h"
#include "projfile/CnfgText.h"

#include "model/ApplGlob.h"
#include "platform/FileSave.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <vector>

namespace {
constexpr qint64 CnfgFileSizeMax = 16 * 1024 * 1024;

struct SectHit {
    int nIndx; // line index of the header, -1 when the search found none
    int nStop; // lines read by the search
    QString sUppr; // the header line in upper case
};

// The file is indexed once when it is opened, so that a lookup costs a hash probe instead of a
// walk over the lines: every finder below answers exactly as the line-by-line walk would, with
// the same current line left behind for the error log.
struct RdrIndx {
    std::vector<int> aBrkt;                  // for each line, the index of the next '[' line at or after it
    QHash<QStringView, std::vector<int>> hKey; // "KEY=" (up to the first '=') -> its lines, ascending
    QHash<QString, int> hHead;               // "[NAME]" upper case (up to the first ']') -> first such line
    int nRmap = -1;                          // first line that opens the remap section
};

} // namespace

struct CnfgRdrState {
    // The file's text, decoded, and its lines trimmed, as views of it.
    QString sText;
    std::vector<QStringView> aLine;
    RdrIndx Indx;
    QHash<QString, SectHit> hSect;
    int nPosn = 0;         // index of the next line to read
    int nLine = 0;         // 1-based number of the current line
    QStringView vLine;     // the current line, trimmed
    QString sSect;         // header of the section last found, upper case
    QString sTokn;         // last token in the case it has in the file
    bool bToknShow = false;
    int16_t nRslt = 0;
    bool bShow = false;
    QString sLogPath;
    bool bLogEnbl = true;
    // The error log is gathered here and written whole when the load ends.
    bool bLogOpen = false;
    QByteArray bLog;
    QString sLogErr;
    // "[NAME]" of the section name last asked for: the keys of one section are read one after another.
    QString sHeadName, sHead;
    // A keyword of the program's tables widened for the finders; its storage serves every key.
    QString sKey;
};

namespace {

// s without the blanks at either end.
QStringView TrimView(QStringView s)
{
    qsizetype i = 0, j = s.size();
    while (i < j && s[i] == QLatin1Char(' '))
        ++i;
    while (j > i && s[j - 1] == QLatin1Char(' '))
        --j;
    return s.sliced(i, j - i);
}

// A line that opens the remap section, in any case.
bool RmapHead(QStringView sLine)
{
    return sLine.left(6).toString().toUpper() == QLatin1String("[RMAP]");
}

void LinesSet(CnfgRdrState &d, const QByteArray &bText)
{
    // The index and the lines view the text they were made from: both go before it does.
    d.Indx = RdrIndx();
    d.aLine.clear();
    d.vLine = QStringView();
    d.hSect.clear();
    // The code page maps each byte to one character: the text is decoded once and the lines are
    // cut from it where the bytes end them.
    d.sText = CnfgDecode(bText);
    const QStringView sText(d.sText);
    const char *p = bText.constData();
    const qsizetype n = bText.size();
    d.aLine.reserve(size_t(std::count(p, p + n, '\n')) + 1);
    qsizetype i = 0;
    while (i < n) {
        const char *e = std::find_if(p + i, p + n, [](char c) { return c == '\r' || c == '\n'; });
        qsizetype j = e - p;
        d.aLine.push_back(TrimView(sText.sliced(i, j - i)));
        if (j < n && p[j] == '\r' && j + 1 < n && p[j + 1] == '\n')
            ++j;
        i = j + 1;
    }
    RdrIndx &x = d.Indx;
    const int nLine = int(d.aLine.size());
    x.aBrkt.assign(size_t(nLine) + 1, nLine);
    for (int k = nLine - 1; k >= 0; --k)
        x.aBrkt[size_t(k)] = d.aLine[size_t(k)].startsWith(QLatin1Char('[')) ? k : x.aBrkt[size_t(k) + 1];
    for (int k = 0; k < nLine; ++k) {
        const QStringView sLine = d.aLine[size_t(k)];
        if (sLine.startsWith(QLatin1Char('['))) {
            const qsizetype e = sLine.indexOf(QLatin1Char(']'));
            // A prefix whose upper case changes length can match no header name.
            const QString sHead = e >= 0 ? sLine.first(e + 1).toString().toUpper() : QString();
            if (e >= 0 && sHead.size() == e + 1 && !x.hHead.contains(sHead))
                x.hHead.insert(sHead, k);
            if (x.nRmap < 0 && RmapHead(sLine))
                x.nRmap = k;
            continue;
        }
        const qsizetype e = sLine.indexOf(QLatin1Char('='));
        if (e >= 0)
            x.hKey[sLine.first(e + 1)].push_back(k);
    }
}

// Leaves the reader where the line-by-line walk from nPosn would have stopped, having read
// through line nStop (exclusive of nothing: nStop itself is the last line read), or the end.
void WalkTo(CnfgRdrState &d, int nStop)
{
    const int nLine = int(d.aLine.size());
    if (nStop >= nLine) {
        if (d.nPosn < nLine)
            d.vLine = d.aLine[size_t(nLine - 1)];
        d.nPosn = d.nLine = nLine;
        return;
    }
    d.vLine = d.aLine[size_t(nStop)];
    d.nPosn = d.nLine = nStop + 1;
}

void StateRset(CnfgRdrState &d)
{
    d.nPosn = 0;
    d.nLine = 0;
    d.vLine = QStringView();
    d.sSect.clear();
    d.sTokn.clear();
    d.bToknShow = false;
    d.nRslt = 0;
    d.bLogEnbl = true;
    d.bLogOpen = false;
    d.bLog.clear();
    d.sLogErr.clear();
}


// The first remap header at or after line p (the index only knows the first in the file).
int RmapFrom(const CnfgRdrState &d, int p)
{
    const int nLine = int(d.aLine.size());
    for (int k = d.Indx.aBrkt[size_t(p)]; k < nLine; k = d.Indx.aBrkt[size_t(k) + 1])
        if (RmapHead(d.aLine[size_t(k)]))
            return k;
    return -1;
}

QString ValuOf(QStringView sLine)
{
    const qsizetype i = sLine.indexOf(QLatin1Char('='));
    return i < 0 ? QString() : TrimView(sLine.sliced(i + 1)).toString();
}
} // namespace

CnfgRdr::CnfgRdr() : m(std::make_unique<CnfgRdrState>()) {}
CnfgRdr::~CnfgRdr() = default;

void CnfgRdr::LoadLogPathSet(const QString &sPath) { m->sLogPath = sPath; }
QString CnfgRdr::LoadLogPath() const { return m->sLogPath; }
QString CnfgRdr::LoadLogErr() const { return m->sLogErr; }

bool CnfgRdr::LoadOpen(const QString &sPath, QString *pErr)
{
    StateRset(*m);
    m->bShow = true;
    // A whole project with a full remap table is a few megabytes; anything far larger, or anything
    // that is not a plain file, is not a project file and is not read.
    QByteArray b;
    if (!FileLoad(sPath, CnfgFileSizeMax, b, pErr)) {
        LinesSet(*m, QByteArray());
        return false;
    }
    LinesSet(*m, b);
    return true;
}

void CnfgRdr::LoadOpenText(const QByteArray &bText)
{
    StateRset(*m);
    m->bShow = false;
    LinesSet(*m, bText);
}

void CnfgRdr::LoadClos()
{
    if (m->bLogOpen) {
        m->bLogOpen = false;
        // A log that cannot be written must not stop the load; the message names it with the reason.
        if (!FileSaveOwn(m->sLogPath, m->bLog, &m->sLogErr))
            m->bLogEnbl = false;
        m->bLog.clear();
    }
}

bool CnfgRdr::LoadShow() const { return m->bShow; }

namespace {
// The line the line-by-line walk from the current line would stop at for sTrgt (a section
// header, "KEY=", or the start of any line), or an empty view when it ends first.
QStringView Find(CnfgRdrState &d, const QString &sTrgt)
{
    const RdrIndx &x = d.Indx;
    const int nLine = int(d.aLine.size());
    const int p = qBound(0, d.nPosn, nLine);
    if (sTrgt.startsWith(QLatin1Char('['))) {
        // The first header from here whose start matches, unless the remap section opens first:
        // nothing but the remap lines follows the remap header.
        int h = -1;
        const qsizetype e = sTrgt.indexOf(QLatin1Char(']'));
        if (p == 0 && e == sTrgt.size() - 1) {
            h = x.hHead.value(sTrgt, -1);
        } else {
            for (int k = x.aBrkt[size_t(p)]; k < nLine; k = x.aBrkt[size_t(k) + 1])
                if (d.aLine[size_t(k)].left(sTrgt.size()).toString().toUpper() == sTrgt) {
                    h = k;
                    break;
                }
        }
        const int r = x.nRmap >= p ? x.nRmap : (x.nRmap < 0 ? -1 : RmapFrom(d, p));
        if (h >= 0 && (r < 0 || h <= r)) {
            WalkTo(d, h);
            d.sSect = d.vLine.toString().toUpper();
            return d.vLine;
        }
        WalkTo(d, r >= 0 ? r : nLine);
        return QStringView();
    }
    const int nStop = x.aBrkt[size_t(p)];
    const qsizetype e = sTrgt.indexOf(QLatin1Char('='));
    if (e == sTrgt.size() - 1) {
        const auto it = x.hKey.constFind(sTrgt);
        if (it != x.hKey.constEnd()) {
            const auto k = std::lower_bound(it->begin(), it->end(), p);
            if (k != it->end() && *k < nStop) {
                WalkTo(d, *k);
                return d.vLine;
            }
        }
        WalkTo(d, nStop);
        return QStringView();
    }
    for (int k = p; k < nStop; ++k)
        if (d.aLine[size_t(k)].startsWith(sTrgt)) {
            WalkTo(d, k);
            return d.vLine;
        }
    WalkTo(d, nStop);
    return QStringView();
}
} // namespace

QString CnfgRdr::LineFind(const QString &sTrgt) { return Find(*m, sTrgt).toString(); }

namespace {
// Where the header of a section lies; the place is remembered so that a long file is not
// searched again for each key.
const SectHit &SectHitOf(CnfgRdrState &d, const QString &sHead)
{
    auto it = d.hSect.constFind(sHead);
    if (it == d.hSect.constEnd()) {
        d.nPosn = 0;
        d.nLine = 0;
        const bool bHit = !Find(d, sHead).isEmpty();
        const int nIndx = bHit ? d.nPosn - 1 : -1;
        it = d.hSect.insert(sHead, {nIndx, d.nPosn, bHit ? d.aLine[size_t(nIndx)].toString().toUpper() : QString()});
    }
    return *it;
}

// "[NAME]" for a section name; the keys of one section are read one after another.
const QString &HeadOf(CnfgRdrState &d, const QString &sSect)
{
    if (d.sHead.isNull() || sSect != d.sHeadName) {
        d.sHeadName = sSect;
        d.sHead = QLatin1Char('[') + sSect + QLatin1Char(']');
    }
    return d.sHead;
}
} // namespace

bool CnfgRdr::SectExst(const QString &sSect)
{
    return SectHitOf(*m, HeadOf(*m, sSect)).nIndx >= 0;
}

QString CnfgRdr::SectFind(const QString &sSect, const QString &sKey)
{
    // Every lookup starts from the header.
    const SectHit &h = SectHitOf(*m, HeadOf(*m, sSect));
    if (h.nIndx < 0) {
        m->nPosn = h.nStop;
        m->nLine = h.nStop;
        m->vLine = h.nStop > 0 ? m->aLine[size_t(h.nStop - 1)] : QStringView();
        return QString();
    }
    m->nPosn = h.nIndx + 1;
    m->nLine = h.nIndx + 1;
    m->vLine = m->aLine[size_t(h.nIndx)];
    m->sSect = h.sUppr;
    const QStringView sFnd = Find(*m, sKey);
    return sFnd.isEmpty() ? QString() : ValuOf(sFnd);
}

QString CnfgRdr::KeyNext(const QString &sKey)
{
    const QStringView sFnd = Find(*m, sKey);
    return sFnd.isEmpty() ? QString() : ValuOf(sFnd);
}

namespace {
const QString &KeyOf(CnfgRdrState &d, QLatin1String sKey)
{
    d.sKey.resize(sKey.size());
    QChar *p = d.sKey.data();
    for (char c : sKey)
        *p++ = QLatin1Char(c);
    return d.sKey;
}
} // namespace

QString CnfgRdr::SectFind(const QString &sSect, QLatin1String sKey) { return SectFind(sSect, KeyOf(*m, sKey)); }

QString CnfgRdr::KeyNext(QLatin1String sKey) { return KeyNext(KeyOf(*m, sKey)); }

QString CnfgRdr::TokNext(QString &sValu)
{
    const qsizetype i = sValu.indexOf(QLatin1Char(' '));
    QString sTok;
    if (i < 0) {
        sTok = sValu;
        sValu.clear();
    } else {
        sTok = TrimView(QStringView(sValu).first(i)).toString();
        // The rest stays where it is, cut in place.
        const QStringView vRest = TrimView(QStringView(sValu).sliced(i + 1));
        const qsizetype nFrom = vRest.data() - sValu.constData();
        sValu.truncate(nFrom + vRest.size());
        sValu.remove(0, nFrom);
    }
    m->sTokn = sTok;
    m->bToknShow = true;
    return sTok.toUpper();
}

void CnfgRdr::ToknSet(const QString &sTokn)
{
    m->sTokn = sTokn;
    m->bToknShow = true;
}

void CnfgRdr::ToknHide() { m->bToknShow = false; }

int16_t CnfgRdr::LoadRslt() const { return m->nRslt; }
int CnfgRdr::LoadLineNmbr() const { return m->nLine; }

bool CnfgRdr::LoadLogOpen()
{
    m->nRslt = CnfgReadErrs;
    if (!m->bLogEnbl || m->sLogPath.isEmpty())
        return false;
    m->bLogOpen = true;
    return true;
}

void CnfgRdr::LoadSectMiss(const QString &sSect)
{
    if (LoadLogOpen())
        m->bLog += CnfgEncode(QStringLiteral("Section [") + sSect + QStringLiteral("] missing") + CRLF);
}

void CnfgRdr::LoadErrr(const QString &sMsg)
{
    if (!LoadLogOpen())
        return;
    QString s = QStringLiteral("Line ") + QString::number(m->nLine).rightJustified(5, QLatin1Char(' ')) +
                QStringLiteral(": ") + CnfgScrub(m->vLine.toString()) + CRLF + QStringLiteral("  (Section ") +
                m->sSect + QStringLiteral(") ") + sMsg;
    if (m->bToknShow)
        s += QStringLiteral(": \"") + CnfgScrub(m->sTokn) + QLatin1Char('"');
    s += CRLF;
    m->bLog += CnfgEncode(s);
}

// ---- Checks ----

void CnfgRdr::Rjct(bool &bVald, const char *pMsg)
{
    bVald = false;
    LoadErrr(QString::fromLatin1(pMsg));
}

bool CnfgRdr::ChekText(bool &bVald, QString &sFld, int nMax, const QString &sValu)
{
    QString s = TrimNulText(sValu);
    s = TrimBlnk(CnfgScrub(s)).left(nMax);
    sFld = s;
    if (s != sValu) {
        Rjct(bVald, "String value malformed");
        return false;
    }
    return true;
}

bool CnfgRdr::ChekShrtRang(bool &bVald, int16_t &nFld, int16_t nLo, int16_t nHi)
{
    bool bKept = true;
    if (nFld < nLo) {
        nFld = nLo;
        Rjct(bVald, "Short integer value out of range low");
        bKept = false;
    }
    if (nFld > nHi) {
        nFld = nHi;
        Rjct(bVald, "Short integer value out of range high");
        bKept = false;
    }
    return bKept;
}

bool CnfgRdr::ChekLongRang(bool &bVald, int32_t &nFld, int32_t nLo, int32_t nHi)
{
    bool bKept = true;
    if (nFld < nLo) {
        nFld = nLo;
        Rjct(bVald, "Long integer value out of range low");
        bKept = false;
    }
    if (nFld > nHi) {
        nFld = nHi;
        Rjct(bVald, "Long integer value out of range high");
        bKept = false;
    }
    return bKept;
}

bool CnfgRdr::ChekLongRnNz(bool &bVald, int32_t &nFld, int32_t nLo, int32_t nHi)
{
    return nFld == 0 || ChekLongRang(bVald, nFld, nLo, nHi);
}

bool CnfgRdr::ChekFlotAny(bool &, float &) { return true; }

bool CnfgRdr::ChekFlotRang(bool &bVald, float &fFld, float fLo, float fHi)
{
    bool bKept = true;
    if (!(fFld >= fLo)) {
        fFld = fLo;
        Rjct(bVald, "Float value out of range low");
        bKept = false;
    }
    if (fFld > fHi) {
        fFld = fHi;
        Rjct(bVald, "Float value out of range high");
        bKept = false;
    }
    return bKept;
}

bool CnfgRdr::ChekFlotRnNz(bool &bVald, float &fFld, float fLo, float fHi)
{
    return fFld == 0.0f || ChekFlotRang(bVald, fFld, fLo, fHi);
}

bool CnfgRdr::ChekFlotPstv(bool &bVald, float &fFld, float fDflt)
{
    if (fFld > 0.0f)
        return true;
    fFld = fDflt;
    Rjct(bVald, "Float value not positive");
    return false;
}

bool CnfgRdr::ChekFlotNneg(bool &bVald, float &fFld)
{
    if (fFld >= 0.0f)
        return true;
    fFld = 0.0f;
    Rjct(bVald, "Float value not non-negative");
    return false;
}

bool CnfgRdr::ChekBits(bool &bVald, int32_t &nFld, int32_t nMask)
{
    ToknHide();
    if ((nFld & ~nMask) == 0)
        return true;
    nFld &= nMask;
    Rjct(bVald, "Bitmap selects undefined bits");
    return false;
}

// ---- Typed readers ----

void CnfgRdr::ReadText(bool &bVald, QString &sFld, int nMax, const QString &sValu)
{
    ToknSet(sValu);
    if (sValu.isEmpty())
        return;
    ChekText(bVald, sFld, nMax, sValu);
}

void CnfgRdr::ReadShrt(bool &bVald, int16_t &nFld, int16_t nLo, int16_t nHi, const QString &sTok)
{
    if (sTok.isEmpty())
        return;
    int16_t n;
    if (!TextToShrt(sTok, n)) {
        Rjct(bVald, "Short integer value malformed");
        return;
    }
    nFld = n;
    ChekShrtRang(bVald, nFld, nLo, nHi);
}

// The token as a long integer into the field; false (logged) when it is not one.
bool CnfgRdr::LongTake(bool &bVald, int32_t &nFld, const QString &sTok)
{
    int32_t n;
    if (!TextToLong(sTok, n)) {
        Rjct(bVald, "Long integer value malformed");
        return false;
    }
    nFld = n;
    return true;
}

void CnfgRdr::ReadLong(bool &bVald, int32_t &nFld, int32_t nLo, int32_t nHi, const QString &sTok)
{
    if (!sTok.isEmpty() && LongTake(bVald, nFld, sTok))
        ChekLongRang(bVald, nFld, nLo, nHi);
}

void CnfgRdr::ReadLongNz(bool &bVald, int32_t &nFld, int32_t nLo, int32_t nHi, const QString &sTok)
{
    if (!sTok.isEmpty() && LongTake(bVald, nFld, sTok))
        ChekLongRnNz(bVald, nFld, nLo, nHi);
}

bool CnfgRdr::FlotTake(bool &bVald, float &fFld, const QString &sTok)
{
    if (sTok.isEmpty())
        return false;
    float f;
    if (!TextToFlot(sTok, f)) {
        Rjct(bVald, "Float value malformed");
        return false;
    }
    fFld = f;
    return true;
}

void CnfgRdr::ReadFlotAny(bool &bVald, float &fFld, const QString &sTok)
{
    if (FlotTake(bVald, fFld, sTok))
        ChekFlotAny(bVald, fFld);
}

void CnfgRdr::ReadFlot(bool &bVald, float &fFld, float fLo, float fHi, const QString &sTok)
{
    if (FlotTake(bVald, fFld, sTok))
        ChekFlotRang(bVald, fFld, fLo, fHi);
}

void CnfgRdr::ReadFlotNz(bool &bVald, float &fFld, float fLo, float fHi, const QString &sTok)
{
    if (FlotTake(bVald, fFld, sTok))
        ChekFlotRnNz(bVald, fFld, fLo, fHi);
}

void CnfgRdr::ReadFlotPstv(bool &bVald, float &fFld, float fDflt, const QString &sTok)
{
    if (FlotTake(bVald, fFld, sTok))
        ChekFlotPstv(bVald, fFld, fDflt);
}

void CnfgRdr::ReadFlotNneg(bool &bVald, float &fFld, const QString &sTok)
{
    if (FlotTake(bVald, fFld, sTok))
        ChekFlotNneg(bVald, fFld);
}

void CnfgRdr::ReadBits(bool &bVald, int32_t &nFld, int32_t nMask, const QString &sValu)
{
    if (sValu.isEmpty())
        return;
    nFld = 0;
    QString s = sValu;
    while (!s.isEmpty()) {
        int16_t n = 0;
        ReadShrt(bVald, n, -1, 33, TokNext(s));
        if (n < 0 || n > 32)
            Rjct(bVald, "Invalid bit number");
        else if (n > 0)
            nFld = int32_t(uint32_t(nFld) | (1u << (n - 1)));
    }
    ChekBits(bVald, nFld, nMask);
}
