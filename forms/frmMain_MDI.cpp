#include "forms/frmMain_MDI.h"
#include "forms/FormSlct.h"
#include "project/PjctOper.h"

#include "project/MdlTChng.h"

#include "forms/AboutCall.h"
#include "forms/CmndGard.h"
#include "forms/FormPriv.h"
#include "forms/FormUtil.h"
#include "model/ApplGlob.h"
#include "model/ApplNtfy.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/PjctData.h"
#include "platform/MsgBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcutEvent>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QWindow>

namespace {
QPointer<frmMain_MDI> MainInst;

// Ends a wait once the window it watches is exposed (after the event, so that it is drawn first).
class ExpsWait : public QObject
{
public:
    explicit ExpsWait(QEventLoop *pLoop) : m_pLoop(pLoop) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Expose)
            QMetaObject::invokeMethod(m_pLoop, &QEventLoop::quit, Qt::QueuedConnection);
        return QObject::eventFilter(o, e);
    }

private:
    QEventLoop *m_pLoop;
};

// F10, and Alt pressed and let go on its own, open the menu bar's first menu from any window the
// menu bar serves: the main window with its child windows, or a window of its own while no modal
// window holds the program.
class MenuKeyFltr : public QObject
{
public:
    explicit MenuKeyFltr(frmMain_MDI *pMain) : QObject(pMain), m_pMain(pMain) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto *k = static_cast<QKeyEvent *>(e);
            if (k->key() == Qt::Key_Alt) {
                if (!k->isAutoRepeat())
                    m_bAlt = (k->modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier)) == 0;
                break;
            }
            m_bAlt = false;
            if (k->key() == Qt::Key_F10 && (k->modifiers() & ~Qt::KeypadModifier) == 0 && Reach(o))
                return Open();
            break;
        }
        case QEvent::KeyRelease: {
            auto *k = static_cast<QKeyEvent *>(e);
            if (k->key() == Qt::Key_Alt && !k->isAutoRepeat() && m_bAlt) {
                m_bAlt = false;
                if (!Reach(o))
                    break;
                // The menu bar may take the key itself (as some styles have it, when it sees the
                // press): once it has had its turn, the bar is reached unless it was already.
                QMenuBar *pBar = m_pMain->menuBar();
                const bool bWas = pBar->activeAction() != nullptr;
                QTimer::singleShot(0, this, [this, pBar, bWas] {
                    if (!bWas && !pBar->activeAction() && !QApplication::activePopupWidget() &&
                        !QApplication::activeModalWidget())
                        Open();
                });
            }
            break;
        }
        case QEvent::ShortcutOverride:
            // A key that makes a shortcut with Alt may never come as a key press.
            if (static_cast<QKeyEvent *>(e)->key() != Qt::Key_Alt)
                m_bAlt = false;
            break;
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::FocusOut:
            m_bAlt = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool Reach(QObject *o) const
    {
        // A menu open, or a modal window up, has the keys to itself.
        auto *w = qobject_cast<QWidget *>(o);
        return w && m_pMain->isVisible() && !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
    }
    bool Open()
    {
        QMenuBar *pBar = m_pMain->menuBar();
        for (QAction *a : pBar->actions()) {
            if (!a->isVisible() || !a->isEnabled())
                continue;
            m_pMain->activateWindow();
            pBar->setActiveAction(a);
            return true;
        }
        return false;
    }

    frmMain_MDI *m_pMain;
    bool m_bAlt = false;
};

// A modal window that goes leaves the activation to the window manager, which hands it to the
// window the modal one stood over, if any. A question asked by a dialog that goes with it (the file
// dialog's replace question), or asked while no window was active, leaves it with no window at
// all: the keys would go nowhere until a click. Once the last modal window has gone, the window the
// user worked in before it takes the activation back, and its control the keys.
class ActvBack : public QObject
{
public:
    explicit ActvBack(QWidget *pMain) : QObject(pMain), m_pMain(pMain) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (!o->isWidgetType() || !static_cast<QWidget *>(o)->isWindow())
            return false;
        auto *w = static_cast<QWidget *>(o);
        switch (e->type()) {
        case QEvent::WindowActivate:
            if (Work(w))
                m_pLast = w;
            break;
        case QEvent::Show:
            if (Work(w))
                ++m_nShow;
            break;
        case QEvent::Hide:
            // Once the hiding is over, and whatever follows it in the same pass has run.
            if (w->isModal())
                QMetaObject::invokeMethod(this, [this, n = m_nShow] { Back(n); }, Qt::QueuedConnection);
            break;
        default:
            break;
        }
        return false;
    }

private:
    // A window the user works in: not modal, nor a menu, tip or the like.
    static bool Work(const QWidget *w)
    {
        const Qt::WindowType t = w->windowType();
        return !w->isModal() && (t == Qt::Window || t == Qt::Dialog);
    }
    void Back(int nShow)
    {
        // Another modal window or a menu has the keys, or a window shown since is in front by right.
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget() || nShow != m_nShow)
            return;
        QWidget *p = m_pLast && m_pLast->isVisible() ? m_pLast.data() : m_pMain.data();
        if (p && p->isVisible() && QApplication::activeWindow() != p)
            p->activateWindow();
    }

    QPointer<QWidget> m_pMain, m_pLast;
    int m_nShow = 0; // windows the user works in shown so far
};

// A menu of the menu bar, whose title opens it only while it has an item to show. Dropped down
// empty, a menu is a window of no size, which the window system cannot show: Qt leaves it marked as
// out of the screen's range, and from then on it may never drop down again, items or not. Qt enables
// the title again whenever the menu's window is enabled (every progress window disables the main
// window and enables it again), so the menu keeps the rule itself, after Qt's own handling of each
// such change and of every item that comes, goes, shows or hides.
class MenuTopObj : public QMenu
{
public:
    MenuTopObj(const QString &sText, QWidget *pPrnt) : QMenu(sText, pPrnt) { TitlSync(); }

protected:
    void actionEvent(QActionEvent *e) override
    {
        QMenu::actionEvent(e);
        TitlSync();
    }
    void changeEvent(QEvent *e) override
    {
        QMenu::changeEvent(e);
        if (e->type() == QEvent::EnabledChange)
            TitlSync();
    }

private:
    void TitlSync()
    {
        bool bItem = false;
        for (const QAction *a : actions())
            bItem = bItem || (a->isVisible() && !a->isSeparator());
        menuAction()->setEnabled(isEnabled() && bItem);
    }
};

constexpr int PtfmSlotCount = 8;

// Menu texts come from the data files: a "&" there is a character, not an access key.
QString MenuText(const QString &s)
{
    QString t = s;
    return t.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

struct WndwItem {
    const char *item;
    const char *form;
    int bind; // FormBindItem that must be bound, or -1
};
// The windows the menus open, and the binding each needs.
const WndwItem WndwItems[] = {
    {"mnuPjctSite", "frmCnfgSite", -1},
    {"mnuPjctMetr", "frmCnfgMetr", FormBindMetr},
    {"mnuPjctPrvr", "frmCnfgPrvr", -1},
    {"mnuPjctTags", "frmPlcTagGn", -1},
    {"mnuPjctDict", "frmDictDspl", -1},
    {"mnuOnlnOvrl", "frmOvrl", FormBindOvrl},
    {"mnuOnlnMtrd", "frmMtrd", FormBindMtrd},
    {"mnuOnlnAudt", "frmAudt", FormBindAudtDetl},
    {"mnuOnlnRkiv", "frmRkiv", FormBindRkiv},
    {"mnuOnlnEvlg", "frmEvlg", -1},
    {"mnuOnlnPrvg", "frmPrvg", -1},
    {"mnuOnlnCkAl", "frmCkAl", -1},
    {"mnuCommMbus", "frmMbusMstr", -1},
};

bool WndwAvail(const WndwItem &w)
{
    return FormMakerHas(QString::fromLatin1(w.form)) && (w.bind < 0 || FormBound[w.bind]);
}

void WndwOpen(const WndwItem &w)
{
    if (WndwAvail(w))
        FormOpen(QString::fromLatin1(w.form));
}

QString PtfmSlotName(const QString &sBase, int i)
{
    return QStringLiteral("%1(%2)").arg(sBase).arg(i);
}
} // namespace

int16_t MenuItemMdlT(int nItem)
{
    const int p = nItem / 100, j = nItem % 100;
    if (nItem < 0 || p >= PtfmCnt || j >= PtfmInfo[p].TypeList.size())
        return -1;
    const int16_t t = PtfmInfo[p].TypeList[j];
    return t >= 0 && t < MdlTInfo.size() ? t : int16_t(-1);
}

frmMain_MDI::frmMain_MDI(QWidget *pParent) : QMainWindow(pParent)
{
    setObjectName(QStringLiteral("frmMain_MDI"));
    SaveGard = false;
    setWindowTitle(ApplName);
    m_pArea = new QMdiArea(this);
    m_pArea->setObjectName(QStringLiteral("mdiArea"));
    // A child window larger than what the main window leaves it stays reachable up to its edge.
    m_pArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_pArea);
    // Sub-windows are children of the viewport: their coming and going keeps the Window menu.
    m_pArea->viewport()->installEventFilter(this);
    connect(m_pArea, &QMdiArea::subWindowActivated, this, [this] { WndwMenuDue(); });
    qApp->installEventFilter(new MenuKeyFltr(this));
    qApp->installEventFilter(new ActvBack(this));
    DlgFrmeWatch(this);
    MenuBuild();
    MenuRfsh();
}

frmMain_MDI::~frmMain_MDI()
{
    m_pArea->viewport()->removeEventFilter(this);
}

QMenu *frmMain_MDI::MenuTop(const QString &sName, const QString &sText)
{
    // The menu bar itself is made once the menus first show (FormLoad).
    QMenu *pMenu = new MenuTopObj(sText, this);
    pMenu->setObjectName(sName);
    pMenu->menuAction()->setObjectName(sName);
    m_topMenus.append(pMenu);
    return pMenu;
}

QAction *frmMain_MDI::MenuItem(QMenu *pMenu, const QString &sName, const QString &sText, std::function<void()> fn)
{
    QAction *pItem = pMenu->addAction(sText);
    pItem->setObjectName(sName);
    connect(pItem, &QAction::triggered, this, [fn = std::move(fn)] { fn(); });
    return pItem;
}

void frmMain_MDI::PtfmMenuBuild(QMenu *pMenu, const QString &sBase, const std::function<void(int)> &fn)
{
    // Slot 0 is itself a command (the module type that stands for no particular module); slots 1
    // to 7 are submenus of twenty items each. All start empty and hidden.
    for (int i = 0; i < PtfmSlotCount; ++i) {
        if (i == 0) {
            QAction *pSlot = MenuItem(pMenu, PtfmSlotName(sBase + QStringLiteral("Ptfm"), 0), QString(), [fn] { fn(0); });
            pSlot->setVisible(false);
            continue;
        }
        QMenu *pSub = pMenu->addMenu(QString());
        pSub->setObjectName(PtfmSlotName(sBase + QStringLiteral("Ptfm"), i));
        pSub->menuAction()->setObjectName(pSub->objectName());
        pSub->menuAction()->setVisible(false);
        for (int j = 0; j < PtfmTypeMenuMax; ++j) {
            const int n = i * 100 + j;
            QAction *pItem = MenuItem(pSub, PtfmSlotName(sBase + QStringLiteral("PtfmItem"), n), QString(), [fn, n] { fn(n); });
            pItem->setVisible(false);
        }
    }
}

void frmMain_MDI::MenuBuild()
{
    QMenu *pFile = MenuTop(QStringLiteral("mnuFile"), QStringLiteral("&File"));
    QMenu *pNewP = pFile->addMenu(QStringLiteral("&New"));
    pNewP->setObjectName(QStringLiteral("mnuFileNewP"));
    pNewP->menuAction()->setObjectName(QStringLiteral("mnuFileNewP"));
    m_pNewP = pNewP;
    MenuItem(pFile, QStringLiteral("mnuFileLoad"), QStringLiteral("&Load ..."), [this] { FileLoad(); });
    MenuItem(pFile, QStringLiteral("mnuFileSave"), QStringLiteral("&Save"), [this] { FileSave(); });
    MenuItem(pFile, QStringLiteral("mnuFileSvas"), QStringLiteral("Save &As ..."), [this] { FileSave(); });
    MenuItem(pFile, QStringLiteral("mnuFilePrnt"), QStringLiteral("&Print Report ..."), [this] { FilePrnt(); });
    MenuItem(pFile, QStringLiteral("mnuFileRset"), QStringLiteral("&Reset"), [this] { FileRset(); });
    MenuItem(pFile, QStringLiteral("mnuFileExit"), QStringLiteral("E&xit"), [this] { FileExit(); });

    QMenu *pPjct = MenuTop(QStringLiteral("mnuPjct"), QStringLiteral("&Project"));
    auto wndw = [](const char *item) {
        for (const WndwItem &w : WndwItems)
            if (qstrcmp(w.item, item) == 0)
                return w;
        return WndwItem{item, "", -1};
    };
    auto open = [wndw](const char *item) { return [w = wndw(item)] { WndwOpen(w); }; };
    MenuItem(pPjct, QStringLiteral("mnuPjctSite"), QStringLiteral("&Site Configuration ..."), open("mnuPjctSite"));
    MenuItem(pPjct, QStringLiteral("mnuPjctMetr"), QStringLiteral("&Meter Configuration ..."), open("mnuPjctMetr"));
    MenuItem(pPjct, QStringLiteral("mnuPjctPrvr"), QStringLiteral("Pro&ver Configuration ..."), open("mnuPjctPrvr"));
    MenuItem(pPjct, QStringLiteral("mnuPjctDnld"), QStringLiteral("&Download Project"), [] {
        if (MainCmd.PjctDnld)
            MainCmd.PjctDnld();
    });
    MenuItem(pPjct, QStringLiteral("mnuPjctUpld"), QStringLiteral("&Upload Project"), [] {
        if (MainCmd.PjctUpld)
            MainCmd.PjctUpld();
    });
    QMenu *pMdlT = pPjct->addMenu(QStringLiteral("&Change Module Type"));
    pMdlT->setObjectName(QStringLiteral("mnuPjctMdlT"));
    pMdlT->menuAction()->setObjectName(QStringLiteral("mnuPjctMdlT"));
    m_pMdlT = pMdlT;
    MenuItem(pPjct, QStringLiteral("mnuPjctTags"), QStringLiteral("Make &PLC Tags"), [this] { PjctTags(); });
    MenuItem(pPjct, QStringLiteral("mnuPjctDict"), QStringLiteral("Modbus Dic&tionary ..."), open("mnuPjctDict"));

    QMenu *pOnln = MenuTop(QStringLiteral("mnuOnln"), QStringLiteral("&On-line"));
    MenuItem(pOnln, QStringLiteral("mnuOnlnOvrl"), QStringLiteral("&Overall Monitor ..."), open("mnuOnlnOvrl"));
    MenuItem(pOnln, QStringLiteral("mnuOnlnMtrd"), QStringLiteral("&Meter Monitor ..."), open("mnuOnlnMtrd"));
    MenuItem(pOnln, QStringLiteral("mnuOnlnAudt"), QStringLiteral("&Audit Scan ..."), open("mnuOnlnAudt"));
    MenuItem(pOnln, QStringLiteral("mnuOnlnRkiv"), QStringLiteral("Ar&chive ..."), open("mnuOnlnRkiv"));
    MenuItem(pOnln, QStringLiteral("mnuOnlnEvlg"), QStringLiteral("E&vent Log ..."), open("mnuOnlnEvlg"));
    MenuItem(pOnln, QStringLiteral("mnuOnlnPrvg"), QStringLiteral("Meter &Proving ..."), open("mnuOnlnPrvg"));
    MenuItem(pOnln, QStringLiteral("mnuOnlnCkAl"), QStringLiteral("Chec&ksum Alarms ..."), open("mnuOnlnCkAl"));

    QMenu *pComm = MenuTop(QStringLiteral("mnuComm"), QStringLiteral("&Communications"));
    MenuItem(pComm, QStringLiteral("mnuCommPort"), QStringLiteral("Local &Port Settings ..."), [this] {
        if (!MainCmd.CommPort)
            return;
        setCursor(Qt::WaitCursor);
        MainCmd.CommPort();
        unsetCursor();
    });
    MenuItem(pComm, QStringLiteral("mnuCommDscn"), QStringLiteral("&Disconnect Module"), [] {
        if (MainCmd.CommDscn)
            MainCmd.CommDscn();
    });
    MenuItem(pComm, QStringLiteral("mnuCommMbus"), QStringLiteral("&Modbus Master ..."), open("mnuCommMbus"));

    // Filled as windows open and close: a menu bar does not open an empty menu, so filling it only
    // when it is about to show would leave it empty for good. Empty, its title is disabled
    // (MenuTopObj).
    m_pWndw = MenuTop(QStringLiteral("mnuWndw"), QStringLiteral("&Window"));

    QMenu *pHelp = MenuTop(QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    MenuItem(pHelp, QStringLiteral("mnuHelpHelp"), QStringLiteral("QMX Manager &Help ..."), [this] { HelpHelp(); })
        ->setShortcut(QKeySequence::HelpContents);
    MenuItem(pHelp, QStringLiteral("mnuHelpBanr"), QStringLiteral("&About QMX Manager ..."), [this] { BanrShow(); });

    // Opening a menu brings its items up to date with the module type and what exists.
    for (QMenu *p : std::as_const(m_topMenus))
        connect(p, &QMenu::aboutToShow, this, [this] { MenuRfsh(); });
}

QAction *frmMain_MDI::Item(const QString &sName) const
{
    return findChild<QAction *>(sName);
}

bool frmMain_MDI::MnemTake(const QKeySequence &k)
{
    QMdiSubWindow *pSub = m_pArea->currentSubWindow();
    if (!pSub || !pSub->widget() || !isActiveWindow())
        return false;
    bool bMenu = false;
    for (const QMenu *p : std::as_const(m_topMenus))
        bMenu = bMenu || (p->menuAction()->isVisible() && QKeySequence::mnemonic(p->menuAction()->text()) == k);
    if (!bMenu)
        return false;
    QAbstractButton *pBtn = nullptr;
    for (QAbstractButton *p : pSub->widget()->findChildren<QAbstractButton *>()) {
        if (p->shortcut() != k || !p->isVisible() || !p->isEnabled())
            continue;
        // Two of the window's own: the keyboard's usual turn-taking between them.
        if (pBtn)
            return false;
        pBtn = p;
    }
    if (!pBtn)
        return false;
    pBtn->setFocus(Qt::ShortcutFocusReason);
    pBtn->animateClick();
    return true;
}

void frmMain_MDI::MnemWatch(QWidget *pForm)
{
    for (QAbstractButton *p : pForm->findChildren<QAbstractButton *>())
        if (!p->shortcut().isEmpty())
            p->installEventFilter(this);
}

void FormMnemWatch(QWidget *pForm)
{
    if (MainInst && pForm)
        MainInst->MnemWatch(pForm);
}

bool frmMain_MDI::eventFilter(QObject *o, QEvent *e)
{
    switch (e->type()) {
    case QEvent::Shortcut: {
        // An access key that the menu bar and a button of the active window share reaches one of
        // the two, by turns.
        auto *se = static_cast<QShortcutEvent *>(e);
        if (se->isAmbiguous() && ((menuWidget() && o == menuWidget()) || qobject_cast<QAbstractButton *>(o)) && MnemTake(se->key()))
            return true;
        break;
    }

    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
        if (o == m_pArea->viewport())
            WndwMenuDue();
        break;
    case QEvent::WindowTitleChange:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        if (qobject_cast<QMdiSubWindow *>(o))
            WndwMenuDue();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(o, e);
}

void frmMain_MDI::WndwMenuDue()
{
    // A window on its way out is still listed while its events run, and an item chosen in the menu
    // is still in use while it activates its window: fill once they are over.
    if (m_bWndwDue)
        return;
    m_bWndwDue = true;
    QMetaObject::invokeMethod(this, [this] { WndwMenuShow(); }, Qt::QueuedConnection);
}

void frmMain_MDI::WndwMenuShow()
{
    m_bWndwDue = false;
    m_pWndw->clear();
    QList<QMdiSubWindow *> subs = m_pArea->subWindowList();
    // A frame follows its window's hiding; one whose window has gone is on its way out.
    subs.removeIf([](const QMdiSubWindow *p) { return p->isHidden() || !p->widget(); });
    for (int i = 0; i < subs.size(); ++i) {
        QMdiSubWindow *pSub = subs[i];
        // Its caption and visibility changes reach the menu (installing again only moves the filter).
        pSub->installEventFilter(this);
        const QString sText = QStringLiteral("&%1 %2").arg(i + 1).arg(MenuText(pSub->windowTitle()));
        QAction *pItem = m_pWndw->addAction(sText);
        pItem->setObjectName(QStringLiteral("mnuWndwItem(%1)").arg(i));
        pItem->setCheckable(true);
        pItem->setChecked(pSub == m_pArea->activeSubWindow());
        QPointer<QMdiSubWindow> ps(pSub);
        connect(pItem, &QAction::triggered, this, [this, ps] {
            if (ps)
                m_pArea->setActiveSubWindow(ps);
        });
    }
}

void frmMain_MDI::MenuInit()
{
    MenuRfsh();
}

void frmMain_MDI::MenuRfsh()
{
    auto set = [this](const char *name, bool b) {
        if (QAction *p = Item(QString::fromLatin1(name)))
            p->setEnabled(b);
    };
    const bool bType = MdlTCurr.MdlTIndx != 0;
    const bool bFw207 = FirmVrsn >= 0x0207;
    // Items held by the menu locks.
    set("mnuFileNewP", MenuLockCntr[MenuLockNewPItem] == 0);
    set("mnuFileLoad", MenuLockCntr[MenuLockLoadItem] == 0 && bool(MainCmd.PjctLoad));
    set("mnuFileRset", MenuLockCntr[MenuLockRsetItem] == 0);
    set("mnuPjctUpld", MenuLockCntr[MenuLockUpldItem] == 0 && bool(MainCmd.PjctUpld));
    set("mnuPjctMdlT", MenuLockCntr[MenuLockMdlTItem] == 0);
    // Items that need a module type other than 0.
    set("mnuFileSave", bType && bool(MainCmd.PjctSaveAs));
    set("mnuFileSvas", bType && bool(MainCmd.PjctSaveAs));
    set("mnuFilePrnt", bType && bool(MainCmd.PrntRprt));
    set("mnuPjctDnld", bType && bool(MainCmd.PjctDnld));
    set("mnuCommPort", bool(MainCmd.CommPort));
    set("mnuCommDscn", bool(MainCmd.CommDscn));
    // Window items: their window exists, and the module type allows them.
    for (const WndwItem &w : WndwItems) {
        bool b = WndwAvail(w);
        if (qstrcmp(w.item, "mnuPjctPrvr") == 0 || qstrcmp(w.item, "mnuOnlnPrvg") == 0)
            b = b && bFw207;
        else if (qstrcmp(w.item, "mnuPjctTags") == 0)
            b = b && MdlTCurr.PlcT;
        set(w.item, b);
    }
}

void frmMain_MDI::MenuFill()
{
    auto fill = [this](const QString &sBase) {
        for (int i = 0; i < PtfmSlotCount; ++i) {
            QAction *pSlot = Item(PtfmSlotName(sBase + QStringLiteral("Ptfm"), i));
            if (!pSlot)
                continue;
            const bool bRow = i < PtfmCnt && !PtfmInfo[i].TypeList.isEmpty();
            pSlot->setVisible(bRow);
            if (!bRow)
                continue;
            const QList<int16_t> &list = PtfmInfo[i].TypeList;
            if (i == 0) {
                const int16_t t = MenuItemMdlT(0);
                pSlot->setText(t >= 0 ? MenuText(MdlTInfo[t].Name) : QString());
                continue;
            }
            pSlot->setText(MenuText(PtfmInfo[i].Name));
            for (int j = 0; j < PtfmTypeMenuMax; ++j) {
                QAction *pItem = Item(PtfmSlotName(sBase + QStringLiteral("PtfmItem"), i * 100 + j));
                const int16_t t = j < list.size() ? MenuItemMdlT(i * 100 + j) : int16_t(-1);
                if (!pItem)
                    continue;
                pItem->setVisible(t >= 0);
                pItem->setText(t >= 0 ? MenuText(MdlTInfo[t].Name) : QString());
            }
        }
    };
    fill(QStringLiteral("mnuFileNewP"));
    fill(QStringLiteral("mnuPjctMdlT"));
}

void frmMain_MDI::FormLoad()
{
    // Hidden before the window takes its size: with no menu title to measure, the first frame needs
    // no font. With every menu hidden there is no menu bar either: it is made when they come back,
    // and the icon of its overflow button with it.
    for (QMenu *p : std::as_const(m_topMenus))
        p->menuAction()->setVisible(false);
    // The client area comes up with the window, in its first frame, but after the window has been
    // handed to the display: the first child widget shown sets up the accessibility bridge, which
    // connects to the session bus (or tries to start one), and a window is no later on screen for
    // what its first frame does not need.
    m_pArea->setVisible(false);
    setWindowState(windowState() | Qt::WindowMaximized);
    showMaximized();
    m_pArea->setVisible(true);
    // What the first paint does not show comes once the window is on screen and drawn: the icon,
    // which the style decodes from an image, the platforms' module-type items, hidden with their
    // menus until here, and the about box. On a real display the window is exposed a round trip
    // to the server later; a display that never exposes it is waited for half a second at most.
    QCoreApplication::processEvents();
    if (QWindow *pWndw = windowHandle(); pWndw && !pWndw->isExposed()) {
        QEventLoop loop;
        QTimer::singleShot(500, &loop, &QEventLoop::quit);
        ExpsWait *pWait = new ExpsWait(&loop);
        pWndw->installEventFilter(pWait);
        loop.exec();
        delete pWait;
        QCoreApplication::processEvents();
    }
    setWindowIcon(QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                                      : QApplication::windowIcon());
    PtfmMenuBuild(m_pNewP, QStringLiteral("mnuFileNewP"), [this](int n) { FileNewP(n); });
    PtfmMenuBuild(m_pMdlT, QStringLiteral("mnuPjctMdlT"), [this](int n) { PjctMdlT(n); });
    BanrShow();
    MainCptn(QString());
    QMenuBar *pBar = menuBar();
    pBar->installEventFilter(this);
    for (QMenu *p : std::as_const(m_topMenus)) {
        pBar->addMenu(p);
        p->menuAction()->setVisible(true);
    }
    MenuFill();
    MenuRfsh();
}

bool frmMain_MDI::SaveQuery(const QString &sSufx)
{
    if (!PjctChngFlag)
        return true;
    const int nAnsw = MsgBox(QStringLiteral("Project has been changed - save it") + sSufx + QStringLiteral("?"),
                             vbYesNoCancel);
    if (nAnsw == vbYes) {
        // Going on after a cancelled or failed save would discard the project the user asked to
        // keep: the command stops as if Cancel had been chosen.
        return MainCmd.PjctSaveAs && MainCmd.PjctSaveAs();
    }
    return nAnsw == vbNo;
}

void frmMain_MDI::BanrShow()
{
    // Without the about library the program goes on without the box. Without a screen nobody
    // could close the modal box, so the run would stop here for good: go on without it too.
    if (BanrHook)
        BanrHook(this);
    else if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        AboutShow(this);
}

void frmMain_MDI::FileNewP(int nItem)
{
    const int16_t t = MenuItemMdlT(nItem);
    if (t < 0)
        return;
    SaveGard = true;
    if (SaveQuery(QString())) {
        MetrSlct(1, false);
        StrmSlct(1);
        PjctNew(t);
        CommReset();
        MainCptn(QString());
    }
    SaveGard = false;
}

void frmMain_MDI::FileLoad()
{
    if (!MainCmd.PjctLoad)
        return;
    SaveGard = true;
    if (SaveQuery(QString()))
        MainCmd.PjctLoad();
    SaveGard = false;
}

void frmMain_MDI::FileSave()
{
    if (MainCmd.PjctSaveAs)
        MainCmd.PjctSaveAs();
}

void frmMain_MDI::FileRset()
{
    SaveGard = true;
    if (SaveQuery(QString())) {
        MetrSlct(1, false);
        StrmSlct(1);
        PjctNew(0);
        CommReset();
        MainCptn(QString());
    }
    SaveGard = false;
}

void frmMain_MDI::FilePrnt()
{
    if (!MainCmd.PrntRprt)
        return;
    // A failed print is reported, never dropped silently; the busy level is back as it was.
    const int32_t nBusy = BusyCnt;
    const QString sErr = MainCmd.PrntRprt();
    BusyRstr(nBusy);
    if (!sErr.isEmpty())
        MsgBox(sErr, vbOKOnly + vbExclamation);
}

void frmMain_MDI::FileExit()
{
    SaveGard = true;
    if (!SaveQuery(QString())) {
        SaveGard = false;
        return;
    }
    close();
    // Ending the program ends every wait with it: a command still waiting on the module gets to
    // its end first, and the close above has been put off until then.
    if (m_bClosDue)
        m_bQuitDue = true;
    else
        QCoreApplication::quit();
}

void frmMain_MDI::PjctMdlT(int nItem)
{
    const int16_t t = MenuItemMdlT(nItem);
    if (t < 0)
        return;
    const int16_t c = MdlTCurr.MdlTIndx;
    const QString sCurr = c >= 0 && c < MdlTInfo.size() ? MdlTInfo[c].Name : QString();
    if (t == c) {
        MsgBox(QStringLiteral("Module type is already ") + sCurr + QStringLiteral("."), vbOKOnly);
        return;
    }
    MdlTChngRec chng;
    if (MsgBox(MdlTChngAsk(t, chng), vbOKCancel) != vbOK)
        return;
    SaveGard = true;
    if (SaveQuery(QStringLiteral(" first"))) {
        MetrSlct(1, false);
        StrmSlct(1);
        MdlTChngApply(t, chng);
        CommReset();
    }
    SaveGard = false;
}

void frmMain_MDI::PjctTags()
{
    if (PjctPath.isEmpty() || PjctChngFlag) {
        MsgBox(QStringLiteral("Please save your project before making PLC tags."), vbOKOnly);
        return;
    }
    for (const WndwItem &w : WndwItems)
        if (qstrcmp(w.item, "mnuPjctTags") == 0)
            WndwOpen(w);
}

void frmMain_MDI::HelpHelp()
{
    // No help file is installed: nothing to show while the setting is empty.
    if (HelpFile.isEmpty())
        return;
    const QString sPath = QFileInfo(HelpFile).isAbsolute() ? HelpFile : Appl.AppFldr + HelpFile;
    if (!QFileInfo::exists(sPath) || !QDesktopServices::openUrl(QUrl::fromLocalFile(sPath)))
        MsgBox(QStringLiteral("Cannot open the help file ") + sPath + QStringLiteral("."), vbOKOnly + vbExclamation);
}

void frmMain_MDI::closeEvent(QCloseEvent *e)
{
    // A window's command waits on the module: its window cannot go before it ends, nor can this.
    // It is asked to stop at its next transaction, and the caption says why nothing goes yet.
    if (CmndCount() > 0) {
        if (!m_bClosDue) {
            m_sCptnWait = windowTitle();
            setWindowTitle(m_sCptnWait + QStringLiteral(" (waiting for the module)"));
        }
        m_bClosDue = true;
        CmndStopAll();
        e->ignore();
        return;
    }
    if (!SaveGard) {
        SaveGard = true;
        if (!SaveQuery(QString())) {
            e->ignore();
            SaveGard = false;
            return;
        }
    }
    if (MainCmd.FileClosAll)
        MainCmd.FileClosAll();
    m_pArea->closeAllSubWindows();
    e->accept();
}

void MainWndwClosDue()
{
    if (!MainInst || !MainInst->m_bClosDue)
        return;
    MainInst->m_bClosDue = false;
    QTimer::singleShot(0, MainInst, [] {
        if (!MainInst || CmndCount() > 0)
            return;
        // Unless a command's end has set a caption of its own meanwhile: a close the user then
        // cancels leaves the caption as it was.
        if (MainInst->windowTitle() == MainInst->m_sCptnWait + QStringLiteral(" (waiting for the module)"))
            MainInst->setWindowTitle(MainInst->m_sCptnWait);
        const bool bQuit = MainInst->m_bQuitDue;
        MainInst->m_bQuitDue = false;
        if (MainInst->close() && bQuit)
            QCoreApplication::quit();
    });
}

frmMain_MDI *MainWndwLoaded()
{
    return MainInst;
}

frmMain_MDI *MainWndw()
{
    if (!MainInst) {
        // Set before the load sequence, which touches the window again through the caption.
        MainInst = new frmMain_MDI;
        MainInst->setAttribute(Qt::WA_DeleteOnClose);
        MainWndwBind();
        MainInst->FormLoad();
    }
    return MainInst;
}

void MainWndwBind()
{
    // Bound once however often start-up (or a test) binds: each connection replaces its last one.
    static QMetaObject::Connection cLock, cMdlT, cCptn;
    ApplNtfyObj *n = ApplNtfy();
    QObject::disconnect(cLock);
    QObject::disconnect(cMdlT);
    QObject::disconnect(cCptn);
    cLock = QObject::connect(n, &ApplNtfyObj::MenuLockChng, n, [](int, bool) {
        if (MainInst)
            MainInst->MenuRfsh();
    });
    // A module type selected before the main window exists loads it (start-up selects type 0).
    cMdlT = QObject::connect(n, &ApplNtfyObj::MdlTSlctd, n, [](int) {
        FormBind();
        MainWndw()->MenuInit();
    });
    cCptn = QObject::connect(n, &ApplNtfyObj::CptnChng, n, [](const QString &s) {
        if (MainInst)
            MainInst->setWindowTitle(s);
    });
}
