/*
 * Answers separator and language id questions from one process-wide override while it is set, and
 * otherwise from the system locale, which is asked again on each call. Setting the override
 * replaces all its fields at once, and clearing it brings the system's answers back. No lock
 * guards it, so it must not change while another thread is asking.
 */
#include "platform/LoclFacts.h"

#include <QLocale>
#include <optional>

namespace {
std::optional<LoclOverride> Ovrd;
}

void LoclOverrideSet(const LoclOverride &o) { Ovrd = o; }
void LoclOverrideClr() { Ovrd.reset(); }

QString LoclQuery(LoclItem eItem)
{
    // An override field left empty is returned empty; it does not fall back to the system's value.
    if (Ovrd) {
        switch (eItem) {
        case LoclItem::ListSep: return Ovrd->sListSep;
        case LoclItem::Decimal: return Ovrd->sDecimal;
        case LoclItem::Thousand: return Ovrd->sThousand;
        }
    }
    const QLocale l = QLocale::system();
    switch (eItem) {
    case LoclItem::ListSep:
        // Locales that write a decimal comma separate lists with a semicolon.
        return l.decimalPoint() == QLatin1String(",") ? QStringLiteral(";") : QStringLiteral(",");
    case LoclItem::Decimal: return l.decimalPoint();
    case LoclItem::Thousand: return l.groupSeparator();
    }
    return {};
}

int LoclLangId()
{
    if (Ovrd)
        return Ovrd->nLangId;
    const QLocale l = QLocale::system();
    struct Id { QLocale::Language lang; QLocale::Territory terr; int id; };
    static const Id ids[] = {
        {QLocale::English, QLocale::UnitedStates, 1033}, {QLocale::English, QLocale::UnitedKingdom, 2057},
        {QLocale::English, QLocale::Canada, 4105},       {QLocale::English, QLocale::Australia, 3081},
        {QLocale::German, QLocale::Germany, 1031},       {QLocale::French, QLocale::France, 1036},
        {QLocale::Spanish, QLocale::Spain, 3082},        {QLocale::Italian, QLocale::Italy, 1040},
        {QLocale::Dutch, QLocale::Netherlands, 1043},    {QLocale::Portuguese, QLocale::Brazil, 1046},
    };
    // Language and territory must both match: German with Austria misses the German row and goes
    // on to the fallbacks below.
    for (const Id &i : ids)
        if (i.lang == l.language() && i.terr == l.territory())
            return i.id;
    // The C locale is what an unconfigured machine runs with; it reads as US English.
    if (l.language() == QLocale::C)
        return 1033;
    return 0x0800 | int(l.language());
}
