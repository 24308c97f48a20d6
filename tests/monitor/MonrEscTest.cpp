// Esc in the on-line windows presses their Close (or Done), unless a box takes it to restore its
// value.
#include "monitor/frmCkAl.h"
#include "monitor/MtrdDetl.h"
#include "tests/monitor/MonrTestEnv.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

class MonrEsc : public MonrTest {
protected:
    void SetUp() override
    {
        MonrTest::SetUp();
        MainOpen();
        MtrdDetlFormReg();
        CkAlFormReg();
        PjctOf(1756, 164, 0x0207);
        MetrKind(1, ClssLinr, 1, QStringLiteral("FT-101"));
    }
    static void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

TEST_F(MonrEsc, EscPressesTheCancelButtonUnlessABoxRestoresItsValue)
{
    // The window, and the control that has the focus when Esc comes: a button, or a box that
    // restores its value on Esc (the window then stays).
    const struct {
        const char *pForm, *pCtrl;
        bool bStay;
    } aCase[] = {
        {"frmOvrl", "cmdPoll", false}, {"frmOvrl", "txtMetr", true}, {"frmOvrl", "txtPoll", true},
        {"frmMtrd", "cmdLogf", false}, {"frmMtrd", "txtMetr", true}, {"frmCkAl", "cmdPoll", false},
        {"frmPvin", "cmdClos", false}, {"frmFlow", "cmdClos", false}, {"frmPuls", "cmdClos", false},
        {"frmCtpw", "cmdClos", false}, {"frmTPfc", "cmdClos", false},
    };
    for (const auto &c : aCase) {
        SCOPED_TRACE(std::string(c.pForm) + " " + c.pCtrl);
        QPointer<QWidget> pForm = FormOpen(QLatin1String(c.pForm));
        ASSERT_NE(pForm, nullptr);
        Settle();
        auto *pCtrl = pForm->findChild<QWidget *>(QLatin1String(c.pCtrl));
        ASSERT_NE(pCtrl, nullptr);
        pCtrl->setFocus();
        auto *pBox = qobject_cast<QLineEdit *>(pCtrl);
        const QString sKept = pBox ? pBox->text() : QString();
        if (pBox)
            pBox->setText(QStringLiteral("7"));
        QTest::keyClick(pCtrl, Qt::Key_Escape);
        Settle();
        EXPECT_EQ(!pForm.isNull(), c.bStay);
        if (pBox && pForm) {
            EXPECT_EQ(pBox->text(), sKept);
        }
        for (QMdiSubWindow *p : MainWndw()->MdiArea()->subWindowList())
            EXPECT_NE(p->widget(), nullptr) << "an empty frame is left";
        delete pForm.data();
        Settle();
    }
}

} // namespace
