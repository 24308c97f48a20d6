// Dialogs on a real screen with a window manager whose frames offer a minimize button on every
// window and no task bar to bring one back: a dialog the user minimizes comes back at once, in
// front and active, since the program (or the window that opened it) waits on it.
#include "forms/FormUtil.h"
#include "forms/frmMain_MDI.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "platform/MsgBox.h"
#include "project/PjctOper.h"
#include "tests/screen/ScreenEnv.h"
#include "tests/support/ApplTest.h"
#include "tests/support/ProgStart.h"
#include "tests/support/SeamRec.h"
#include "tests/support/WdgtUtil.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

namespace {

class ScreenDlg : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(ProgStart());
        ASSERT_NO_FATAL_FAILURE(ProgNew());
        MainWndw()->MenuRfsh();
        MainWndw()->showMaximized();
        const QRect rScrn = MainWndw()->screen()->availableGeometry();
        for (int i = 0; i < 200 && MainWndw()->frameGeometry().width() < rScrn.width(); ++i)
            ScreenSettle(50);
        ScreenSettle(300);
    }
    void TearDown() override
    {
        SeamDfltInstall();
        MainWndw()->MdiArea()->closeAllSubWindows();
        ScreenSettle(50);
        ApplTest::TearDown();
    }
};

// The dialog that is up.
QWidget *DlgUp()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() == Qt::Dialog)
            return w;
    return nullptr;
}

TEST_F(ScreenDlg, ADialogTheUserMinimizesComesBack)
{
    const struct {
        const char *pName;
        std::function<void()> fnOpen;
    } aCase[] = {
        {"modal dialog", [] { Click(FormFind(QStringLiteral("frmCnfgMetr")), QStringLiteral("cmdCfAz")); }},
        {"option bits, its opener disabled", [] { Click(FormFind(QStringLiteral("frmCnfgMetr")), QStringLiteral("cmdMopA")); }},
        {"message box", [] { MsgBox(QStringLiteral("Writing new configuration for prover.\n\nContinue ?"), vbYesNo + vbQuestion); }},
    };
    // The boxes as the program shows them, not the tests' answering hook.
    MsgBoxHookSet(nullptr);
    MainWndw()->findChild<QAction *>(QStringLiteral("mnuPjctMetr"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([] { return FormFind(QStringLiteral("frmCnfgMetr")) != nullptr; }, 10000));
    ScreenSettle(300);
    for (const auto &k : aCase) {
        SCOPED_TRACE(k.pName);
        bool bSeen = false;
        WhenUp(DlgUp, [&](QWidget *d) {
            bSeen = true;
            ScreenSettle(300);
            // As the frame's minimize button asks it of the window manager.
            d->windowHandle()->showMinimized();
            ScreenSettle(1000);
            EXPECT_TRUE(d->isVisible());
            EXPECT_FALSE(d->windowState() & Qt::WindowMinimized);
            EXPECT_NE(d->windowHandle()->visibility(), QWindow::Minimized);
            EXPECT_TRUE(QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }, 3000)) << "not active again";
            ScreenShot(QStringLiteral("dialog-minimized-%1").arg(d->objectName().isEmpty() ? QStringLiteral("box") : d->objectName()));
            // The close box.
            d->close();
        });
        k.fnOpen();
        EXPECT_TRUE(QTest::qWaitFor([&] { return bSeen && !DlgUp(); }, 10000));
        ScreenSettle(200);
    }
}

} // namespace
