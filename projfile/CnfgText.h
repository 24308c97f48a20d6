#pragma once
// Text forms of the configuration script: the file's code page, the number tokens and the bit
// lists, shared by the writer and the reader.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

// The file is 8-bit text in the Windows-1252 code page. Characters the code page lacks are
// written as "?"; bytes it leaves undefined read back as the control character of that value.
QByteArray CnfgEncode(const QString &sText);
QString CnfgDecode(const QByteArray &bText);

// A text written into or read from the file never carries a control character: each one becomes
// a blank, so that no name can end a line, forge a key or hide what follows.
QString CnfgScrub(const QString &sText);

// Blanks (only blanks) removed from both ends.
QString TrimBlnk(const QString &s);

// Number tokens as the user's locale writes and reads them.
QString IntText(int64_t nValu);
// Appends IntText(nValu) to s without making a string of it first: the writer builds each line
// in place.
void IntTextAdd(QString &s, int64_t nValu);
QString FlotText(float fValu);
// Integer conversion: the locale's number form, a fraction rounded to the nearest integer with
// halves to the even neighbour; false when the token is no number or does not fit.
bool TextToShrt(const QString &sTok, int16_t &nValu);
bool TextToLong(const QString &sTok, int32_t &nValu);
bool TextToFlot(const QString &sTok, float &fValu);

// "0" followed by the 1-based numbers of the set bits.
QString BitsText(int32_t nBits);

// Appends CR LF and counts the line.
QString LineEnd(int16_t &nLine);

// A keyword from a fixed list by its code; a code outside the list is written as its number,
// which the reader then refuses like any unknown keyword.
QString KywdText(const QStringList &lKywd, int nCode);
