#include "model/EntrNmbr.h"

#include "model/ApplGlob.h"
#include "model/PinpText.h"
#include "model/RptText.h"

#include <QLocale>
#include <cfloat>
#include <charconv>
#include <cmath>

namespace {
// The plain form that files and boxes hold nearly always ("-12.5", "3E+05"): digits with at most
// one point and an exponent, read straight from the characters. Where it reads a finite number
// the general route below reads the same one (both round correctly); anything else, out of range
// included, takes that route.
bool DblPlain(const QString &s, double &x)
{
    const qsizetype n = s.size();
    char a[64];
    if (n > qsizetype(sizeof a))
        return false;
    const QChar *p = s.constData();
    qsizetype i = 0;
    const auto Dgts = [&] {
        const qsizetype k = i;
        for (; i < n && p[i].unicode() >= '0' && p[i].unicode() <= '9'; ++i)
            a[i] = char(p[i].unicode());
        return i > k;
    };
    const auto Take = [&](char c) {
        if (i < n && p[i].unicode() == char16_t(c)) {
            a[i++] = c;
            return true;
        }
        return false;
    };
    Take('-');
    if (!Dgts())
        return false;
    if (Take('.') && !Dgts())
        return false;
    if (Take('E') || Take('e')) {
        if (!Take('+'))
            Take('-');
        if (!Dgts())
            return false;
    }
    double d = 0;
    const auto r = std::from_chars(a, a + n, d);
    if (i != n || r.ec != std::errc() || r.ptr != a + n || !std::isfinite(d))
        return false;
    x = d;
    return true;
}
} // namespace

bool EntrDbl(const QString &sText, double &x)
{
    if (sText.isEmpty())
        return false;
    if ((Appl.DcmlSymb.isEmpty() || Appl.DcmlSymb == QLatin1String(".")) &&
        (Appl.ThouSep.isEmpty() || Appl.ThouSep == QLatin1String(".") || !sText.contains(Appl.ThouSep)) &&
        DblPlain(sText, x))
        return true;
    QString s = sText;
    const QString sDcml = Appl.DcmlSymb.isEmpty() ? QStringLiteral(".") : Appl.DcmlSymb;
    if (!Appl.ThouSep.isEmpty() && Appl.ThouSep != sDcml)
        s.remove(Appl.ThouSep);
    if (sDcml != QLatin1String(".")) {
        // A point where the locale has another decimal symbol is other text, not a decimal point.
        if (s.contains(QLatin1Char('.')))
            return false;
        s.replace(sDcml, QStringLiteral("."));
    }
    // Only plain decimal and exponent forms: no words such as "inf" or "nan", no hexadecimal.
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || u == '.' || u == '+' || u == '-' || u == 'E' || u == 'e'))
            return false;
    }
    bool bOk = false;
    const double d = QLocale::c().toDouble(s, &bOk);
    if (!bOk || !std::isfinite(d))
        return false;
    x = d;
    return true;
}

bool EntrFlot(const QString &sText, float &x)
{
    double d;
    if (!EntrDbl(sText, d) || std::fabs(d) > double(FLT_MAX))
        return false;
    x = float(d);
    return true;
}

namespace {
template <typename T> bool EntrInt(const QString &sText, T &n, double dLo, double dHi)
{
    double d;
    if (!EntrDbl(sText, d))
        return false;
    d = std::nearbyint(d); // the default rounding mode sends halves to the even neighbour
    if (d < dLo || d > dHi)
        return false;
    n = T(d);
    return true;
}
} // namespace

bool EntrInt16(const QString &sText, int16_t &n, int16_t nMin, int16_t nMax)
{
    return EntrInt(sText, n, double(nMin), double(nMax));
}

bool EntrInt32(const QString &sText, int32_t &n, int32_t nMin, int32_t nMax)
{
    return EntrInt(sText, n, double(nMin), double(nMax));
}

QString EntrRngText(int32_t nMin, int32_t nMax)
{
    return QStringLiteral("Value must lie between %1 and %2.").arg(nMin).arg(nMax);
}

