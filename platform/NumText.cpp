/*
 * Turns a float into text in stages: special values return early, the rest go through snprintf,
 * mantissa and exponent are tidied separately in local buffers, and the caller's decimal symbol
 * goes in last.
 */
#include "platform/NumText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

QString SnglText(float fValu, const QString &sDcml)
{
    if (std::isnan(fValu))
        return QStringLiteral("NaN");
    if (std::isinf(fValu))
        return fValu < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    // Negative zero compares equal too, so it gives "0" where the format below would give "-0".
    if (fValu == 0.0f)
        return QStringLiteral("0");
    char buf[40];
    const int n = std::snprintf(buf, sizeof buf, "%.7G", double(fValu));
    // Laid out in place: the trailing zeros of the mantissa go, and the point itself when nothing
    // follows it; the exponent keeps two digits at least, as "E+07".
    const char *pEnd = buf + std::max(0, std::min(n, int(sizeof buf) - 1));
    const char *pExpo = std::find(static_cast<const char *>(buf), pEnd, 'E');
    const char *pMant = pExpo;
    // Only a mantissa with a point may lose zeros; without this test "100" would shrink to "1".
    if (std::find(static_cast<const char *>(buf), pMant, '.') != pMant) {
        while (pMant > buf && pMant[-1] == '0')
            --pMant;
        if (pMant > buf && pMant[-1] == '.')
            --pMant;
    }
    char out[48];
    char *p = std::copy(static_cast<const char *>(buf), pMant, out);
    if (pExpo != pEnd) {
        *p++ = 'E';
        *p++ = pExpo + 1 < pEnd ? pExpo[1] : '+';
        const char *pDgts = std::min(pExpo + 2, pEnd);
        // A three-digit exponent such as "007" becomes "07", while "12" stays as it is.
        while (pEnd - pDgts > 2 && *pDgts == '0')
            ++pDgts;
        for (auto k = pEnd - pDgts; k < 2; ++k)
            *p++ = '0';
        p = std::copy(pDgts, pEnd, p);
    }
    QString s = QString::fromLatin1(out, p - out);
    const QString d = sDcml.isEmpty() ? QStringLiteral(".") : sDcml;
    if (d != QLatin1String("."))
        s.replace(QLatin1Char('.'), d);
    return s;
}
