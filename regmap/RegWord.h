#pragma once
// Codecs between a register image (a span of 16-bit data words) and the program's values. A word
// outside the span reads as 0 and is not written, as the Modbus control's own data words behave,
// so an image can be decoded and encoded without a control. 32-bit values take words n (high
// half) and n + 1 (low half).
#include <QString>
#include <cstdint>
#include <span>

using RegWords = std::span<uint16_t>;
using RegWordsC = std::span<const uint16_t>;

// A 32-bit value as two 16-bit words, high word and low word, bit for bit.
int32_t PairLong(uint16_t nHi, uint16_t nLo);
float PairFlot(uint16_t nHi, uint16_t nLo);
void PairSplt(int32_t nValu, uint16_t &nHi, uint16_t &nLo);
void PairSplt(float nValu, uint16_t &nHi, uint16_t &nLo);

int16_t RegWordGet(RegWordsC w, int n);
int32_t RegWordGetU(RegWordsC w, int n);
// The low 16 bits of the value, whatever its sign.
void RegWordPut(RegWords w, int n, int32_t nValu);
int32_t RegLongGet(RegWordsC w, int n);
void RegLongPut(RegWords w, int n, int32_t nValu);
float RegFlotGet(RegWordsC w, int n);
void RegFlotPut(RegWords w, int n, float fValu);
// Text: two characters a word, the first in the high byte, (nLen + 1) / 2 words; reading stops at
// NUL. The text comes back as the words hold it (XferText cleans a module's text).
QString RegStrgGet(RegWordsC w, int n, int nLen);
void RegStrgPut(RegWords w, int n, const QString &sText, int nLen);
// An accumulator: high word << 16 | low word, or high * 10000 + low when split-double.
uint32_t RegAcumGet(RegWordsC w, int n, bool bSplt);
// A packed date-time (a long) as its text; 0, a clock never set, as sNone.
QString RegDttmText(RegWordsC w, int n, const QString &sNone = QString());
