#pragma once
// The text routines of reports, logs and CSV files.
#include <QString>
#include <cstdint>

QString CsvQuote(const QString &s);
// Quoted only when it holds the list separator (Appl.ListSep) or a double quote.
QString CsvQuoteIf(const QString &s);
// Width >= 0: left-justified, cut on the right; negative: right-justified, cut on the left.
QString FldPad(const QString &s, int16_t nWdth);
// Centred in |width| characters; an odd blank goes to the left, an odd excess is cut on the right.
QString FldCntr(const QString &s, int16_t nWdth);
QString FldCntrTrim(const QString &s, int16_t nWdth);
// Upper-case hexadecimal in exactly nWdth digits (a negative value as 8 digits of two's complement).
QString HexFld(int32_t nValu, int16_t nWdth);
// A number pattern that shows x with n digit characters: "0" or "0." and zeros.
QString DgtsFmat(float x, int16_t n);
// 517 gives "2.05"; with revision 3, "2.05.003".
QString VrsnText(int32_t nVrsn);
QString VrsnRvsnText(int32_t nVrsn, int32_t nRvsn);
// A number in a pattern of "0" and "#" digits with an optional decimal part ("#0.00", "0.0000")
// and an optional exponent ("0.0e+00"), in the locale's decimal symbol (Appl.DcmlSymb).
QString NumFmat(double x, const QString &sPtrn);
