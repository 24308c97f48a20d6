#pragma once
// Field binding of the site and prover editors.
#include "forms/EntryUtil.h"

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

#include <cstdint>
#include <limits>

// A whole number of a field nBits (16 or 32) wide, through the program's entry conversion.
inline bool SiteEntrIntg(const QString &sText, int nBits, int32_t &n)
{
    if (nBits == 16)
        return EntrInt32(sText, n, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
    return EntrInt32(sText, n);
}
