#pragma once
// Child-window framework: the common set-up of every window, its placement over the main window,
// the colour presets shared by controls of the same role, and the window openers through which
// one area opens another area's window without including it.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

class QAbstractButton;
class QColor;
class QDialog;
class QMdiSubWindow;
class QObject;
class QWidget;

// A colour value written as 0x00BBGGRR.
QColor WinColr(uint32_t nBgr);

// Called first in every window's load handler: the main window's icon, the common look of the
// optional labels lblMbusStat and lblNote, and tab controls that take the focus on a click (so that
// the field left validates first). A window without them only takes the icon.
void FormInit(QWidget *pForm);
// Places the window at a fraction of the main window's client area: x and y from -10 (left, top)
// through 0 (centre) to 10 (right, bottom).
void FormPlace(QWidget *pForm, int16_t x, int16_t y);

// Widens a window of fixed size (the form's twips) so that its caption and the texts of its
// laid-out controls fit in the fonts this platform has; it never narrows below the form's own width.
void FormFit(QWidget *pForm, int nDsgnWdth);

// Runs fnActv whenever the window becomes the active one: as a window of its own when it is
// activated, as a child window when its frame is about to be. It runs once the activation is
// over (the events pending then handled first), and not at all when the window has closed
// meanwhile: a window activates inside the show or the close of another, and no handler of
// activation, show, hide, close, focus or paint may run the event loop. fnActv itself may, as
// long as it checks through QPointer what it uses afterwards; applying the port settings does not.
void FormActvBind(QWidget *pForm, std::function<void()> fnActv);

// The rules the framework keeps on every window (FormInit, FormOpen and the calls below set them up):
// - a child window's QMdiSubWindow frame hides, shows and goes with the window, so that closing or
//   hiding a window leaves no empty frame and the Window menu lists what the user can see;
// - a window FormOpen shows comes to the front; as the window in front closes, the window that
//   opened it comes to the front while it is still shown, else the one active before;
// - a child window takes the size of what it shows whenever a choice shows or hides controls,
//   larger or smaller, and a tab control the size of the page it shows;
// - boxes and grid cells show their whole values, and a grid's first column stays in view
//   (CtrlFitWatch);
// - a close asked while a command of the window runs (CmndGard) waits for the command's end;
// - Esc that no control of the window takes for itself presses its cancel button;
// - once the window is hidden, closed or being destroyed, the leave checks and focus handlers of
//   its controls do nothing (FormGone).
// The window's cancel button: Esc presses it.
void FormCnclSet(QWidget *pForm, QAbstractButton *pBtn);
// True when the window that holds pCtrl (pCtrl itself, or one of its parents) is hidden after
// having been shown, closed, or being destroyed. Safe to ask from any event of a dying control.
bool FormGone(const QObject *pCtrl);
// Runs fn whenever pCtrl takes the focus, unless its window is going.
void FocusHook(QWidget *pCtrl, std::function<void()> fn);
// Runs fn once the events pending now have been handled, unless by then the window that holds
// pCtrl has closed, hidden or gone (FormGone): a step a window queues for itself never runs on a
// window the user closed meanwhile, nor on one deleted.
void FormPost(QObject *pCtrl, std::function<void()> fn);
// What CmndGard keeps on its window: a command begins and ends; a close asked meanwhile waits,
// unless the command was begun with bRfse: then the window's closeEvent refuses it.
void FormCmndBgin(QWidget *pForm, bool bRfse = false);
void FormCmndEnd(QWidget *pForm, bool bRfse = false);
bool FormCmndRuns(const QWidget *pForm);
bool FormClosPend(const QWidget *pForm);

// Colour presets. A null control, or one without the property, is left alone.
void StylNote(QWidget *pCtrl, bool bBold);
void StylLabl(QWidget *pCtrl, bool bFlag = false);
void StylSlct(QWidget *pCtrl, bool bFlag = false);
void StylRdon(QWidget *pCtrl, bool bFlag = false);
void StylEdit(QWidget *pCtrl, bool bChsr, bool bFlag = false);
void StylIdnt(QWidget *pCtrl, bool bTag, int32_t nCtrlOpts, int32_t nAlrm);
void StylDspl(QWidget *pCtrl, bool bLive, bool bAlrm);
void StylIndc(QWidget *pCtrl);
// The status line lblMbusStat: blue on light green, or a failure in red on pale red.
void StylStat(QWidget *pCtrl, bool bFail);

// Window openers. Each area registers how to make its windows, by the window's name (FormName.h);
// the main window's menu items stay disabled while nothing makes their window.
using FormMaker = std::function<QWidget *()>;
void FormMakerSet(const QString &sName, FormMaker fnMake);
bool FormMakerHas(const QString &sName);
// The names that have a maker, sorted.
QStringList FormMakerList();
// The loaded window of that name (child or top-level), or null.
QWidget *FormFind(const QString &sName);
// A window of that name is loaded and not closed: a minimised one, or one whose frame was hidden
// for a while, is open; one that has closed and waits to be deleted is not.
bool FormIsOpen(const QString &sName);
// Loads the window unless it is loaded already, shows it as a child of the main window and gives
// it the focus; the busy level is raised meanwhile. Null when nothing makes that window.
QWidget *FormOpen(const QString &sName);
// Makes a new window of that name and shows it modally: a dialog through exec(), any other window
// as an application-modal window, until it closes. The window is deleted afterwards; what it hands
// back lives in its hand-over record. Answers the dialog's result (QDialog::Accepted or Rejected;
// 0 for a plain window), or -1 when nothing makes that window.
int FormOpenModal(const QString &sName);
// Told of every open of a name that nothing makes. The program goes on without the window (its
// menu item is disabled anyway); the tests make it a failure.
inline std::function<void(const QString &sName)> FormMissHook;

// Held while a handler of a window waits in a nested event loop (a modal window, a field's check
// with its message): the widgets given, and the ones that hold them, are not deleted through
// deleteLater meanwhile (a window that closes, its frame), and what was held back goes once the
// gard ends. Neither the handler's code nor Qt's delivery of the event under way would survive
// the window's deletion; a QPointer check afterwards still tells that it closed (FormGone).
class KeepGard {
public:
    explicit KeepGard(std::initializer_list<QWidget *> aWdgt);
    ~KeepGard();
    KeepGard(const KeepGard &) = delete;
    KeepGard &operator=(const KeepGard &) = delete;

private:
    QList<std::pair<const QObject *, QPointer<QWidget>>> m_aKeep;
};

// Held while a modal window is up: the child window that was current as it came up is current
// again once it has gone (the client area may hand the activation to another meanwhile), unless
// the modal window opened a window of its own. The window that has the focus as it comes up (the
// one that opens it) is kept meanwhile (KeepGard).
class OpnrGard {
public:
    OpnrGard();
    ~OpnrGard();
    OpnrGard(const OpnrGard &) = delete;
    OpnrGard &operator=(const OpnrGard &) = delete;

private:
    KeepGard m_keep;
    // The frame, held as a plain widget: one being destroyed is no longer a QMdiSubWindow.
    QPointer<QWidget> m_pSub;
    QList<QMdiSubWindow *> m_aSubs;
};

// Runs a modal dialog (exec()) with an OpnrGard held meanwhile: every modal dialog a child window
// opens goes through it or FormOpenModal. Answers exec()'s result.
int DlgExec(QDialog &dlg);

// The windows that the module-type selection binds; the main window opens these only while bound.
enum FormBindItem { FormBindMetr, FormBindOvrl, FormBindMtrd, FormBindRkiv, FormBindAudtDetl, FormBindCount };
extern const char *const FormBindName[FormBindCount];
inline bool FormBound[FormBindCount] = {};
// Binds each of the five windows whose maker is registered (the window is made when opened).
void FormBind();
