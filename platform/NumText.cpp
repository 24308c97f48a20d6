#include "NumText.h"

#include <cmath>
#include <cstdio>

QString SnglText(float fValu, const QString &sDcml)
{
    if (std::isnan(fValu))
        return QStringLiteral("NaN");
    if (std::isinf(fValu))
        return fValu < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    if (fValu == 0.0f)
        return QStringLiteral("0");
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.7G", double(fValu));
    QString s = QString::fromLatin1(buf);
    // Drop trailing zeros of the mantissa, and the point itself when nothing follows it.
    qsizetype e = s.indexOf(QLatin1Char('E'));
    QString mant = e < 0 ? s : s.left(e);
    QString expo = e < 0 ? QString() : s.mid(e);
    if (mant.contains(QLatin1Char('.'))) {
        while (mant.endsWith(QLatin1Char('0')))
            mant.chop(1);
        if (mant.endsWith(QLatin1Char('.')))
            mant.chop(1);
    }
    if (!expo.isEmpty()) {
        // Two exponent digits at least, as "E+07".
        const QChar sign = expo.size() > 1 ? expo[1] : QLatin1Char('+');
        QString dgts = expo.mid(2);
        while (dgts.size() > 2 && dgts.startsWith(QLatin1Char('0')))
            dgts.remove(0, 1);
        while (dgts.size() < 2)
            dgts.prepend(QLatin1Char('0'));
        expo = QStringLiteral("E") + sign + dgts;
    }
    s = mant + expo;
    const QString d = sDcml.isEmpty() ? QStringLiteral(".") : sDcml;
    if (d != QLatin1String("."))
        s.replace(QLatin1Char('.'), d);
    return s;
}
