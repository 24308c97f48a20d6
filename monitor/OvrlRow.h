#pragma once
// The overall monitor's value rows of a meter, declared once: the controls' key, the window's
// caption, the report's label, the unit, whether the meter has the row, and the value. The window,
// its report and its CSV take every row from here.
#include <QString>
#include <span>

struct MetrOnlnRec;
struct OnlnDataRec;

struct OvrlRowRec {
    const char *pKey;  // lbl<Key>, and pnl<Key>(i), txt<Key>(i) and lblUn<Key>(i) of meter i
    const char *pCptn; // the window's caption, also the CSV's label of the primary input
    QString (*pLabl)(const MetrOnlnRec &o);
    QString (*pUnit)(const MetrOnlnRec &o);
    bool (*pHas)(const MetrOnlnRec &o); // a gas meter has no standard or clean-oil rows, a liquid none for energy
    QString (*pValu)(const MetrOnlnRec &o, const OnlnDataRec &d);
    bool bPrim = false; // the primary input's row (below)
};

// In the window's order, top to bottom (frmOvrl::Row).
std::span<const OvrlRowRec> OvrlRowTabl();

// The primary input's row is told two ways. The report names the input (frequency, input flow
// rate or differential pressure) on its text line, shows it unless a linear meter counts pulses,
// and takes the pulse frequency of every linear meter. The window shows the box unless a linear
// meter counts pulses on firmware before 2.05, and takes the frequency only there.
QString OvrlPrimLabl(const MetrOnlnRec &o);
bool OvrlPrimShow(const MetrOnlnRec &o);
bool OvrlPrimShowWndw(const MetrOnlnRec &o);
QString OvrlPrimValuWndw(const MetrOnlnRec &o, const OnlnDataRec &d);
