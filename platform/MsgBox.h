#pragma once
// Message boxes and file dialogs go through this seam: Qt's own in the program, scripted answers
// and recorded texts in tests.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Buttons and icons, combined by adding, and the answers.
enum MsgBoxStyle : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};
enum MsgBoxAnswer : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// The width a window of its own needs for the frame to show its whole title: the title in bold
// beside the frame's icon and buttons.
int WndwTitlWdth(const QWidget *pWndw, const QString &sTitle);
// From then on every dialog of its own is made as wide as its title needs as it shows.
void DlgTitlFitInstall();

// Shows a message box and returns the button pressed. An empty title shows the program's name.
int MsgBox(const QString &sPrompt, int nStyle = vbOKOnly, const QString &sTitle = QString());

// The file dialogs: the chosen path, or empty when cancelled.
struct FileDlgReq {
    bool bSave = false;
    QString sTitle, sFldr, sName, sFilter; // sFilter as Qt writes it: "Project (*.qmx)"
};
QString FileDlg(const FileDlgReq &r);

// Test seam: while a hook is set it answers in place of the dialog.
struct MsgBoxCall { QString sPrompt; int nStyle; QString sTitle; };
using MsgBoxHook = std::function<int(const MsgBoxCall &)>;
using FileDlgHook = std::function<QString(const FileDlgReq &)>;
void MsgBoxHookSet(MsgBoxHook h);
void FileDlgHookSet(FileDlgHook h);
