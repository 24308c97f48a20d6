/*
 * Picks shared display texts by device and input codes and by the language setting.
 */
#include "model/DomnText.h"

#include "model/ApplGlob.h"

QString PrmIName(int16_t nDevc, int16_t nPrmInpt, bool bCapt)
{
    // Device 1 decides alone; nPrmInpt then has no effect.
    QString s = nDevc == 1 ? QStringLiteral("pulse frequency")
              : nPrmInpt == 1 ? QStringLiteral("flow rate")
                              : QStringLiteral("differential pressure");
    if (bCapt)
        s[0] = s[0].toUpper();
    return s;
}

QString VapoSpel()
{
    return Appl.UsEnglish ? QString() : QStringLiteral("u");
}
