#pragma once
// What the meter window's dialog buttons prepare and take back: the process-input rows of a meter,
// the PLC image blocks of a meter, and the meter's three option words edited bit by bit.
#include <QString>
#include <cstdint>

class QWidget;
struct BmapDefn;

// Registers the meter window's dialogs and child windows with the window framework's openers.
void MdlgFormReg();

// The scaling rows of meter m by its classification, in display order (IsclItem).
void MetrIsclRows(int16_t m);

// Fills PlcgParm with the five blocks of meter m; sRtrn is the calling window's caption.
void MetrPlcgFill(int16_t m, const QString &sRtrn);
// After the editor: stores each returned address of meter m that differs, marking the project
// changed for each. Nothing when the editor was cancelled.
void MetrPlcgCopy(int16_t m);

// The meter's option words: control and calculation options of the meter, options of a stream.
enum MetrOptsKind { MoptCtrl, MoptCalc, MoptStrm };
// The editor's definition for meter m (and stream s) as the project holds it now.
void MetrOptsDefn(BmapDefn &d, MetrOptsKind k, int16_t m, int16_t s);
// The editor over pOwnr on the current meter (and stream), which stays the edited one whatever
// happens meanwhile. True when the word changed and was stored (the project is then marked
// changed); the caller refreshes what depends on it.
bool MetrOptsEdit(MetrOptsKind k, QWidget *pOwnr);
