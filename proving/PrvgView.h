#pragma once
// The prove result views as the proving window sees them: their window names, whether they are
// open, the refresh of the open ones after each poll and their closing with the proving window.
#include <QString>

enum PrvgViewIndx { PrvgViewRept, PrvgViewPinp, PrvgViewPuls, PrvgViewCalc, PrvgViewCount };
extern const QString PrvgViewName[PrvgViewCount];
// The view's window is open (the window registry knows).
bool PrvgViewIsOpen(int nView);

// Form_Rfsh(bFmat) on each open view, in the order report, process input, pulse counts,
// calculations; a view that cannot refresh is skipped.
void PrvgViewRfsh(bool bFmat);
// Form_Rfsh(bFmat) on one view when it is open.
void PrvgViewRfshOne(int nView, bool bFmat);
// The detail views from nFrst on (calculations, pulse counts, process input), then the report
// view when nFrst is PrvgViewRept, closed.
void PrvgViewClos(int nFrst = PrvgViewRept);
// Opens a view (loading it when needed) and gives it the focus.
bool PrvgViewOpen(int nView);
// Registers the four views with the window framework's openers.
void PrvgViewReg();
