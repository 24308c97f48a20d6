#pragma once
// The parts of a meter that travel after its configuration groups: the molar analysis of every
// analysis slot its streams use, and for a linear meter the linearization curve of every stream.
// Download Project and the meter window's Write send them the same way.
#include <QString>
#include <cstdint>
#include <functional>

class MbusCtrl;
class QWidget;

// Streams whose part failed: bit s for stream s.
struct MetrPartFail {
    uint32_t Anlz = 0;  // the analysis slot the stream uses was not written
    uint32_t Mfac = 0;  // its meter-factor curve was not written
    uint32_t Kfac = 0;  // its K-factor curve was not written
};

// Writes the analyses of meter m's slots (each slot once, unless the meter treats its analysis as
// a process input) and, for a linear meter, each stream's curve; an ambiguous curve is reported
// at once and skipped. fnStop is asked after every write: when it answers true the routine stops
// and answers false.
bool MetrPartDnld(int16_t m, QWidget *frmForm, MbusCtrl *pOcx, MetrPartFail &fail,
                  const std::function<bool()> &fnStop = {});

// "Meter factor linearization curve for meter 3 stream 2 is ambiguous." and "Cannot download it."
// after a blank line; "K-factor ..." when the stream's option bit 8 is set. The stream is named
// only on a module type with several streams.
QString CrvgAmbgText(int16_t m, int16_t s, int32_t nStrmOpts);
