/*
 * Builds report and CSV text: quoting, fixed-width fields, hexadecimal, version codes and numbers
 * shown by a pattern. The field routines pad generously and then cut, so one expression serves
 * both short and long input. NumFmat does the most work: it splits the pattern, rounds the value
 * with a local helper and puts in the locale's decimal symbol last.
 */
#include "model/RptText.h"

#include "model/ApplGlob.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

QString CsvQuote(const QString &s)
{
    QString t = s;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString CsvQuoteIf(const QString &s)
{
    // An empty separator counts as contained in every string, so without the first test all texts
    // would be quoted.
    const bool bSep = !Appl.ListSep.isEmpty() && s.contains(Appl.ListSep);
    if (bSep || s.contains(QLatin1Char('"')))
        return CsvQuote(s);
    return s;
}

QString FldPad(const QString &s, int16_t nWdth)
{
    if (nWdth >= 0)
        return (s + QString(nWdth, QLatin1Char(' '))).left(nWdth);
    const int w = -int(nWdth);
    return (QString(w, QLatin1Char(' ')) + s).right(w);
}

QString FldCntr(const QString &s, int16_t nWdth)
{
    const int w = std::abs(int(nWdth));
    const QString b(w, QLatin1Char(' '));
    // With blanks on both sides, the start point settles both padding and cutting. For "ab" in 5
    // characters it is (5 + 2) / 2 = 3, which leaves two blanks before the text and one after.
    return (b + s + b).mid((w + s.size()) / 2, w);
}

QString FldCntrTrim(const QString &s, int16_t nWdth)
{
    QString t = FldCntr(s, nWdth);
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

QString HexFld(int32_t nValu, int16_t nWdth)
{
    if (nWdth <= 0)
        return QString();
    const QString h = QString::number(uint32_t(nValu), 16).toUpper();
    return (QString(nWdth, QLatin1Char('0')) + h).right(nWdth);
}

QString DgtsFmat(float x, int16_t n)
{
    if (!std::isfinite(x))
        return QStringLiteral("0");
    // The length is that of the rounded-down whole part, and a minus sign counts as a digit. For
    // 12.5 and n = 6 it is 2, giving "0.0000"; for -2.5 it is the length of "-3", also 2.
    const int a = int(QString::number(std::floor(double(x)), 'f', 0).size());
    if (a >= n)
        return QStringLiteral("0");
    return QStringLiteral("0.") + QString(n - a, QLatin1Char('0'));
}

QString VrsnText(int32_t nVrsn)
{
    // The low byte is printed in decimal, so 0x210 reads "2.16".
    return QStringLiteral("%1.%2").arg(nVrsn / 256).arg(nVrsn % 256, 2, 10, QLatin1Char('0'));
}

QString VrsnRvsnText(int32_t nVrsn, int32_t nRvsn)
{
    return VrsnText(nVrsn) + QStringLiteral(".%1").arg(nRvsn, 3, 10, QLatin1Char('0'));
}

QString NumFmat(double x, const QString &sPtrn)
{
    // The exponent part starts at the first "e" or "E" that a sign follows. Plain scans, not
    // patterns: start-up formats its limits here before the first window shows.
    qsizetype e = -1;
    for (qsizetype i = 0; i + 1 < sPtrn.size() && e < 0; ++i)
        if ((sPtrn[i] == QLatin1Char('e') || sPtrn[i] == QLatin1Char('E')) &&
            (sPtrn[i + 1] == QLatin1Char('+') || sPtrn[i + 1] == QLatin1Char('-')))
            e = i;
    const QString sMant = e < 0 ? sPtrn : sPtrn.left(e);
    const qsizetype d = sMant.indexOf(QLatin1Char('.'));
    const QString sIntg = d < 0 ? sMant : sMant.left(d);
    const QString sFrac = d < 0 ? QString() : sMant.mid(d + 1);
    // Zeros before the point set the least number of whole digits; "#" there adds none. After the
    // point, zeros are fixed decimals and "#" optional ones.
    const int nIntgMin = int(sIntg.count(QLatin1Char('0')));
    const int nFracReq = int(sFrac.count(QLatin1Char('0')));
    const int nFrac = nFracReq + int(sFrac.count(QLatin1Char('#')));

    auto fixed = [&](double v) {
        QString t = QString::number(v, 'f', nFrac);
        // Optional decimals ("#") go when they are zeros.
        if (nFrac > nFracReq) {
            int nDrop = nFrac - nFracReq;
            while (nDrop-- > 0 && t.endsWith(QLatin1Char('0')))
                t.chop(1);
            if (t.endsWith(QLatin1Char('.')))
                t.chop(1);
        }
        // The sign comes off first so that padding zeros land behind it: -5 in "000" becomes
        // "-005".
        const bool bNeg = t.startsWith(QLatin1Char('-'));
        if (bNeg)
            t.remove(0, 1);
        qsizetype p = t.indexOf(QLatin1Char('.'));
        QString sI = p < 0 ? t : t.left(p);
        const QString sF = p < 0 ? QString() : t.mid(p);
        // A pattern with no "0" before the point drops a lone zero, so 0.5 in "#.00" shows as
        // ".50".
        if (nIntgMin == 0 && sI == QLatin1String("0"))
            sI.clear();
        while (sI.size() < nIntgMin)
            sI.prepend(QLatin1Char('0'));
        t = sI + sF;
        // A value that rounds to zero shows no sign.
        const bool bZero = std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('.'); });
        if (bNeg && !bZero)
            t.prepend(QLatin1Char('-'));
        return t;
    };

    QString t;
    // Infinity and NaN take the plain path, since no exponent can be worked out for them.
    if (e < 0 || !std::isfinite(x)) {
        t = fixed(x);
    } else {
        const QString sExpo = sPtrn.mid(e);
        const int nExpoDgts = std::max(1, int(sExpo.mid(2).count(QLatin1Char('0'))));
        // The mantissa gets as many whole digits as the pattern has places: 12346 in "##0.0e+0"
        // has exponent 4 - 2 = 2 and shows as "123.5e+2".
        const int nIntg = std::max(1, int(sIntg.count(QLatin1Char('0')) + sIntg.count(QLatin1Char('#'))));
        int nExpo = 0;
        double m = x;
        if (x != 0.0) {
            nExpo = int(std::floor(std::log10(std::fabs(x)))) - (nIntg - 1);
            m = x / std::pow(10.0, nExpo);
            // Rounding may carry into one more whole digit.
            if (std::fabs(QString::number(m, 'f', nFrac).toDouble()) >= std::pow(10.0, nIntg)) {
                // For 9.96 in "0.0e+00" the mantissa would round to "10.0", so the exponent goes
                // up to 1 and the result is "1.0e+01".
                ++nExpo;
                m = x / std::pow(10.0, nExpo);
            }
        }
        QString sE = QString::number(std::abs(nExpo));
        while (sE.size() < nExpoDgts)
            sE.prepend(QLatin1Char('0'));
        // A negative exponent shows its sign whatever the pattern says; a plus appears only when
        // the pattern has one.
        const QChar cSign = nExpo < 0 ? QLatin1Char('-') : (sExpo[1] == QLatin1Char('+') ? QLatin1Char('+') : QChar());
        t = fixed(m) + sExpo[0] + (cSign.isNull() ? QString() : QString(cSign)) + sE;
    }
    // This has to come last, because the steps above look for a plain point.
    const QString sDcml = Appl.DcmlSymb.isEmpty() ? QStringLiteral(".") : Appl.DcmlSymb;
    if (sDcml != QLatin1String("."))
        t.replace(QLatin1Char('.'), sDcml);
    return t;
}
