#pragma once
// The meter monitor's rows, declared once: the window's box and caption, the report's and CSV's
// label and place, when the report has the line, and the value. The window builds its frames from
// here and the report writes its value lines from here; the report's own lines (tag, stream,
// accumulators, alarm bits) are its own.
#include <QString>
#include <cstdint>
#include <span>

struct MetrOnlnRec;
struct OnlnDataRec;

// The frame of the window that holds the row; None: a line of the report only.
enum class MtrdPnl : uint8_t { None, Comn, Dfme, Linr, Gass, Liqd };

// What the window's box shows.
enum class MtrdBox : uint8_t {
    Valu, // the row's value, emptied without valid data
    Open, // "Click Me": it opens a detail window
    Alrm, // the alarm word; it opens the alarm viewer
    Scan, // the two scan counts, the window's own
    TPfc, // the value, or for a linear gas meter "Click Me" that opens the T&P factors
};

struct MtrdRowRec {
    const char *pKey = nullptr; // pnl<Key>, lbl<Key> and txt<Key> in the window; nullptr: report only
    MtrdPnl ePnl = MtrdPnl::None;
    MtrdBox eBox = MtrdBox::Valu;
    const char *pDsgn = nullptr; // the caption as the window is built
    // The caption a relayout gives (a null text keeps it as it stands); nullptr: pDsgn stays.
    QString (*pCptn)(const MetrOnlnRec &o, bool bTPfc) = nullptr;
    // The value as text; bTPfc the window's T&P factor mode (the report passes false).
    QString (*pValu)(const MetrOnlnRec &o, const OnlnDataRec &d, bool bTPfc) = nullptr;
    // The report's place, label and condition (nullptr: always): lines go in the order of nRpt,
    // rows of one place being alternatives; 0: the report has no line for it.
    int8_t nRpt = 0;
    QString (*pLabl)(const MetrOnlnRec &o) = nullptr;
    bool (*pHas)(const MetrOnlnRec &o) = nullptr;
};

// In the window's order, frame by frame, then the report's own lines.
std::span<const MtrdRowRec> MtrdRowTabl();
