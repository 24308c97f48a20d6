#pragma once
// A process input's raw value as text, and the readings of a 32-bit value.
#include <QString>
#include <cstdint>

// The text of a process input's raw value: nRaw holds the four raw bytes as one 32-bit value
// (first byte least significant); nFmat is the scaling's raw format (0 scaled integer, 1 4-20 mA,
// -1 floating point). A scaled integer of an input that may be negative (bSgnX) is its low word,
// signed, where the module type keeps such inputs as signed 16-bit words (bSg16, the type's Sg16).
QString PinpRawText(int32_t nRaw, int16_t nFmat, bool bSgnX, bool bFlotFmat, bool bSg16);
QString PinpRawText(const uint8_t pRaw[4], int16_t nFmat, bool bSgnX, bool bFlotFmat, bool bSg16);

// The readings of one 32-bit value.
struct ValuSpltRec {
    float Flot = 0;     // the 32 bits read as a float
    int32_t Lng = 0;    // the value
    int16_t HiI = 0;    // high 16 bits, signed
    int16_t LoI = 0;    // low 16 bits, signed
    int32_t HiU = 0;    // high 16 bits, 0..65535
    int32_t LoU = 0;    // low 16 bits, 0..65535
};
void ValuSplt(ValuSpltRec &r, int32_t nValu);
