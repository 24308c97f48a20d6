// What every window owes, over every window the program registers: a window joins by registering
// its maker, nobody lists it here.
#include "app/ApplBind.h"
#include "dict/DictMetr.h"
#include "forms/FormIntf.h"
#include "forms/FormName.h"
#include "forms/FormSlct.h"
#include "forms/FormUtil.h"
#include "forms/frmMain_MDI.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/PjctData.h"
#include "project/PjctOper.h"
#include "regmap/RegBlk.h"
#include "tests/support/ApplTest.h"
#include "tests/support/FormCheck.h"
#include "tests/support/ProgStart.h"
#include "tests/support/SeamRec.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

class FormContract : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(ProgStart());
        ASSERT_NO_FATAL_FAILURE(ProgNew());
        ASSERT_GT(MdlTCurr.Strs, 1);
        MainWndw()->show();
    }
};

TEST_F(FormContract, EveryRegisteredWindowKeepsIt)
{
    const QStringList names = FormMakerList();
    ASSERT_FALSE(names.isEmpty());
    for (const QString &sName : names) {
        SCOPED_TRACE(sName.toStdString());
        EXPECT_NE(std::find(std::begin(FormName::All), std::end(FormName::All), sName), std::end(FormName::All))
            << "registered under a name that is not a window's";
        MsgBoxRec box;
        QPointer<QWidget> pForm = FormOpen(sName);
        ASSERT_NE(pForm, nullptr);
        // What the window does once active, then the layout that follows from it.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(pForm->objectName(), sName);
        const QStringList aName = FormNameFaults(pForm), aText = FormTextFaults(pForm);
        EXPECT_TRUE(aName.isEmpty()) << aName.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(aText.isEmpty()) << aText.join(QLatin1Char('\n')).toStdString();
        // A note starts at the same height however many lines the focused field's note has.
        if (auto *pNote = pForm->findChild<QLabel *>(QStringLiteral("lblNote"))) {
            EXPECT_TRUE(pNote->alignment() & Qt::AlignTop) << "note alignment " << int(pNote->alignment());
        }

        // The members every window answers, whether it implements them or not.
        MetrSlct(2, true);
        StrmSlct(2);
        if (FormIntf *f = FormIf(pForm)) {
            f->Form_Rfsh(false);
            f->Form_Rfsh(true);
        }
        MetrSlct(1, true);
        StrmSlct(1);
        ASSERT_FALSE(pForm.isNull());

        // It closes cleanly, and what it held is let go.
        pForm->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(pForm.isNull() || !pForm->isVisible());
        delete pForm.data();
        EXPECT_EQ(BusyCnt, 0);
        for (int i = 0; i < MenuLockCount; ++i)
            EXPECT_EQ(MenuLockCntr[i], 0) << "menu lock " << i;
    }
}

// A window closed by its own button takes its frame along: nothing empty is left in the client
// area, and the Window menu lists the windows the user sees, each once, also after a reopening.
TEST_F(FormContract, ClosingAWindowLeavesNoFrame)
{
    QMdiArea *pArea = MainWndw()->MdiArea();
    auto *pWndw = MainWndw()->findChild<QMenu *>(QStringLiteral("mnuWndw"));
    ASSERT_NE(pWndw, nullptr);
    const auto settle = [] {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    };
    // The Window menu's items and the frames the user sees, as captions.
    const auto listed = [&] {
        QStringList a;
        for (QAction *p : pWndw->actions())
            a.append(p->text().section(QLatin1Char(' '), 1).replace(QStringLiteral("&&"), QStringLiteral("&")));
        return a;
    };
    const auto shown = [&] {
        QStringList a;
        for (QMdiSubWindow *p : pArea->subWindowList())
            if (p->isVisible())
                a.append(p->windowTitle());
        return a;
    };
    int nChld = 0;
    for (const QString &sName : FormMakerList()) {
        SCOPED_TRACE(sName.toStdString());
        MsgBoxRec box;
        box.nDflt = vbNo;
        for (int nOpen = 0; nOpen < 2; ++nOpen) {
            QPointer<QWidget> pForm = FormOpen(sName);
            ASSERT_NE(pForm, nullptr);
            settle();
            if (!pForm || !qobject_cast<QMdiSubWindow *>(pForm->parentWidget()))
                break;
            ++nChld;
            EXPECT_EQ(listed(), shown());
            EXPECT_EQ(shown().count(pForm->windowTitle()), 1);
            // Its own button when it has one, else the close box of its frame.
            QAbstractButton *pBtn = nullptr;
            for (const char *p : {"cmdDone", "cmdClos"})
                if (auto *b = pForm->findChild<QAbstractButton *>(QLatin1String(p)); b && b->isVisible() && !pBtn)
                    pBtn = b;
            if (pBtn)
                pBtn->click();
            else
                qobject_cast<QMdiSubWindow *>(pForm->parentWidget())->close();
            settle();
            EXPECT_TRUE(pForm.isNull() || !pForm->isVisible());
            for (QMdiSubWindow *p : pArea->subWindowList())
                EXPECT_TRUE(p->widget() && p->widget()->isVisible()) << "an empty frame is left";
            EXPECT_EQ(listed(), shown());
            delete pForm.data();
            settle();
        }
    }
    EXPECT_GT(nChld, 10);
}

// The checks themselves: a label too narrow for its text and a button without its name are caught.
TEST(FormCheck, FindsANarrowLabelAndAnUnnamedButton)
{
    QWidget w;
    auto *pLbl = new QLabel(QStringLiteral("A caption far too long for it"), &w);
    pLbl->setObjectName(QStringLiteral("lblNarw"));
    pLbl->setGeometry(0, 0, 30, 20);
    auto *pWide = new QLabel(QStringLiteral("Fits"), &w);
    pWide->setObjectName(QStringLiteral("lblWide"));
    pWide->setGeometry(0, 30, 200, 20);
    new QPushButton(QStringLiteral("&OK"), &w);
    w.show();
    const QStringList aText = FormTextFaults(&w);
    ASSERT_EQ(aText.size(), 1);
    EXPECT_TRUE(aText[0].startsWith(QStringLiteral("lblNarw"))) << aText[0].toStdString();
    const QStringList aName = FormNameFaults(&w);
    ASSERT_EQ(aName.size(), 1);
    EXPECT_TRUE(aName[0].contains(QStringLiteral("QPushButton"))) << aName[0].toStdString();
}

} // namespace
