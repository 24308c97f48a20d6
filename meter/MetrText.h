#pragma once
// Small helpers of the meter windows' text boxes.
class QLineEdit;

// Limits typing (and pasting) to nMax characters, as a box's maximum input length does. Text put
// into the box by the program is not cut, so that a longer stored or scripted text still meets
// the box's own length check when the box is left.
void TextLimt(QLineEdit *pBox, int nMax);
