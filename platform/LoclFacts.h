#pragma once
// The user's locale as the program asks for it: separators and the language id.
#include <QString>

enum class LoclItem { ListSep, Decimal, Thousand };

// The raw answer for an item; empty when the locale gives none.
QString LoclQuery(LoclItem eItem);
// The user's default language id (1033 is English, United States).
int LoclLangId();

// Tests pin the locale: an override answers in place of the system until cleared.
struct LoclOverride {
    QString sListSep, sDecimal, sThousand;
    int nLangId = 1033;
};
void LoclOverrideSet(const LoclOverride &o);
void LoclOverrideClr();
