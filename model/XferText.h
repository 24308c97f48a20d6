#pragma once
// Texts read from the module: control characters become blanks (a damaged or foreign register
// must not put line breaks or escapes into the project file or a window), then the blanks around
// the text are dropped.
#include <QString>

inline QString XferText(const QString &s)
{
    QString t = s;
    for (QChar &c : t)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    return t.trimmed();
}
