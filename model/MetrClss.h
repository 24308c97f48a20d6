#pragma once
// A meter's classification and the small records it decides: units, process-input scaling,
// identification texts and densitometer parameters.
#include "model/PjctData.h"

// Derive the eight fields of a classification block from ClssWord and PrdGrup.
void ClassDcod(MetrClss &clss);
// Gas, differential, SI, kg/m3, differential-pressure input.
void ClassRset(MetrClss &clss);

// Zero scale, full scale and default := nValu; a scaled-integer input when bScal is set, else
// floating point.
void IsclDflt(IsclRec &rec, float nValu, bool bScal);
void DvidClr(DvidBlok &blok);

// Primary quantity and period (and the K-factor unit of a differential meter) by device.
void UnitPrmDflt(UnitCnfg &unit, const MetrClss &clss);
// Every unit code of the classification's system, then the unit texts for module type nMdlT.
void UnitDflt(UnitCnfg &unit, int nMdlT, const MetrClss &clss);

inline constexpr int DmtrParmCount = 14;
void DmtrDflt(int nType, std::array<float, DmtrParmCount> &parm);
