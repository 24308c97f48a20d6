// Reader mechanics: the file as lines, the section and key finders, tokens, the typed readers
// and the load error log.
#include "CnfgRead.h"
#include "CnfgText.h"

#include "ApplGlob.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <memory>

namespace {
constexpr qint64 CnfgFileSizeMax = 64 * 1024 * 1024;

struct SectHit {
    int nIndx; // line index of the header, -1 when the search found none
    int nStop; // lines read by the search
};

struct RdrState {
    QStringList lLine;     // the file's lines, decoded and trimmed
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
    std::unique_ptr<QFile> pLog;
};
RdrState Rdr;

void LinesSet(const QByteArray &bText)
{
    Rdr.lLine.clear();
    Rdr.hSect.clear();
    qsizetype i = 0;
    const qsizetype n = bText.size();
    while (i < n) {
        qsizetype j = i;
        while (j < n && bText[j] != '\r' && bText[j] != '\n')
            ++j;
        Rdr.lLine.append(TrimBlnk(CnfgDecode(bText.mid(i, j - i))));
        if (j < n && bText[j] == '\r' && j + 1 < n && bText[j + 1] == '\n')
            ++j;
        i = j + 1;
    }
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
    Rdr.pLog.reset();
}

bool LineRead()
{
    if (Rdr.nPosn >= Rdr.lLine.size())
        return false;
    Rdr.sLine = Rdr.lLine[Rdr.nPosn++];
    ++Rdr.nLine;
    return true;
}

QString ValuOf(const QString &sLine)
{
    const qsizetype i = sLine.indexOf(QLatin1Char('='));
    return i < 0 ? QString() : TrimBlnk(sLine.mid(i + 1));
}
} // namespace

void LoadLogPathSet(const QString &sPath) { Rdr.sLogPath = sPath; }
QString LoadLogPath() { return Rdr.sLogPath; }

bool LoadOpen(const QString &sPath, QString *pErr)
{
    StateRset();
    QFile f(sPath);
    if (!f.open(QIODevice::ReadOnly)) {
        if (pErr)
            *pErr = f.errorString();
        Rdr.lLine.clear();
        Rdr.hSect.clear();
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
    if (Rdr.pLog) {
        Rdr.pLog->close();
        Rdr.pLog.reset();
    }
}

QString LineFind(const QString &sTrgt)
{
    if (sTrgt.startsWith(QLatin1Char('['))) {
        const qsizetype n = sTrgt.size();
        while (LineRead()) {
            const QString sHead = Rdr.sLine.left(n).toUpper();
            if (sHead == sTrgt) {
                Rdr.sSect = Rdr.sLine.toUpper();
                return Rdr.sLine;
            }
            // Nothing but the remap lines follows the remap header.
            if (Rdr.sLine.left(6).toUpper() == QLatin1String("[RMAP]"))
                return QString();
        }
        return QString();
    }
    while (LineRead()) {
        if (Rdr.sLine.startsWith(QLatin1Char('[')))
            return QString();
        if (Rdr.sLine.startsWith(sTrgt))
            return Rdr.sLine;
    }
    return QString();
}

QString SectFind(const QString &sSect, const QString &sKey)
{
    const QString sHead = QLatin1Char('[') + sSect + QLatin1Char(']');
    // Every lookup starts from the top; the header's place is remembered so that a long file
    // is not searched again for each key.
    auto it = Rdr.hSect.constFind(sHead);
    if (it == Rdr.hSect.constEnd()) {
        Rdr.nPosn = 0;
        Rdr.nLine = 0;
        const bool bHit = !LineFind(sHead).isEmpty();
        it = Rdr.hSect.insert(sHead, {bHit ? Rdr.nPosn - 1 : -1, Rdr.nPosn});
    }
    if (it->nIndx < 0) {
        Rdr.nPosn = it->nStop;
        Rdr.nLine = it->nStop;
        Rdr.sLine = it->nStop > 0 ? Rdr.lLine[it->nStop - 1] : QString();
        return QString();
    }
    Rdr.nPosn = it->nIndx + 1;
    Rdr.nLine = it->nIndx + 1;
    Rdr.sLine = Rdr.lLine[it->nIndx];
    Rdr.sSect = Rdr.sLine.toUpper();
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
        sTok = TrimBlnk(sValu.left(i));
        sValu = TrimBlnk(sValu.mid(i + 1));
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

void LoadErrr(const QString &sMsg)
{
    Rdr.nRslt = CnfgReadErrs;
    if (!Rdr.bLogEnbl || Rdr.sLogPath.isEmpty())
        return;
    if (!Rdr.pLog) {
        Rdr.pLog = std::make_unique<QFile>(Rdr.sLogPath);
        if (!Rdr.pLog->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            // A log that cannot be written must not stop the load; the message still names it.
            Rdr.pLog.reset();
            Rdr.bLogEnbl = false;
            return;
        }
    }
    QString s = QStringLiteral("Line ") + QString::number(Rdr.nLine).rightJustified(5, QLatin1Char(' ')) +
                QStringLiteral(": ") + CnfgScrub(Rdr.sLine) + CRLF + QStringLiteral("  (Section ") + Rdr.sSect +
                QStringLiteral(") ") + sMsg;
    if (Rdr.bToknShow)
        s += QStringLiteral(": \"") + CnfgScrub(Rdr.sTokn) + QLatin1Char('"');
    s += CRLF;
    Rdr.pLog->write(CnfgEncode(s));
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
