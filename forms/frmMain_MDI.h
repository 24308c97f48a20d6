#pragma once
// The program's only top-level window: menus that carry every command, the caption that shows the
// project, and the client area in which the other windows open.
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>

class QAction;
class QKeySequence;
class QWindow;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

// Set while a command that may replace the project, or Exit, asks the save-changes question or
// ends the program, so that a close request arriving meanwhile does not ask again.
inline bool SaveGard = false;

// Help file of the program, relative to the program's folder; none is installed.
inline QString HelpFile;

// Commands that other areas carry out for the menus. An item whose command is not set stays
// visible and disabled.
struct MainCmdRec {
    std::function<bool()> PjctSaveAs;    // the Save As flow; true when the project was saved
    std::function<void()> PjctLoad;      // File > Load
    // File > Print Report: the selection, the printer dialog and the pages. Answers the text of a
    // print error (empty when printed or cancelled), which the menu shows.
    std::function<QString()> PrntRprt;
    std::function<void()> PjctDnld;      // Project > Download Project
    std::function<void()> PjctUpld;      // Project > Upload Project
    std::function<void()> CommPort;      // Communications > Local Port Settings (modal)
    std::function<void()> CommDscn;      // Communications > Disconnect Module
    std::function<void()> FileClosAll;   // closes every open file when the program ends
};
inline MainCmdRec MainCmd;

// Test seam for the about box: while set, it answers in place of the about library.
inline std::function<bool(QWidget *pOwner)> BanrHook;

class frmMain_MDI : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain_MDI(QWidget *pParent = nullptr);
    ~frmMain_MDI() override;

    QMdiArea *MdiArea() const { return m_pArea; }

    // Enables the items that follow the module type.
    Q_INVOKABLE void MenuInit();
    // Re-evaluates every item's enabled state: its command or window exists, the module type
    // allows it, and no menu lock holds it.
    void MenuRfsh();
    // The save-changes question; false when the command must stop.
    bool SaveQuery(const QString &sSufx);
    void BanrShow();
    // Fills the platform slots of File > New and Project > Change Module Type from the tables.
    void MenuFill();

    // Menu commands, also driven directly by tests.
    void FileNewP(int nItem);   // File > New item (slot 0 is item 0)
    void FileLoad();
    void FileSave();
    void FileRset();
    void FilePrnt();
    void FileExit();
    void PjctMdlT(int nItem);   // Project > Change Module Type item
    void PjctTags();
    void HelpHelp();

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void FormLoad();
    void MenuBuild();
    QMenu *MenuTop(const QString &sName, const QString &sText);
    QAction *MenuItem(QMenu *pMenu, const QString &sName, const QString &sText, std::function<void()> fn);
    void PtfmMenuBuild(QMenu *pMenu, const QString &sBase, const std::function<void(int)> &fn);
    // Lists the open child windows in the Window menu; kept up to date as windows come, go,
    // change their caption or take their turn as the active one.
    void WndwMenuShow();
    void WndwMenuDue();
    QAction *Item(const QString &sName) const;
    // Alt and a letter that both the menu bar and a button of the active window answer: the
    // window's button. True when the key was taken.
    bool MnemTake(const QKeySequence &k);
    // Its buttons take their access keys before the menu bar (MnemTake).
    void MnemWatch(QWidget *pForm);
    friend void FormMnemWatch(QWidget *pForm);
    friend frmMain_MDI *MainWndw();

    QMdiArea *m_pArea = nullptr;
    QList<QMenu *> m_topMenus;
    QMenu *m_pWndw = nullptr;
    QMenu *m_pNewP = nullptr; // File > New: the platforms' module types, built by FormLoad
    QMenu *m_pMdlT = nullptr; // Project > Change Module Type: the same
    bool m_bWndwDue = false;
    // A close (and Exit's end of the program) asked while a window's command ran: due once the
    // last command ends.
    bool m_bClosDue = false;
    bool m_bQuitDue = false;
    QString m_sCptnWait; // the caption before the close began to wait
    friend void MainWndwClosDue();
};

// The main window, loaded (and its load sequence run) at the first touch.
frmMain_MDI *MainWndw();
// The main window while it is loaded, else null; never loads it.
frmMain_MDI *MainWndwLoaded();
// Lets the buttons of a child window take their access keys before the menu bar.
void FormMnemWatch(QWidget *pForm);
// Called as the last running command ends: a close of the main window asked meanwhile goes on.
void MainWndwClosDue();
// Connects the project and module-type routines to the main window. Start-up calls it first.
void MainWndwBind();

// Module type at position n mod 100 of platform n / 100's list, or -1 when there is none.
int16_t MenuItemMdlT(int nItem);
