#pragma once
// Field validation shared by every window, and the text routines of reports, logs and CSV files.
#include <QString>
#include <cstdint>
#include <limits>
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
// true once without checking again.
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
// Forces the field's validation (a spin button does this before it steps): true when refused.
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

// Numbers typed by the user (and number tokens of the project file), in the user's locale: an
// optional sign, digits with the locale's decimal symbol (Appl.DcmlSymb; its thousands separator
// Appl.ThouSep is passed over), an optional exponent ("-1,5E-3" where the symbol is a comma).
// Empty text, blanks, "inf", "nan", hexadecimal or any other text is refused. On refusal the
// result is left as it was.
//   EntrFlot   a 32-bit float; beyond the float range refused.
//   EntrInt16, EntrInt32
//              a whole number: a fraction is rounded to the nearest, halves to the even neighbour
//              ("2.5" gives 2, "3.5" gives 4); outside nMin..nMax refused, never wrapped.
//   EntrRngText
//              the field's range message: "Value must lie between 1 and 247."
//   EntrInt16Take, EntrInt32Take
//              a field's leave handler in one call: converts the field's text; when refused, shows
//              EntrRngText (OK only), returns the focus to the field (FocusBack) and answers false.
bool EntrDbl(const QString &sText, double &x);
bool EntrFlot(const QString &sText, float &x);
bool EntrInt16(const QString &sText, int16_t &n, int16_t nMin = std::numeric_limits<int16_t>::min(), int16_t nMax = std::numeric_limits<int16_t>::max());
bool EntrInt32(const QString &sText, int32_t &n, int32_t nMin = std::numeric_limits<int32_t>::min(), int32_t nMax = std::numeric_limits<int32_t>::max());
QString EntrRngText(int32_t nMin, int32_t nMax);
bool EntrInt16Take(QLineEdit *pFld, int16_t &n, int16_t nMin, int16_t nMax);
bool EntrInt32Take(QLineEdit *pFld, int32_t &n, int32_t nMin, int32_t nMax);

// Text routines.
QString CsvQuote(const QString &s);
// Quoted only when it holds the list separator (Appl.ListSep) or a double quote.
QString CsvQuoteIf(const QString &s);
// Width >= 0: left-justified, cut on the right; negative: right-justified, cut on the left.
QString FldPad(const QString &s, int16_t nWdth);
// Centred in |width| characters; an odd blank goes to the left, an odd excess is cut on the right.
QString FldCntr(const QString &s, int16_t nWdth);
QString FldCntrTrim(const QString &s, int16_t nWdth);
// Upper-case hexadecimal in exactly nWdth digits (a negative value as 8 digits of two's complement).
QString HexFld(int32_t nValu, int16_t nWdth);
// A number pattern that shows x with n digit characters: "0" or "0." and zeros.
QString DgtsFmat(float x, int16_t n);
// 517 gives "2.05"; with revision 3, "2.05.003".
QString VrsnText(int32_t nVrsn);
QString VrsnRvsnText(int32_t nVrsn, int32_t nRvsn);
// A number in a pattern of "0" and "#" digits with an optional decimal part ("#0.00", "0.0000")
// and an optional exponent ("0.0e+00"), in the locale's decimal symbol (Appl.DcmlSymb).
QString NumFmat(double x, const QString &sPtrn);

// The text of a process input's raw value: nRaw holds the four raw bytes as one 32-bit value
// (first byte least significant); nFmat is the scaling's raw format (0 scaled integer, 1 4-20 mA,
// -1 floating point). A scaled integer of an input that may be negative (bSgnX) is its low word,
// signed, where the module type keeps such inputs as signed 16-bit words (bSg16, the type's Sg16).
QString PinpRawText(int32_t nRaw, int16_t nFmat, bool bSgnX, bool bFlotFmat, bool bSg16);
QString PinpRawText(const uint8_t pRaw[4], int16_t nFmat, bool bSgnX, bool bFlotFmat, bool bSg16);

// The readings of one 32-bit value.
struct ValuSpltRec {
    float Flot = 0;     // the 32 bits read as a float
    int32_t Lng = 0;    // the value
    int16_t HiI = 0;    // high 16 bits, signed
    int16_t LoI = 0;    // low 16 bits, signed
    int32_t HiU = 0;    // high 16 bits, 0..65535
    int32_t LoU = 0;    // low 16 bits, 0..65535
};
void ValuSplt(ValuSpltRec &r, int32_t nValu);
