/*
 * Turns a dictionary entry into the texts a user reads. DictDesc lets the entry's mode rewrite the
 * unit kind K, the selector X and a first unit text U, has DictUnit settle the unit from them,
 * then joins class, unit and stream to the description. DictMarkup runs one DictMrkp over a text:
 * Run hands characters to Text and Blank and "~" escapes to Escape, which share the reading
 * position m_i and the line being built. Lines are wrapped by moving m_i back, so an overrunning
 * word is read twice.
 */
#include "dict/DictText.h"

#include "dict/DictMetr.h"
#include "model/ApplGlob.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/UnitUtil.h"
#include "regmap/RegBlk.h"

#include <QStringList>

namespace {

// Entry numbers start at 1, so 0 and numbers above DictCnt give null and the callers return an
// empty text.
const DictItem *DictAt(int n)
{
    return n >= 1 && n <= DictCnt ? &DictList[size_t(n)] : nullptr;
}

const MsysInfoRec &MsysRow(int16_t nSyst)
{
    return MsysInfo[nSyst == 1 ? 1 : 0];
}

QString DnsUText(int16_t nDns)
{
    return nDns >= 0 && nDns < int16_t(DnsUInfo.size()) ? DnsUInfo[size_t(nDns)].Unit : QString();
}

QString UnitText(const UnitCnfg &unit, int i)
{
    return i >= 0 && i < int(unit.UnitText.size()) ? unit.UnitText[size_t(i)] : QString();
}

} // namespace

QString DictTypeName(int n, const MetrCntx &ctx)
{
    const DictItem *e = DictAt(n);
    if (!e)
        return QString();
    if (e->Wdth == 1)
        return QStringLiteral("Bit");
    if (e->Wdth > 1)
        return QStringLiteral("Bit") + QStringLiteral(" field (%1 bits)").arg(e->Wdth);
    if (e->Wdth < 0)
        return QStringLiteral("String (%1 ch)").arg(-int(e->Wdth));
    // Size and half are read together: a 32-bit datum without a half is whole, its half is one
    // 16-bit register, and a half without the 32-bit mark is a byte. An unsigned integer is then
    // "Unsigned long", "Unsigned int" or "Unsigned byte".
    const bool bDwrd = e->FlagC & DictFlagCDwrd;
    const bool bHalf = e->FlagB & (DictFlagBLow | DictFlagBHigh);
    switch (e->FlagB & DictFlagBKind) {
    case DictKindWord:
        if (!(e->FlagC & DictFlagCSgnd))
            return QStringLiteral("Bitmap");
        if (bDwrd && !bHalf)
            return QStringLiteral("Dword");
        if (!bDwrd && bHalf)
            return QStringLiteral("Byte");
        return QStringLiteral("Word");
    case DictKindIntg: {
        if ((e->FlagC & DictFlagCAcum) && (ctx.CtrlOpts & 0x100))
            return QStringLiteral("Split-double");
        const QString sSign = (e->FlagC & DictFlagCSgnd) ? QStringLiteral("Signed ") : QStringLiteral("Unsigned ");
        if (bDwrd && !bHalf)
            return sSign + QStringLiteral("long");
        if (!bDwrd && bHalf)
            return sSign + QStringLiteral("byte");
        return sSign + QStringLiteral("int");
    }
    case DictKindFlot:
        return QStringLiteral("Float");
    default:
        return QString();
    }
}

QString DictRplc(const QString &sText, const QString &sFind, const QString &sRepl)
{
    // An empty search text would be found at position 0 and put sRepl in front, so it counts as
    // not found.
    const qsizetype i = sFind.isEmpty() ? -1 : sText.indexOf(sFind, 0, Qt::CaseSensitive);
    if (i < 0)
        return sText;
    QString s = sText;
    s.replace(i, sFind.size(), sRepl);
    return s;
}

namespace {

// The unit an item of unit kind K (1 a process unit, 2 an accumulation, 3 a flow rate) shows for
// its selector X; U is what the item's mode gave.
QString DictUnit(const DictItem *e, int32_t K, int32_t X, QString U, const MsysInfoRec &sys, const MetrCntx &ctx)
{
    // A kind or selector without a case here leaves U as it came in; with K 0 the texts set by
    // DictDesc, such as "unused", survive.
    if (K == 1) {
        switch (X) {
        case 1: U = sys.TempUnit; break;
        case 2: U = sys.PrsUnit; break;
        case 3: U = sys.DfPrUnit; break;
        case 4: U = UnitText(ctx.Unit, 10); break;
        case 5: U = QStringLiteral("Hz"); break;
        case 6: U = DnsUText(ctx.Clss.DnsUnit); break;
        case 7: U = sys.WtrCUnit; break;
        case 8: U = sys.TempAbsUnit; break;
        case 9: U = sys.PrsUnit + QStringLiteral("a"); break;
        case 10: U = sys.PrsUnit + QStringLiteral("g"); break;
        case 11: U = sys.LngtUnit; break;
        case 12: U = sys.DensUnit; break;
        case 13: U = sys.DensFixUnit; break;
        case 14: U = UnitText(ctx.Unit, 0); break;
        default: break;
        }
    } else if (K == 2 && X >= 0 && X <= 2) {
        // Without the accumulation-unit mark the unit is appended, not assigned: mode 6 hands in
        // the energy unit and a slash, and X 0 completes it to energy per mass.
        if (e->FlagC & DictFlagCAcumUnit)
            U = UnitText(ctx.Unit, UnitIndx(int16_t(X), 2));
        else
            U += X == 0 ? sys.MassUnit : X == 1 ? sys.EngyUnit : sys.VlmUnit;
    } else if (K == 3 && X >= 0 && X <= 2) {
        U = UnitText(ctx.Unit, UnitIndx(int16_t(X), 1));
    }
    return U;
}

} // namespace

QString DictDesc(int n, const MetrCntx &ctx, const StrmCntx &sctx)
{
    const DictItem *e = DictAt(n);
    if (!e)
        return QString();
    if (e->FlagC & DictFlagCGrnd)
        return QStringLiteral("Grandfathered item (inapplicable)");

    QString S = e->Desc, U, C;
    int32_t K = e->UnitKind, X = e->UnitSlct;
    const int16_t M = e->Mode;
    const int16_t g = ctx.Clss.PrdGrup;
    const MsysInfoRec &sys = MsysRow(ctx.Clss.UnitSyst);

    // Modes 1 to 3 replace X by a stored value class plus 1, with 0 for none; bClss has it turned
    // into a quantity further down.
    bool bClss = false;
    if (M != 0) {
        const bool bE = sctx.Opts & 0x100;
        switch (M) {
        case 1: // resettable accumulator X
            // A selector that names no accumulator describes an unused one.
            X = X >= 0 && X < 4 ? ctx.RaslSlct[size_t(X)] : 0;
            bClss = true;
            break;
        case 2: // period accumulator of archive file X
            X = X >= 0 && X < 2 ? ctx.Rkiv[size_t(X)].Word[0] : 0;
            bClss = true;
            break;
        case 3:
            X = sctx.CvalWord;
            bClss = true;
            break;
        // Stream option bit 8 picks the side of the pair that the text names: "K/Meter " becomes
        // "K-" with the bit clear and "Meter " with it set, and "Meter/K-" goes the other way
        // round.
        case 4: {
            const bool bK = K == 1;
            if (X != 0)
                S = DictRplc(S, bK ? QStringLiteral("K/Meter ") : QStringLiteral("Meter/K-"),
                             bE != bK ? QStringLiteral("K-") : QStringLiteral("Meter "));
            // With the bit set, a process-unit entry whose X is not 0 loses its unit, while an
            // accumulation entry moves to kind 1, where X is read as a process-unit selector.
            if (bK) {
                if (X == 0)
                    X = 14;
                else if (bE)
                    K = 0;
            } else {
                if (K == 3)
                    X = ctx.Unit.PrmQnty;
                else if (X != 0 && bE)
                    K = 1;
            }
            break;
        }
        case 5:
            U = sys.MassUnit2 + QStringLiteral("/h");
            K = 0;
            break;
        case 6:
            U = sys.EngyUnit + QStringLiteral("/");
            break;
        default:
            break;
        }
    }

    // X still carries the plus 1: a stored 3 asks about class 2. CvalQnty then makes X a quantity,
    // which DictUnit reads as 0 mass, 1 energy, 2 volume. Clearing K keeps the word "unused".
    if (bClss) {
        if (X == 0 || !CvalApplies(int16_t(X - 1), g)) {
            U = QStringLiteral("unused");
            K = 0;
        } else {
            C = CvalAbbr(int16_t(X - 1), g).toLower();
            X = CvalQnty(int16_t(X - 1));
        }
    }

    U = DictUnit(e, K, X, U, sys, ctx);

    if (!C.isEmpty())
        S += QStringLiteral(" (") + C + QStringLiteral(")");
    if (!U.isEmpty())
        S += QStringLiteral(" (") + U + QStringLiteral(")");

    // On a module type with one stream the entry gets no prefix even when it has a stream number.
    // From firmware 0x206 on, mode 8 entries read "Analysis slot 2: " instead of "Stream 2: ".
    if ((RegBlkAt(e->Blok).Flags & RegBlkFlagStrm) && MdlTCurr.Strs > 1 && e->Strm != 0) {
        const QString sPfix = FirmVrsn >= 0x206 && M == DictModeSlot ? QStringLiteral("Analysis slot ")
                                                                    : QStringLiteral("Stream ");
        S = sPfix + QString::number(e->Strm) + QStringLiteral(": ") + S;
    }
    return S;
}

namespace {

// One expansion of the markup: reads the text a character at a time and builds its lines.
class DictMrkp {
public:
    DictMrkp(const QString &sText, int nWdth, int16_t nMetr) : m_s(sText), m_nWdth(nWdth), m_nMetr(nMetr) {}
    QString Run();

private:
    void Text(const QString &sPiece, bool bPlain);
    void Blank();
    void LineEnd(qsizetype nLen);
    bool Escape();
    bool EscNumb(QChar c, qsizetype i);
    bool Number(qsizetype &i, int16_t &nOut) const;

    const QString m_s;
    const int m_nWdth;
    const int16_t m_nMetr;
    qsizetype m_i = 0;       // next character to read
    QStringList m_lines;
    QString m_line;
    qsizetype m_nBrkLen = -1; // line length at the last word break, -1 none
    qsizetype m_nBrkPos = 0;  // reading position after the blanks of that break
    bool m_bAfterText = false; // text came last, no blank since
    bool m_bSentEnd = false;   // the last word ends a sentence
    int m_nIndt = 0;           // blanks at the start of a line
    int m_nPend = -1;          // blanks before the next text set by an escape, -1 none
};

QString DictMrkp::Run()
{
    // m_i moves past a character before Text sees it, because Text may set m_i back to the last
    // break; moving it afterwards would lose part of a word.
    while (m_i < m_s.size()) {
        const QChar c = m_s.at(m_i);
        if (c == QLatin1Char('~')) {
            if (!Escape()) {
                // Taken as written: the "~" itself, then what follows it is read again.
                ++m_i;
                Text(QStringLiteral("~"), true);
            }
        } else if (c == QLatin1Char(' ')) {
            ++m_i;
            Blank();
        } else {
            ++m_i;
            Text(QString(c), true);
        }
    }
    LineEnd(m_line.size());
    return m_lines.join(CRLF);
}

// The first blank after text fixes where the line may be cut, and further ones only move the place
// where reading resumes. Blanks at the start of a line have no effect.
void DictMrkp::Blank()
{
    if (m_bAfterText) {
        m_nBrkLen = m_line.size();
        m_bAfterText = false;
    }
    if (m_nBrkLen >= 0 && !m_bAfterText)
        m_nBrkPos = m_i;
}

void DictMrkp::Text(const QString &sPiece, bool bPlain)
{
    if (sPiece.isEmpty())
        return;
    // Blanks are written only when text follows: an escape's count goes first, then the indent on
    // an empty line, then two after a sentence or one between words.
    int nBlnk = 0;
    if (m_nPend >= 0)
        nBlnk = m_nPend;
    else if (m_line.isEmpty())
        nBlnk = m_nIndt;
    else if (!m_bAfterText)
        nBlnk = m_bSentEnd ? 2 : 1;
    m_nPend = -1;
    m_line += QString(nBlnk, QLatin1Char(' '));
    m_line += sPiece;
    if (bPlain) {
        // A quote right after a full stop keeps the sentence end. Escaped pieces never end a
        // sentence, so "~." can write the full stop of an abbreviation.
        const QChar c = sPiece.back();
        if (c == QLatin1Char('.'))
            m_bSentEnd = true;
        else if (!(c == QLatin1Char('"') && m_bAfterText && m_bSentEnd))
            m_bSentEnd = false;
    } else {
        m_bSentEnd = false;
    }
    m_bAfterText = true;
    if (m_nWdth != 0 && m_line.size() > m_nWdth && m_nBrkLen > 0) {
        LineEnd(m_nBrkLen);
        m_i = m_nBrkPos;
    }
}

void DictMrkp::LineEnd(qsizetype nLen)
{
    if (nLen > 0)
        m_lines.append(m_line.left(nLen));
    m_line.clear();
    m_nBrkLen = -1;
    m_bAfterText = false;
    m_bSentEnd = false;
    m_nPend = -1;
}

bool DictMrkp::Number(qsizetype &i, int16_t &nOut) const
{
    // "(" digits ")"; a digit that would overflow 16 bits leaves the value as it was.
    if (i >= m_s.size() || m_s.at(i) != QLatin1Char('('))
        return false;
    ++i;
    int v = 0;
    while (i < m_s.size() && m_s.at(i) != QLatin1Char(')')) {
        const QChar c = m_s.at(i);
        if (!c.isDigit() || c.unicode() > '9')
            return false;
        // "(32768)" gives 3276, as the last digit is passed over, and "()" gives 0.
        const int w = v * 10 + (c.unicode() - '0');
        if (w <= 32767)
            v = w;
        ++i;
    }
    if (i >= m_s.size())
        return false;
    ++i; // ")"
    nOut = int16_t(v);
    return true;
}

// False means that m_i has not moved and Run writes the "~" itself. An accepted escape sets m_i
// past its whole text before it calls Text, which may move it back.
bool DictMrkp::Escape()
{
    const qsizetype n = m_s.size();
    qsizetype i = m_i + 1;
    if (i >= n)
        return false;
    const QChar c = m_s.at(i++);
    auto at = [&](qsizetype k) { return k < n ? m_s.at(k) : QChar(); };
    switch (c.unicode()) {
    case '_':
        m_i = i;
        Text(QStringLiteral(" "), false);
        return true;
    case '~':
        m_i = i;
        Text(QStringLiteral("~"), false);
        return true;
    case '.':
        m_i = i;
        Text(QStringLiteral("."), false);
        return true;
    case '/':
        if (m_nWdth == 0)
            return false;
        m_i = i;
        LineEnd(m_line.size());
        return true;
    case ':':
        if (at(i) == QLatin1Char('.')) {
            m_i = i + 1;
            Text(Appl.DcmlSymb, false);
            return true;
        }
        if (at(i) == QLatin1Char(',')) {
            m_i = i + 1;
            Text(Appl.ThouSep, false);
            return true;
        }
        return false;
    case '&':
        if (i >= n)
            return false;
        m_i = i + 1;
        if (!Appl.UsEnglish)
            Text(QString(m_s.at(i)), false);
        return true;
    case '^': {
        if (i + 1 >= n)
            return false;
        m_i = i + 2;
        const QString s2 = m_s.mid(i, 2);
        Text(Appl.UsEnglish ? QString(s2.at(1)) + s2.at(0) : s2, false);
        return true;
    }
    case '#':
        if (at(i) == QLatin1Char('0') || at(i) == QLatin1Char('1')) {
            m_i = i + 1;
            // For meter 3, "~#0" gives 2 and "~#1" gives 3.
            Text(QString::number(at(i) == QLatin1Char('0') ? m_nMetr - 1 : int(m_nMetr)), false);
            return true;
        }
        return false;
    case 'N':
    case 'B':
    case 'T':
    case 'H':
    case 'I':
        return EscNumb(c, i);
    default:
        return false;
    }
}

// An escape with a number: indent (N), blank lines (B), tab (T), a register address (H, I); i is
// where its number starts.
bool DictMrkp::EscNumb(QChar c, qsizetype i)
{
    const qsizetype n = m_s.size();
    auto at = [&](qsizetype k) { return k < n ? m_s.at(k) : QChar(); };
    switch (c.unicode()) {
    case 'N':
    case 'B': {
        const bool bIndt = c == QLatin1Char('N');
        if (bIndt && m_nWdth == 0)
            return false;
        int16_t v = 0;
        qsizetype k = i;
        if (at(i) == QLatin1Char('(')) {
            if (!Number(k, v))
                return false;
        } else {
            // Without a number "~N" takes the indent back to 0 and "~B" asks for one blank
            // character.
            v = bIndt ? 0 : 1;
        }
        m_i = k;
        if (bIndt)
            m_nIndt = v;
        else
            m_nPend = v;
        return true;
    }
    case 'T': {
        int16_t v = 0;
        qsizetype k = i;
        if (!Number(k, v))
            return false;
        m_i = k;
        // The tab counts from the start of the line, but Text appends after the previous word.
        // With a break at length 4, "~T(20)" leaves 16 blanks, so the text starts at column 20
        // counted from 0. A word already past the tab gets no blanks.
        const qsizetype nBase = m_nBrkLen >= 0 ? m_nBrkLen : 0;
        m_nPend = int(qMax<qsizetype>(0, v - nBase));
        return true;
    }
    case 'H':
    case 'I': {
        int16_t v = 0;
        qsizetype k = i;
        if (!Number(k, v))
            return false;
        m_i = k;
        const int32_t nBase = c == QLatin1Char('H') ? MetrAddr(m_nMetr) : RkivLoclAddr(m_nMetr);
        Text(QString::number(nBase + v), false);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

QString DictMarkup(const QString &sText, int16_t nWdth, int16_t nMetr)
{
    return DictMrkp(sText, nWdth, nMetr).Run();
}
