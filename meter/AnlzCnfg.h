#pragma once
// The analysis set-up of a meter as its two editors see it: component names, the working copy of
// the analysis configuration with its precision rules, the texts built from stream lists, and the
// fraction and tolerance conversions.
#include <QList>
#include <QString>
#include <array>
#include <cstdint>

// Name of component i (0..23), as the check boxes and entry boxes label it.
QString CmptName(int i);

// What the analysis configuration window edits before OK stores it.
struct CfAzWork {
    int32_t Cmap = 0;                 // component selection
    int16_t Nmet = 0;                 // normalization tolerance, units of 0.0001
    std::array<int16_t, 4> Prcs{};    // slot precisions
    std::array<int16_t, 4> Slot{};    // stream slots
};
// Slot s (1..4) asked for precision p (1 low, 2 high): the slot before stops being its master,
// the slot after becomes its extension (streams on it move to s) or a low slot of its own. A slot
// beyond the stream count is never given a precision.
void ZprcClck(CfAzWork &w, int16_t s, int16_t p);

// "stream 2", "streams 1 and 4", "streams 1, 2, and 4".
QString StrmListText(const QList<int16_t> &lStrm);
// The question before deselecting a component non-zero in the streams listed, and the reminder
// after.
QString CmptDslcText(const QList<int16_t> &lStrm);
QString CmptRvewText(const QList<int16_t> &lStrm);
