/*
 * Supplies the component names, the rule for changing a stream's process code, and the message
 * texts about molar fractions. ZprcClck edits only the work record it is given, while the texts
 * take their wording from the stream list and from MdlTCurr.Mult.
 */
#include "meter/AnlzCnfg.h"

#include "model/ApplGlob.h"
#include "model/MdlType.h"


QString CmptName(int i)
{
    static const char *const aName[24] = {
        "C1 methane",      "N2 nitrogen",       "CO2 carbon dioxide", "C2 ethane",
        "C3 propane",      "H2O water",         "H2S hydrogen sulphide", "H2 hydrogen",
        "CO carbon monoxide", "O2 oxygen",      "iC4 iso-butane",     "nC4 normal butane",
        "iC5 iso-pentane", "nC5 normal pentane", "C6 hexane",         "C7 heptane",
        "C8 octane",       "C9 nonane",         "C10 decane",         "He helium",
        "Ar argon",        "neoC5 neopentane",  "Ux user1",           "Uy user2",
    };
    return i >= 0 && i < 24 ? QString::fromLatin1(aName[i]) : QString();
}

// Streams count from 1. A stream given code 2 takes over the next one, whose code becomes 0 and
// whose slots move to it; neighbours are released to match. With four streams, {1,1,2,0} and code
// 2 for stream 2 give {1,2,0,1}: stream 4 is freed because stream 3 no longer holds it.
void ZprcClck(CfAzWork &w, int16_t s, int16_t p)
{
    if (s < 1 || s > 4 || w.Prcs[s - 1] == p)
        return;
    const int16_t n = MdlTCurr.Strs;
    auto low = [&](int16_t k) {
        // A stream beyond the meter's count is not revived.
        if (k <= n)
            w.Prcs[k - 1] = 1;
    };
    if (s > 1 && (w.Prcs[s - 2] & 2))
        w.Prcs[s - 2] = 1;
    if (p == 2 && s < 4) {
        if (s + 1 < 4 && (w.Prcs[s] & 2))
            low(int16_t(s + 2));
        w.Prcs[s] = 0;
        for (int16_t &k : w.Slot)
            if (k == s + 1)
                k = s;
    }
    if (p == 1 && s < 4 && (w.Prcs[s - 1] & 2))
        low(int16_t(s + 1));
    w.Prcs[s - 1] = p;
}

// Gives "stream 2", "streams 1 and 2" or "streams 1, 2, and 3".
QString StrmListText(const QList<int16_t> &lStrm)
{
    QString s = lStrm.size() > 1 ? QStringLiteral("streams") : QStringLiteral("stream");
    for (qsizetype j = 0; j < lStrm.size(); ++j) {
        if (j > 0 && j == lStrm.size() - 1)
            s += QStringLiteral(" and");
        s += QLatin1Char(' ') + QString::number(lStrm[j]);
        if (lStrm.size() > 2 && j < lStrm.size() - 1)
            s += QLatin1Char(',');
    }
    return s;
}

// Without multiple streams the text begins with "The" and leaves out the list; otherwise streams 1
// and 3 give "Some molar fractions" and "(streams 1 and 3)".
QString CmptDslcText(const QList<int16_t> &lStrm)
{
    const bool bMany = lStrm.size() > 1;
    const QString sPlur = bMany ? QStringLiteral("s") : QString();
    const QString sLead = !MdlTCurr.Mult ? QStringLiteral("The") : bMany ? QStringLiteral("Some") : QStringLiteral("A");
    return sLead + QStringLiteral(" molar fraction") + sPlur + QStringLiteral(" for this component ") +
           (bMany ? QStringLiteral("are") : QStringLiteral("is")) + QStringLiteral(" non-zero") +
           (MdlTCurr.Mult ? QStringLiteral(" (") + StrmListText(lStrm) + QLatin1Char(')') : QString()) +
           QStringLiteral("; deselecting this component will set ") +
           (bMany ? QStringLiteral("those") : QStringLiteral("that")) + QStringLiteral(" molar fraction") + sPlur +
           QStringLiteral(" to zero.") + CRLF + QStringLiteral("Continue ?");
}

QString CmptRvewText(const QList<int16_t> &lStrm)
{
    return QStringLiteral("Be sure to review the molar analys") +
           (lStrm.size() > 1 ? QStringLiteral("es") : QStringLiteral("is")) +
           (MdlTCurr.Mult ? QStringLiteral(" for ") + StrmListText(lStrm) : QString()) + QLatin1Char('.');
}
