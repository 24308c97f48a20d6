#pragma once
// The focus-and-validation protocol of entry fields, shared by every window. Number entry, the
// text routines of reports and a process input's raw text have headers of their own; they are
// included here for the files that take them from here.
#include "model/EntrNmbr.h"
#include "model/PinpText.h"
#include "model/RptText.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>

class QFocusEvent;
class QLineEdit;
class QWidget;

// True when the last field validation refused its value. Set by FocusBack, cleared by FocusTest
// and FocusValidate.
inline bool FocusFail = false;

// The focus-and-validation protocol. A field checks its value when it loses the focus (its leave
// check: FieldBind's LostFocus, or FieldLeave from a field's own event filter); a check that
// refuses shows its message and calls FocusBack. A mouse click on any other control of the window
// runs the check once first: accepted, the click takes effect; refused, the click is dropped and
// the focus stays in the field. A tab control takes part when it takes the focus on a click
// (FormInit sees to that).
//
// A control that acts on validated fields starts with FocusTest on itself and does nothing when
// it answers true: the focus moves to the control, the field that had it validates. When a key
// (shortcut, default button) already moved the focus and the check refused, FocusTest answers
// true once without checking again. It yields (the check may show a message): it answers true as
// well when the control's window closed or went meanwhile.
bool FocusTest(QWidget *pCtrl);
// A field that refuses its value takes the focus back.
void FocusBack(QWidget *pCtrl);
// A field's refusal: its message (OK only), and the focus back in the field (FocusBack).
void EntrRefuse(QWidget *pFld, const QString &sText);
// The start of an OK or Done handler over entry fields, so that a refused value is said once: the
// focused field's leave check runs through FocusTest (a refusal shows its message there); then each
// field given that shows on screen is checked by fnTest, since it may have been filled without
// ever having had the focus, and the first refused shows sText through EntrRefuse. True when the
// handler stops there.
struct EntrDoneFld {
    QWidget *pFld;
    std::function<bool()> fnTest;
    QString sText;
};
bool EntrDoneTest(QWidget *pCtrl, std::initializer_list<EntrDoneFld> aFld = {});
// After a message box that still accepted the value: the focus passes through the edited field
// and returns to the active control.
void FocusRedo(QWidget *pActv, QWidget *pEdit);
// Forces the field's validation (a spin button does this before it steps): true when refused, or
// when the field's window closed or went meanwhile.
bool FocusValidate(QWidget *pFld, QWidget *pOthr);
// Runs fnCheck as pFld's leave check under the protocol above; a field with an event filter of its
// own calls it on FocusOut (a focus lost to another window or a menu is no leave).
void FieldLeave(QWidget *pFld, QFocusEvent *e, const std::function<void()> &fnCheck);
// Selects the whole text of a text box.
void SelAllText(QWidget *pCtrl);

// Hooks a text field into the validation protocol. Gaining the focus selects all and runs
// GotFocus; losing it (to another control of the program) runs LostFocus, which converts and
// checks the text and, when it refuses, shows its message and calls FocusBack. Enter runs
// LostFocus then GotFocus; Esc puts Stored() back into the field. Both keys are swallowed.
struct FieldHooks {
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    std::function<QString()> Stored;
};
void FieldBind(QLineEdit *pFld, FieldHooks h);

// A field's leave handler in one call: converts the field's text (EntrInt16, EntrInt32); when
// refused, shows EntrRngText (OK only), returns the focus to the field (FocusBack) and answers false.
bool EntrInt16Take(QLineEdit *pFld, int16_t &n, int16_t nMin, int16_t nMax);
bool EntrInt32Take(QLineEdit *pFld, int32_t &n, int32_t nMin, int32_t nMax);
