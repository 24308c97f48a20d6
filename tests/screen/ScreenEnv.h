#pragma once
// What a window owes on a real screen of 1366 x 768 with a window manager's frames: it lies within
// the window area (below the main menu) or the screen, it is not squeezed below what its layout
// needs, no two visible controls of one parent overlap, no control sticks out of its parent, and
// every text fits (FormTextFaults; a grid's cells and a box's text too). Screenshots go into the
// build folder for a person to look at.
#include <QString>
#include <QStringList>

class QWidget;

inline constexpr const char *ScreenGeom = "1366x768x24";
inline constexpr int ScreenW = 1366, ScreenH = 768;

// The build folder's screenshots, one PNG per window and state.
QString ScreenShotDir();

// Lets the window manager and the layouts settle: events, then a pause, until nothing is pending.
void ScreenSettle(int nMs = 150);

// Every fault of the window as it stands, one line each; empty when it keeps them all.
QStringList ScreenFaults(const QWidget *pForm);
// The two parts on their own, for the checks' own test.
QStringList ScreenPlaceFaults(const QWidget *pForm);
QStringList ScreenOvlpFaults(const QWidget *pForm);
// Texts that a grid's cell or header, or a box, shows cut: wider (or, in a cell, taller) than the
// room they have.
QStringList ScreenCutFaults(const QWidget *pForm);

// The whole screen, as sName.png in the screenshots' folder.
void ScreenShot(const QString &sName);
