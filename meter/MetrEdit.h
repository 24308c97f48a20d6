#pragma once
// The logic behind the meter configuration window, over the project's records: the copy from
// another meter, the stream-option bits a meter may use, the tab of an accumulated quantity, and
// the exchange of one meter with the module (Read and Write).
#include <QString>
#include <cstdint>

class QWidget;
struct MetrPartFail;

// False when meter t (the target) is enabled and meter s differs in classification word or
// product group: an enabled meter cannot change what it measures.
bool CpMtAlow(int16_t t, int16_t s);
// Meter s's whole record over meter t's, keeping t's tag, its PLC image addresses and its
// enable bit.
void CpMtCopy(int16_t t, int16_t s);

// The stream-option bits meter m may use: bit 15 (stream enable) on a module type with several
// streams, bits 7 and 8 (factor precision and K-factor curve) for a linear meter.
int32_t SoptMask(int16_t m);
// Tab of tabAcFR that holds accumulated quantity q (0 mass, 1 energy, 2 volume).
int16_t AcfrTab(int16_t q);

// The report after Write: one line for each kind of part that failed, naming the streams on a
// module type with several streams; empty when nothing failed.
QString MetrWritText(const MetrPartFail &fail);

// Reads meter m from the module into the project on behalf of frmForm. True when the record was
// replaced (the project is then marked changed); a read that fails part-way puts the project's
// record back as it was.
bool MetrRead(int16_t m, QWidget *frmForm);
// Writes meter m after the question: its groups, the analyses of its slots, its curves; reports
// what failed, polls the meter's image and re-selects meter m. True when the groups were written.
bool MetrWrit(int16_t m, QWidget *frmForm);
