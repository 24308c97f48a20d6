#pragma once
// The prove result views as the proving window sees them: their window names, their open flags,
// the refresh of the open ones after each poll and their closing with the proving window.
#include <QString>

#include <functional>

class QEvent;
class QWidget;

enum PrvgViewIndx { PrvgViewRept, PrvgViewPinp, PrvgViewPuls, PrvgViewCalc, PrvgViewCount };
extern const QString PrvgViewName[PrvgViewCount];
// The open flag of a view: VRslReptOpen, VRslPinpOpen, VRslPulsOpen or VRslCalcOpen.
bool &PrvgViewFlag(int nView);

// Form_Rfsh(bFmat) on each view whose flag is set, in the order report, process input, pulse
// counts, calculations; a view that cannot refresh is skipped.
void PrvgViewRfsh(bool bFmat);
// Form_Rfsh(bFmat) on one view when its flag is set.
void PrvgViewRfshOne(int nView, bool bFmat);
// The detail views from nFrst on (calculations, pulse counts, process input), then the report
// view when nFrst is PrvgViewRept: each flag cleared, then its window closed.
void PrvgViewClos(int nFrst = PrvgViewRept);
// Opens a view (loading it when needed), gives it the focus and sets its flag.
bool PrvgViewOpen(int nView);
// Registers the four views with core's openers.
void PrvgViewReg();

// For a window's event(): calls fn whenever the window becomes the active one, as a child window
// when its frame is activated, as a window of its own when it is.
void PrvgActvWatch(QWidget *pForm, QEvent *e, const std::function<void()> &fn);
