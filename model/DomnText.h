#pragma once
// Texts of the measurement that several windows and reports share.
#include <QString>
#include <cstdint>

// "pulse frequency", "flow rate" or "differential pressure", first letter upper-cased on request.
QString PrmIName(int16_t nDevc, int16_t nPrmInpt, bool bCapt);
// "" for US English, else "u": "Vapo" + VapoSpel() + "r".
QString VapoSpel();
