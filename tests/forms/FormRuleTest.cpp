// The rules the window framework keeps on every window: a close waits for the window's command, a
// closing window runs no leave check, the opener of a dialog is current again after it, and the
// active window's own access key wins over the menu bar's.
#include "forms/CmndGard.h"
#include "forms/EntryUtil.h"
#include "start/ApplInit.h"
#include "tests/support/ShellTestEnv.h"

#include <QAbstractButton>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A window with a box that counts its leave checks, and a command that waits until told to end.
class CmndForm : public QWidget {
public:
    CmndForm()
    {
        auto *v = new QVBoxLayout(this);
        txtValu = new QLineEdit(this);
        txtValu->setObjectName(QStringLiteral("txtValu"));
        cmdWrit = new QPushButton(QStringLiteral("&Write"), this);
        cmdWrit->setObjectName(QStringLiteral("cmdWrit"));
        cmdDone = new QPushButton(QStringLiteral("&Done"), this);
        cmdDone->setObjectName(QStringLiteral("cmdDone"));
        v->addWidget(txtValu);
        v->addWidget(cmdWrit);
        v->addWidget(cmdDone);
        FormInit(this);
        FieldBind(txtValu, {{}, [] { ++nLeft; }, {}});
        connect(cmdWrit, &QPushButton::clicked, this, [this] { ++nWrit; });
        connect(cmdDone, &QPushButton::clicked, this, [this] { close(); });
    }
    // The command: waits in a loop of its own, as a transaction does, until Wake.
    void Cmnd()
    {
        CmndGard cmnd(this, CmndGard::HoldBusy);
        QEventLoop loop;
        m_pLoop = &loop;
        loop.exec();
        m_pLoop = nullptr;
        bGoneSeen = cmnd.Gone();
        // What a command does after its wait: it touches the window.
        txtValu->setText(QStringLiteral("done"));
    }
    void Wake()
    {
        if (m_pLoop)
            m_pLoop->quit();
    }

    QLineEdit *txtValu;
    QPushButton *cmdWrit, *cmdDone;
    // Leave checks of the box, counted outside the window so that they can be read once it has gone.
    static inline int nLeft = 0;
    int nWrit = 0;
    bool bGoneSeen = false;

private:
    QEventLoop *m_pLoop = nullptr;
};

// A window whose handlers wait in a loop of their own while the window closes: its box's leave
// check, as a message box waits, and its button's dialog, one of its own made on the stack. Each
// touches the window after its wait.
class WaitForm : public QWidget {
public:
    WaitForm()
    {
        auto *v = new QVBoxLayout(this);
        txtValu = new QLineEdit(this);
        txtValu->setObjectName(QStringLiteral("txtValu"));
        cmdOpen = new QPushButton(QStringLiteral("&Open"), this);
        cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
        v->addWidget(txtValu);
        v->addWidget(cmdOpen);
        FormInit(this);
        FieldBind(txtValu, {{}, [this] {
                                if (!bArmd)
                                    return;
                                QEventLoop loop;
                                ClosSoon(&loop, &QEventLoop::quit);
                                loop.exec();
                                txtValu->setText(QStringLiteral("checked"));
                            },
                            {}});
        connect(cmdOpen, &QPushButton::clicked, this, [this] {
            QDialog dlg(this);
            ClosSoon(&dlg, &QDialog::reject);
            DlgExec(dlg);
            txtValu->setText(QStringLiteral("opened"));
        });
    }
    // The window closes in the wait's first pass, which ends a little later.
    template <class T> void ClosSoon(T *pWait, void (T::*fnEnd)())
    {
        QTimer::singleShot(0, this, [this] { close(); });
        QTimer::singleShot(50, pWait, fnEnd);
    }

    QLineEdit *txtValu;
    QPushButton *cmdOpen;
    bool bArmd = false; // the box's check waits
};

class FormRule : public ShellTest {
protected:
    static void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

TEST_F(FormRule, ACloseDuringACommandWaitsForItsEnd)
{
    Maker<CmndForm>(QStringLiteral("frmCnfgSite"));
    // Closed by its own button, by the close box of its frame, and with the main window.
    for (int nHow = 0; nHow < 3; ++nHow) {
        SCOPED_TRACE(nHow);
        QPointer<CmndForm> pForm = static_cast<CmndForm *>(FormOpen(QStringLiteral("frmCnfgSite")));
        ASSERT_NE(pForm, nullptr);
        Settle();
        bool bStay = false;
        QTimer::singleShot(0, pForm, [&, nHow] {
            EXPECT_TRUE(CmndRuns(pForm));
            if (nHow == 0)
                pForm->cmdDone->click();
            else if (nHow == 1)
                qobject_cast<QMdiSubWindow *>(pForm->parentWidget())->close();
            else
                Main()->close();
            Settle();
            bStay = pForm && pForm->isVisible() && Main() && Main()->isVisible();
            EXPECT_TRUE(CmndClosPend(pForm) || nHow == 2);
            pForm->Wake();
        });
        pForm->Cmnd();
        EXPECT_TRUE(bStay);
        EXPECT_TRUE(pForm->bGoneSeen || nHow == 2);
        EXPECT_EQ(CmndCount(), 0);
        Settle();
        EXPECT_TRUE(pForm.isNull());
        EXPECT_EQ(BusyCnt, 0);
        if (nHow == 2) {
            EXPECT_EQ(Main(), nullptr) << "the main window closes once the command ended";
            return;
        }
        for (QMdiSubWindow *p : Main()->MdiArea()->subWindowList())
            EXPECT_NE(p->widget(), nullptr) << "an empty frame is left";
    }
}

TEST_F(FormRule, AWindowThatClosesOrGoesRunsNoLeaveCheck)
{
    Maker<CmndForm>(QStringLiteral("frmCnfgSite"));
    // Closed with the focus in the box; deleted while shown with the focus in the box.
    for (bool bDelete : {false, true}) {
        QPointer<CmndForm> pForm = static_cast<CmndForm *>(FormOpen(QStringLiteral("frmCnfgSite")));
        ASSERT_NE(pForm, nullptr);
        Settle();
        pForm->txtValu->setFocus();
        Settle();
        ASSERT_TRUE(pForm->txtValu->hasFocus());
        const int nBefore = CmndForm::nLeft;
        if (bDelete)
            delete pForm.data();
        else
            pForm->close();
        Settle();
        EXPECT_TRUE(pForm.isNull());
        EXPECT_EQ(CmndForm::nLeft, nBefore) << (bDelete ? "deleted" : "closed");
    }
    // While it is open, leaving the box checks it.
    QPointer<CmndForm> pForm = static_cast<CmndForm *>(FormOpen(QStringLiteral("frmCnfgSite")));
    Settle();
    pForm->txtValu->setFocus();
    Settle();
    const int nBefore = CmndForm::nLeft;
    pForm->cmdWrit->setFocus();
    Settle();
    EXPECT_EQ(CmndForm::nLeft, nBefore + 1);
}

// A window that closes while a handler of its own waits stays until the wait is over (the
// handler goes on with it, and the dialog it made with it), then goes.
TEST_F(FormRule, AWindowClosedUnderAWaitOfItsOwnGoesOnceTheWaitIsOver)
{
    Maker<WaitForm>(QStringLiteral("frmCnfgSite"));
    for (const char *pWait : {"txtValu", "cmdOpen"}) {
        SCOPED_TRACE(pWait);
        QPointer<WaitForm> pForm = static_cast<WaitForm *>(FormOpen(QStringLiteral("frmCnfgSite")));
        ASSERT_NE(pForm, nullptr);
        Settle();
        if (pWait == std::string("txtValu")) {
            pForm->txtValu->setFocus();
            Settle();
            pForm->bArmd = true;
            pForm->cmdOpen->setFocus();
            EXPECT_EQ(pForm->txtValu->text(), QStringLiteral("checked"));
        } else {
            pForm->cmdOpen->click();
            EXPECT_EQ(pForm->txtValu->text(), QStringLiteral("opened"));
        }
        ASSERT_FALSE(pForm.isNull());
        EXPECT_FALSE(pForm->isVisible());
        Settle();
        EXPECT_TRUE(pForm.isNull());
        for (QMdiSubWindow *p : Main()->MdiArea()->subWindowList())
            EXPECT_NE(p->widget(), nullptr) << "an empty frame is left";
    }
}

// The frame follows the window's own hide and show, not the hiding that minimizing does.
TEST_F(FormRule, TheFrameFollowsTheWindowsOwnHideAndShow)
{
    Maker<CmndForm>(QStringLiteral("frmCnfgSite"));
    QPointer<QWidget> pForm = FormOpen(QStringLiteral("frmCnfgSite"));
    auto *pSub = qobject_cast<QMdiSubWindow *>(pForm->parentWidget());
    auto *pWndw = Main()->findChild<QMenu *>(QStringLiteral("mnuWndw"));
    Settle();
    pSub->showMinimized();
    Settle();
    EXPECT_TRUE(pSub->isVisible());
    EXPECT_EQ(pWndw->actions().size(), 1);
    pSub->showNormal();
    pForm->hide();
    Settle();
    EXPECT_FALSE(pSub->isVisible());
    EXPECT_TRUE(pWndw->actions().isEmpty());
    // Opened again, the same window comes back with its frame, listed once.
    EXPECT_EQ(FormOpen(QStringLiteral("frmCnfgSite")), pForm);
    Settle();
    EXPECT_TRUE(pSub->isVisible());
    EXPECT_EQ(pWndw->actions().size(), 1);
    EXPECT_EQ(m_nMade, 1);
}

TEST_F(FormRule, TheOpenerOfADialogIsCurrentAgainAfterIt)
{
    Maker<CmndForm>(QStringLiteral("frmCnfgSite"));
    Maker<CmndForm>(QStringLiteral("frmEvlg"));
    QWidget *pOthr = FormOpen(QStringLiteral("frmEvlg"));
    QWidget *pOpnr = FormOpen(QStringLiteral("frmCnfgSite"));
    FormMakerSet(QStringLiteral("frmEnum"), [] { return new QDialog(Main()); });
    m_forms.append(QStringLiteral("frmEnum"));
    QMdiArea *pArea = Main()->MdiArea();
    // A modal dialog, as the windows' buttons open them: by name, or one of the window's own.
    const std::function<void()> aOpen[] = {
        [] { FormOpenModal(QStringLiteral("frmEnum")); },
        [pOpnr] {
            QDialog dlg(pOpnr);
            DlgExec(dlg);
        },
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        pArea->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(pOpnr->parentWidget()));
        Settle();
        ASSERT_EQ(pArea->currentSubWindow()->widget(), pOpnr);
        QTimer::singleShot(0, pArea, [&] {
            auto *pDlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(pDlg, nullptr);
            // The client area hands the activation to another window meanwhile.
            pArea->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(pOthr->parentWidget()));
            pDlg->accept();
        });
        aOpen[i]();
        QTest::qWait(100);
        ASSERT_NE(pArea->currentSubWindow(), nullptr);
        EXPECT_EQ(pArea->currentSubWindow()->widget(), pOpnr);
    }
}

TEST_F(FormRule, TheActiveWindowsAccessKeyWinsOverTheMenuBar)
{
    Maker<CmndForm>(QStringLiteral("frmCnfgSite"));
    auto *pForm = static_cast<CmndForm *>(FormOpen(QStringLiteral("frmCnfgSite")));
    Main()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main()));
    Settle();
    for (int i = 1; i <= 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::AltModifier);
        for (int t = 0; t < 50 && pForm->nWrit < i; ++t)
            QTest::qWait(10);
        EXPECT_EQ(pForm->nWrit, i);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_TRUE(pForm->cmdWrit->hasFocus());
    }
}

} // namespace
