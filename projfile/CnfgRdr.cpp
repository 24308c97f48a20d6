// Reader mechanics: the file as lines, the section and key finders, tokens, the typed readers
// and the load error log.
#include "CnfgRead.h"
#include "CnfgText.h"

#include "ApplGlob.h"
#include "FileSave.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <vector>

namespace {
constexpr qint64 CnfgFileSizeMax = 64 * 1024 * 1024;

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
    QHash<QString, std::vector<int>> hKey;   // "KEY=" (up to the first '=') -> its lines, ascending
    QHash<QString, int> hHead;               // "[NAME]" upper case (up to the first ']') -> first such line
    int nRmap = -1;                          // first line that opens the remap section
};

struct RdrState {
    QStringList lLine;     // the file's lines, decoded and trimmed
    RdrIndx Indx;
    QHash<QString, SectHit> hSect;
    int nPosn = 0;         // index of the next line to read
    int nLine = 0;         // 1-based number of the current line
    QString sLine;         // the current line, trimmed
    QString sSect;         // header of the section last found, upper case
    QString sTokn;         // last token in the case it has in the file
    bool bToknShow = false;
    int16_t nRslt = 0;
    QString sLogPath;
    bool bLogEnbl = true;
    // The error log is gathered here and written whole when the load ends.
    bool bLogOpen = false;
    QByteArray bLog;
    QString sLogErr;
};
RdrState Rdr;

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

void LinesSet(const QByteArray &bText)
{
    Rdr.lLine.clear();
    Rdr.hSect.clear();
    // The code page maps each byte to one character: the text is decoded once and the lines are
    // cut from it where the bytes end them.
    const QString sText = CnfgDecode(bText);
    const char *p = bText.constData();
    const qsizetype n = bText.size();
    Rdr.lLine.reserve(std::count(p, p + n, '\n') + 1);
    qsizetype i = 0;
    while (i < n) {
        const char *e = std::find_if(p + i, p + n, [](char c) { return c == '\r' || c == '\n'; });
        qsizetype j = e - p;
        Rdr.lLine.append(TrimView(QStringView(sText).sliced(i, j - i)).toString());
        if (j < n && p[j] == '\r' && j + 1 < n && p[j + 1] == '\n')
            ++j;
        i = j + 1;
    }
    RdrIndx &x = Rdr.Indx;
    x = RdrIndx();
    const int nLine = int(Rdr.lLine.size());
    x.aBrkt.assign(size_t(nLine) + 1, nLine);
    for (int k = nLine - 1; k >= 0; --k) {
        const QString &sLine = Rdr.lLine[k];
        x.aBrkt[size_t(k)] = sLine.startsWith(QLatin1Char('[')) ? k : x.aBrkt[size_t(k) + 1];
    }
    for (int k = 0; k < nLine; ++k) {
        const QString &sLine = Rdr.lLine[k];
        if (sLine.startsWith(QLatin1Char('['))) {
            const qsizetype e = sLine.indexOf(QLatin1Char(']'));
            // A prefix whose upper case changes length can match no header name.
            const QString sHead = e >= 0 ? sLine.left(e + 1).toUpper() : QString();
            if (e >= 0 && sHead.size() == e + 1 && !x.hHead.contains(sHead))
                x.hHead.insert(sHead, k);
            if (x.nRmap < 0 && sLine.left(6).toUpper() == QLatin1String("[RMAP]"))
                x.nRmap = k;
            continue;
        }
        const qsizetype e = sLine.indexOf(QLatin1Char('='));
        if (e >= 0)
            x.hKey[sLine.left(e + 1)].push_back(k);
    }
}

// Leaves the reader where the line-by-line walk from nPosn would have stopped, having read
// through line nStop (exclusive of nothing: nStop itself is the last line read), or the end.
void WalkTo(int nStop)
{
    const int nLine = int(Rdr.lLine.size());
    if (nStop >= nLine) {
        if (Rdr.nPosn < nLine)
            Rdr.sLine = Rdr.lLine[nLine - 1];
        Rdr.nPosn = Rdr.nLine = nLine;
        return;
    }
    Rdr.sLine = Rdr.lLine[nStop];
    Rdr.nPosn = Rdr.nLine = nStop + 1;
}

void StateRset()
{
    Rdr.nPosn = 0;
    Rdr.nLine = 0;
    Rdr.sLine.clear();
    Rdr.sSect.clear();
    Rdr.sTokn.clear();
    Rdr.bToknShow = false;
    Rdr.nRslt = 0;
    Rdr.bLogEnbl = true;
    Rdr.bLogOpen = false;
    Rdr.bLog.clear();
    Rdr.sLogErr.clear();
}


// The first remap header at or after line p (the index only knows the first in the file).
int RmapFrom(int p)
{
    const int nLine = int(Rdr.lLine.size());
    for (int k = Rdr.Indx.aBrkt[size_t(p)]; k < nLine; k = Rdr.Indx.aBrkt[size_t(k) + 1])
        if (Rdr.lLine[k].left(6).toUpper() == QLatin1String("[RMAP]"))
            return k;
    return -1;
}

QString ValuOf(const QString &sLine)
{
    const qsizetype i = sLine.indexOf(QLatin1Char('='));
    return i < 0 ? QString() : TrimView(QStringView(sLine).sliced(i + 1)).toString();
}
} // namespace

void LoadLogPathSet(const QString &sPath) { Rdr.sLogPath = sPath; }
QString LoadLogPath() { return Rdr.sLogPath; }
QString LoadLogErr() { return Rdr.sLogErr; }

bool LoadOpen(const QString &sPath, QString *pErr)
{
    StateRset();
    QFile f(sPath);
    if (!f.open(QIODevice::ReadOnly)) {
        if (pErr)
            *pErr = f.errorString();
        LinesSet(QByteArray());
        return false;
    }
    // A whole project with a full remap table is a few megabytes; anything far larger is not a
    // project file and is not read into memory.
    if (f.size() > CnfgFileSizeMax) {
        if (pErr)
            *pErr = QStringLiteral("File too large for a project file.");
        return false;
    }
    const QByteArray b = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (pErr)
            *pErr = f.errorString();
        return false;
    }
    LinesSet(b);
    return true;
}

void LoadOpenText(const QByteArray &bText)
{
    StateRset();
    LinesSet(bText);
}

void LoadClos()
{
    if (Rdr.bLogOpen) {
        Rdr.bLogOpen = false;
        // A log that cannot be written must not stop the load; the message names it with the reason.
        if (!FileSave(Rdr.sLogPath, Rdr.bLog, &Rdr.sLogErr))
            Rdr.bLogEnbl = false;
        Rdr.bLog.clear();
    }
}

QString LineFind(const QString &sTrgt)
{
    const RdrIndx &x = Rdr.Indx;
    const int nLine = int(Rdr.lLine.size());
    const int p = qBound(0, Rdr.nPosn, nLine);
    if (sTrgt.startsWith(QLatin1Char('['))) {
        // The first header from here whose start matches, unless the remap section opens first:
        // nothing but the remap lines follows the remap header.
        int h = -1;
        const qsizetype e = sTrgt.indexOf(QLatin1Char(']'));
        if (p == 0 && e == sTrgt.size() - 1) {
            h = x.hHead.value(sTrgt, -1);
        } else {
            for (int k = x.aBrkt[size_t(p)]; k < nLine; k = x.aBrkt[size_t(k) + 1])
                if (Rdr.lLine[k].left(sTrgt.size()).toUpper() == sTrgt) {
                    h = k;
                    break;
                }
        }
        const int r = x.nRmap >= p ? x.nRmap : (x.nRmap < 0 ? -1 : RmapFrom(p));
        if (h >= 0 && (r < 0 || h <= r)) {
            WalkTo(h);
            Rdr.sSect = Rdr.sLine.toUpper();
            return Rdr.sLine;
        }
        WalkTo(r >= 0 ? r : nLine);
        return QString();
    }
    const int nStop = x.aBrkt[size_t(p)];
    const qsizetype e = sTrgt.indexOf(QLatin1Char('='));
    if (e == sTrgt.size() - 1) {
        const auto it = x.hKey.constFind(sTrgt);
        if (it != x.hKey.constEnd()) {
            const auto k = std::lower_bound(it->begin(), it->end(), p);
            if (k != it->end() && *k < nStop) {
                WalkTo(*k);
                return Rdr.sLine;
            }
        }
        WalkTo(nStop);
        return QString();
    }
    for (int k = p; k < nStop; ++k)
        if (Rdr.lLine[k].startsWith(sTrgt)) {
            WalkTo(k);
            return Rdr.sLine;
        }
    WalkTo(nStop);
    return QString();
}

namespace {
// Where the header of a section lies; the place is remembered so that a long file is not
// searched again for each key.
const SectHit &SectHitOf(const QString &sHead)
{
    auto it = Rdr.hSect.constFind(sHead);
    if (it == Rdr.hSect.constEnd()) {
        Rdr.nPosn = 0;
        Rdr.nLine = 0;
        const bool bHit = !LineFind(sHead).isEmpty();
        const int nIndx = bHit ? Rdr.nPosn - 1 : -1;
        it = Rdr.hSect.insert(sHead, {nIndx, Rdr.nPosn, bHit ? Rdr.lLine[nIndx].toUpper() : QString()});
    }
    return *it;
}

// "[NAME]" for a section name; the keys of one section are read one after another.
const QString &HeadOf(const QString &sSect)
{
    static QString sName, sHead;
    if (sHead.isNull() || sSect != sName) {
        sName = sSect;
        sHead = QLatin1Char('[') + sSect + QLatin1Char(']');
    }
    return sHead;
}
} // namespace

bool SectExst(const QString &sSect)
{
    return SectHitOf(HeadOf(sSect)).nIndx >= 0;
}

QString SectFind(const QString &sSect, const QString &sKey)
{
    // Every lookup starts from the header.
    const SectHit &h = SectHitOf(HeadOf(sSect));
    if (h.nIndx < 0) {
        Rdr.nPosn = h.nStop;
        Rdr.nLine = h.nStop;
        Rdr.sLine = h.nStop > 0 ? Rdr.lLine[h.nStop - 1] : QString();
        return QString();
    }
    Rdr.nPosn = h.nIndx + 1;
    Rdr.nLine = h.nIndx + 1;
    Rdr.sLine = Rdr.lLine[h.nIndx];
    Rdr.sSect = h.sUppr;
    const QString sFnd = LineFind(sKey);
    return sFnd.isEmpty() ? QString() : ValuOf(sFnd);
}

QString KeyNext(const QString &sKey)
{
    const QString sFnd = LineFind(sKey);
    return sFnd.isEmpty() ? QString() : ValuOf(sFnd);
}

QString TokNext(QString &sValu)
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
    Rdr.sTokn = sTok;
    Rdr.bToknShow = true;
    return sTok.toUpper();
}

void ToknSet(const QString &sTokn)
{
    Rdr.sTokn = sTokn;
    Rdr.bToknShow = true;
}

void ToknHide() { Rdr.bToknShow = false; }

int16_t LoadRslt() { return Rdr.nRslt; }
int LoadLineNmbr() { return Rdr.nLine; }

namespace {
// Marks the load as having data errors; true when the log is open to take the entry.
bool LoadLogOpen()
{
    Rdr.nRslt = CnfgReadErrs;
    if (!Rdr.bLogEnbl || Rdr.sLogPath.isEmpty())
        return false;
    Rdr.bLogOpen = true;
    return true;
}
} // namespace

void LoadSectMiss(const QString &sSect)
{
    if (LoadLogOpen())
        Rdr.bLog += CnfgEncode(QStringLiteral("Section [") + sSect + QStringLiteral("] missing") + CRLF);
}

void LoadErrr(const QString &sMsg)
{
    if (!LoadLogOpen())
        return;
    QString s = QStringLiteral("Line ") + QString::number(Rdr.nLine).rightJustified(5, QLatin1Char(' ')) +
                QStringLiteral(": ") + CnfgScrub(Rdr.sLine) + CRLF + QStringLiteral("  (Section ") + Rdr.sSect +
                QStringLiteral(") ") + sMsg;
    if (Rdr.bToknShow)
        s += QStringLiteral(": \"") + CnfgScrub(Rdr.sTokn) + QLatin1Char('"');
    s += CRLF;
    Rdr.bLog += CnfgEncode(s);
}

// ---- Checks ----

namespace {
void Rjct(bool &bVald, const char *pMsg)
{
    bVald = false;
    LoadErrr(QString::fromLatin1(pMsg));
}
} // namespace

bool ChekText(bool &bVald, QString &sFld, int nMax, const QString &sValu)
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

bool ChekShrtRang(bool &bVald, int16_t &nFld, int16_t nLo, int16_t nHi)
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

bool ChekLongRang(bool &bVald, int32_t &nFld, int32_t nLo, int32_t nHi)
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

bool ChekLongRnNz(bool &bVald, int32_t &nFld, int32_t nLo, int32_t nHi)
{
    return nFld == 0 || ChekLongRang(bVald, nFld, nLo, nHi);
}

bool ChekFlotAny(bool &, float &) { return true; }

bool ChekFlotRang(bool &bVald, float &fFld, float fLo, float fHi)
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

bool ChekFlotRnNz(bool &bVald, float &fFld, float fLo, float fHi)
{
    return fFld == 0.0f || ChekFlotRang(bVald, fFld, fLo, fHi);
}

bool ChekFlotPstv(bool &bVald, float &fFld, float fDflt)
{
    if (fFld > 0.0f)
        return true;
    fFld = fDflt;
    Rjct(bVald, "Float value not positive");
    return false;
}

bool ChekFlotNneg(bool &bVald, float &fFld)
{
    if (fFld >= 0.0f)
        return true;
    fFld = 0.0f;
    Rjct(bVald, "Float value not non-negative");
    return false;
}

bool ChekBits(bool &bVald, int32_t &nFld, int32_t nMask)
{
    ToknHide();
    if ((nFld & ~nMask) == 0)
        return true;
    nFld &= nMask;
    Rjct(bVald, "Bitmap selects undefined bits");
    return false;
}

// ---- Typed readers ----

void ReadText(bool &bVald, QString &sFld, int nMax, const QString &sValu)
{
    ToknSet(sValu);
    if (sValu.isEmpty())
        return;
    ChekText(bVald, sFld, nMax, sValu);
}

void ReadShrt(bool &bVald, int16_t &nFld, int16_t nLo, int16_t nHi, const QString &sTok)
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

namespace {
// The token as a long integer into the field; false (logged) when it is not one.
bool LongTake(bool &bVald, int32_t &nFld, const QString &sTok)
{
    int32_t n;
    if (!TextToLong(sTok, n)) {
        Rjct(bVald, "Long integer value malformed");
        return false;
    }
    nFld = n;
    return true;
}
} // namespace

void ReadLong(bool &bVald, int32_t &nFld, int32_t nLo, int32_t nHi, const QString &sTok)
{
    if (!sTok.isEmpty() && LongTake(bVald, nFld, sTok))
        ChekLongRang(bVald, nFld, nLo, nHi);
}

void ReadLongNz(bool &bVald, int32_t &nFld, int32_t nLo, int32_t nHi, const QString &sTok)
{
    if (!sTok.isEmpty() && LongTake(bVald, nFld, sTok))
        ChekLongRnNz(bVald, nFld, nLo, nHi);
}

namespace {
bool FlotTake(bool &bVald, float &fFld, const QString &sTok)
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
} // namespace

void ReadFlotAny(bool &bVald, float &fFld, const QString &sTok)
{
    if (FlotTake(bVald, fFld, sTok))
        ChekFlotAny(bVald, fFld);
}

void ReadFlot(bool &bVald, float &fFld, float fLo, float fHi, const QString &sTok)
{
    if (FlotTake(bVald, fFld, sTok))
        ChekFlotRang(bVald, fFld, fLo, fHi);
}

void ReadFlotNz(bool &bVald, float &fFld, float fLo, float fHi, const QString &sTok)
{
    if (FlotTake(bVald, fFld, sTok))
        ChekFlotRnNz(bVald, fFld, fLo, fHi);
}

void ReadFlotPstv(bool &bVald, float &fFld, float fDflt, const QString &sTok)
{
    if (FlotTake(bVald, fFld, sTok))
        ChekFlotPstv(bVald, fFld, fDflt);
}

void ReadFlotNneg(bool &bVald, float &fFld, const QString &sTok)
{
    if (FlotTake(bVald, fFld, sTok))
        ChekFlotNneg(bVald, fFld);
}

void ReadBits(bool &bVald, int32_t &nFld, int32_t nMask, const QString &sValu)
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
