/*
 * Turns configuration values into the tokens of the script and back, and whole texts into the
 * file's bytes and back. Encoding and decoding share one table for the bytes 0x80 to 0x9F, so text
 * decoded from a file encodes to the same bytes again. Single numbers take their decimal symbol
 * from Appl, and reading a number token is left to the entry helpers. Nothing here keeps state of
 * its own.
 */
#include "projfile/CnfgText.h"

#include "forms/EntryUtil.h"
#include "model/ApplGlob.h"
#include "platform/NumText.h"

#include <QLocale>
#include <cfloat>
#include <charconv>
#include <cmath>

namespace {
// Windows-1252 bytes 0x80..0x9F; 0 marks the five bytes the code page leaves undefined.
constexpr char16_t Cp1252Hi[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

QByteArray CnfgEncode(const QString &sText)
{
    // One byte for each character, written in place.
    QByteArray b(sText.size(), Qt::Uninitialized);
    char *pOut = b.data();
    for (QChar c : sText) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            *pOut++ = char(u);
            continue;
        }
        // The "?" stands unless the table or the undefined-byte rule below replaces it. U+20AC is
        // entry 0 and gives byte 0x80, while U+0080 itself stays "?" because that byte already
        // means another character.
        char cOut = '?';
        for (int i = 0; i < 32; ++i)
            if (Cp1252Hi[i] != 0 && Cp1252Hi[i] == u) {
                cOut = char(0x80 + i);
                break;
            }
        // The undefined bytes come back as control characters; write them as they came.
        if (u >= 0x80 && u <= 0x9F && Cp1252Hi[u - 0x80] == 0)
            cOut = char(u);
        *pOut++ = cOut;
    }
    return b;
}

QString CnfgDecode(const QByteArray &bText)
{
    // One character for each byte, written in place.
    QString s(bText.size(), Qt::Uninitialized);
    QChar *pOut = s.data();
    for (char ch : bText) {
        // Plain char may be signed; without the cast byte 0x80 would be negative and miss the
        // range test.
        const unsigned char u = static_cast<unsigned char>(ch);
        if (u >= 0x80 && u <= 0x9F && Cp1252Hi[u - 0x80] != 0)
            *pOut++ = QChar(Cp1252Hi[u - 0x80]);
        else
            *pOut++ = QChar(char16_t(u));
    }
    return s;
}

QString CnfgScrub(const QString &sText)
{
    QString s = sText;
    for (QChar &c : s) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F) || u == 0x2028 || u == 0x2029)
            c = QLatin1Char(' ');
    }
    return s;
}

QString TrimBlnk(const QString &s)
{
    qsizetype i = 0, j = s.size();
    while (i < j && s[i] == QLatin1Char(' '))
        ++i;
    while (j > i && s[j - 1] == QLatin1Char(' '))
        --j;
    return s.mid(i, j - i);
}

QString IntText(int64_t nValu) { return QString::number(nValu); }

void IntTextAdd(QString &s, int64_t nValu)
{
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars can't run out of
    // room and its error code needs no test.
    char a[24];
    const std::to_chars_result r = std::to_chars(a, a + sizeof a, nValu);
    s += QLatin1String(a, r.ptr - a);
}

QString FlotText(float fValu) { return SnglText(fValu, Appl.DcmlSymb); }

bool TextToShrt(const QString &sTok, int16_t &nValu) { return EntrInt16(sTok, nValu); }
bool TextToLong(const QString &sTok, int32_t &nValu) { return EntrInt32(sTok, nValu); }
bool TextToFlot(const QString &sTok, float &fValu) { return EntrFlot(sTok, fValu); }

QString BitsText(int32_t nBits)
{
    QString s = QStringLiteral("0");
    // The value 5 has bits 0 and 2 set and gives "0 1 3". The unsigned cast lets bit 31 be tested
    // like the others.
    for (int i = 0; i < 32; ++i)
        if (uint32_t(nBits) & (1u << i)) {
            s += QLatin1Char(' ');
            IntTextAdd(s, i + 1);
        }
    return s;
}

QString LineEnd(int16_t &nLine)
{
    ++nLine;
    return CRLF;
}

QString KywdText(const QStringList &lKywd, int nCode)
{
    return nCode >= 0 && nCode < lKywd.size() ? lKywd[nCode] : QString::number(nCode);
}
