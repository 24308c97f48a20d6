#pragma once
// Numbers typed by the user, in the user's locale.
#include <QString>
#include <cstdint>
#include <limits>

// Numbers typed by the user (and number tokens of the project file), in the user's locale: an
// optional sign, digits with the locale's decimal symbol (Appl.DcmlSymb; its thousands separator
// Appl.ThouSep is passed over), an optional exponent ("-1,5E-3" where the symbol is a comma).
// Empty text, blanks, "inf", "nan", hexadecimal or any other text is refused. On refusal the
// result is left as it was.
//   EntrFlot   a 32-bit float; beyond the float range refused.
//   EntrInt16, EntrInt32
//              a whole number: a fraction is rounded to the nearest, halves to the even neighbour
//              ("2.5" gives 2, "3.5" gives 4); outside nMin..nMax refused, never wrapped.
//   EntrRngText
//              the field's range message: "Value must lie between 1 and 247."
bool EntrDbl(const QString &sText, double &x);
bool EntrFlot(const QString &sText, float &x);
bool EntrInt16(const QString &sText, int16_t &n, int16_t nMin = std::numeric_limits<int16_t>::min(), int16_t nMax = std::numeric_limits<int16_t>::max());
bool EntrInt32(const QString &sText, int32_t &n, int32_t nMin = std::numeric_limits<int32_t>::min(), int32_t nMax = std::numeric_limits<int32_t>::max());
QString EntrRngText(int32_t nMin, int32_t nMax);
