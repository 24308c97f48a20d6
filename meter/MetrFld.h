#pragma once
// The rules behind the meter's fields, over the project's records: the classification choices
// that reset a meter, the rounding of the reference conditions, the unit choices, and the checks
// of the orifice and meter tube geometry.
#include <QString>
#include <cstdint>

// The five classification choices of a meter.
enum ClssKind : int { ClssPrdG, ClssDvce, ClssMsys, ClssDnsU, ClssPrmI };
// Meter m takes choice nValu of that kind (a product group, or the index of the option chosen).
// False, changing nothing, for an enabled meter or a choice equal to the stored one; otherwise the
// meter is reset to the defaults of its new classification, and its module image follows unless
// it holds polled data.
bool ClssChng(int16_t m, ClssKind eKind, int16_t nValu);

// x to the nearest step of 1 / nFctr, in single precision, halves to even.
float RfncRond(float x, float nFctr);

// A unit choice of meter m: slot is the UnitCnfg word (-2 the measured quantity, -1 the flow-rate
// period of the indicated quantity, 0..9 the unit codes). False when the code is the stored one.
// A new measured quantity takes the system's default flow input unit (3 SI, 10 US). The unit
// texts are rebuilt and the module image follows unless it holds polled data.
inline constexpr int UnitSlotQnty = -2;
inline constexpr int UnitSlotPerd = -1;
bool UnitChng(int16_t m, int nSlot, int16_t nCode);
int16_t UnitCodeGet(int16_t m, int nSlot);

// The geometry limits of meter m's module type and unit system: the smallest sensible orifice
// and meter tube diameters.
float DfmeOrfcMin(int16_t m);
float DfmeTubeMin(int16_t m);
// For a cone or wedge the bound is the square root of 1 - b^2, else a.
float BetaLmt(float a, float b, bool bCone);

// The closing check of the orifice dialog on meter m's stored diameters: empty when sound, else
// the problem (as "Diameters of zero"), the word of the question and which field to correct
// (0 orifice, 1 tube).
struct DfmeProb {
    QString sText;
    QString sWord;
    int nFld = 0;
};
DfmeProb DfmeChek(int16_t m);
