#pragma once
#include <QString>

// A single-precision number as the program shows and writes it: at most 7 significant digits,
// exponent form for large and tiny magnitudes ("1E+12", "1.234568E+07"), the locale's decimal
// symbol (sDcml; "." when empty).
QString SnglText(float fValu, const QString &sDcml = QString());
