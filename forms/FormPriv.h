#pragma once
// Between the window framework's own units: what the registry and the set-up ask of a window's
// lifetime and of the event filters. Not for the windows.
class QMdiSubWindow;
class QObject;
class QTabWidget;
class QWidget;

// A plain widget becomes a child window of the main window; dialogs and windows stay on their own.
bool FormIsChld(const QWidget *p);
// The window's frame, which hides, shows and goes with it.
void FormFrmeSet(QWidget *pForm, QMdiSubWindow *pSub);
// The frame that comes to the front as the window closes.
void FormOpnrSet(QWidget *pForm, QWidget *pOpnr);
// A window has been shown by FormOpen.
void FormOpenCount();

// A window of its own is placed again, by the numbers FormPlace kept, as it shows.
void PlaceWatch(QWidget *pForm);
// The frame takes the size of what its window shows.
void GrowWatch(QMdiSubWindow *pSub);
// The tab control takes the size of the page it shows.
void TabFit(QTabWidget *pTabs);
// No dialog of the program stays minimized (for as long as pOwnr lives).
void DlgFrmeWatch(QObject *pOwnr);
