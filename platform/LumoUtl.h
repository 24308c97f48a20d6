#pragma once
// The utility routines the program hands its bit masks, register texts, accumulators and packed
// date-times to. Registers are 16-bit words in register order.
#include <cstddef>
#include <cstdint>
#include <QByteArray>
#include <QString>

// Bit n of a word is 2^n. The test answers exactly 1 or 0: callers put it straight into check boxes.
void LumoBitMskSet(int32_t &nMask, int nBit);
void LumoBitMskClr(int32_t &nMask, int nBit);
int LumoBitMskTst(int32_t nMask, int nBit);

// A plain byte copy (used for bit-exact reinterpretation of 32-bit values).
void LumoUtil_cpy(void *pDest, const void *pSrc, size_t nBytes);

// Characters from registers: the first character in the high byte; reading stops at NUL.
// bBuf receives at most nLen characters; the answer is the count taken.
int LumoUtil_szR(QByteArray &bBuf, const uint16_t *pWord, int nLen);
// Characters into (nLen + 1) / 2 registers; a short text pads with NUL, an odd length leaves the
// low byte of the last register NUL.
void LumoUtil_szW(uint16_t *pWord, const QByteArray &bText, int nLen);

// An accumulator from two registers in register order. Plain: high word << 16 | low word.
// Split-double: high word * 10000 + low word.
uint32_t LumoUtil_acR(const uint16_t *pWord, bool bSplt, int nRsvd = 0);

// Packed date-time: seconds since 1996-01-01 00:00:00, its text laid out "1996-01-01.00:00:00".
inline constexpr const char *DttmTmpl = "1996-01-01.00:00:00";
uint32_t LumoDttmSys();
// Overwrites the 19-character buffer with the text of nDttm.
void LumoDttmUpk(uint32_t nDttm, QByteArray &bBuf);
// Packs such a text; a text that is not a date-time in range packs to 0.
uint32_t LumoDttmPak(const QByteArray &bText);
// Test hook: a fixed "now" for LumoDttmSys (0 = the clock).
void LumoDttmSysFix(uint32_t nDttm);
