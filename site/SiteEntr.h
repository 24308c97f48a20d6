#pragma once
// Entry conversions of the site and prover editors.
#include "ApplGlob.h"

#include <QString>
#include <cmath>
#include <cstdint>

// A single-precision number typed with the locale's decimal symbol; false for anything else.
inline bool SiteEntrSngl(const QString &sText, float &f)
{
    QString s = sText.trimmed();
    if (s.isEmpty())
        return false;
    if (Appl.DcmlSymb != QStringLiteral("."))
        s.replace(Appl.DcmlSymb, QStringLiteral("."));
    bool bOk = false;
    const double x = s.toDouble(&bOk);
    if (!bOk || !std::isfinite(x) || std::fabs(x) > 3.4028234663852886e38)
        return false;
    f = float(x);
    return true;
}

// A whole number of nBits (16 or 32) typed as a number; a fraction rounds halves to even; false
// when it does not convert or does not fit.
inline bool SiteEntrIntg(const QString &sText, int nBits, int32_t &n)
{
    QString s = sText.trimmed();
    if (s.isEmpty())
        return false;
    if (Appl.DcmlSymb != QStringLiteral("."))
        s.replace(Appl.DcmlSymb, QStringLiteral("."));
    bool bOk = false;
    const double x = s.toDouble(&bOk);
    if (!bOk || !std::isfinite(x))
        return false;
    const double r = std::nearbyint(x);
    const double nMax = nBits == 16 ? 32767.0 : 2147483647.0;
    if (r > nMax || r < -nMax - 1)
        return false;
    n = int32_t(r);
    return true;
}

#include "EntryUtil.h"

#include <QLineEdit>
#include <QPointer>

// FieldBind for the area's windows: a field of a window that is closing (already hidden) does not
// check its text as the focus leaves it, so that no message comes up over a window going away and
// no focus is handed back into it.
inline void SiteFieldBind(QWidget *pForm, QLineEdit *pFld, FieldHooks h)
{
    auto fnLost = std::move(h.LostFocus);
    QPointer<QWidget> p(pForm);
    h.LostFocus = [p, fnLost] {
        if (p && p->isVisible() && fnLost)
            fnLost();
    };
    FieldBind(pFld, std::move(h));
}
