// Every registered window made active while another window is being closed: what the window does on
// activation waits until the close is over, and then happens.
#include "app/ApplBind.h"
#include "forms/FormUtil.h"
#include "forms/frmMain_MDI.h"
#include "link/CommCnct.h"
#include "link/MbusUtil.h"
#include "model/LinkState.h"
#include "platform/MbusCtrl.h"
#include "tests/support/ApplTest.h"
#include "tests/support/ProgStart.h"
#include "tests/support/SeamRec.h"
#include "tests/support/WdgtUtil.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class FormActv : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(ProgStart());
        ASSERT_NO_FATAL_FAILURE(ProgNew());
        MainWndw()->show();
        // A window that does nothing of its own, to be closed in front of the one under test.
        FormMakerSet(sClos, [] { return new QWidget; });
        // No registered window of its own has an activation handler: one that does, for the
        // framework's other way of activation.
        FormMakerSet(sDlg, [] {
            auto *d = new QDialog;
            FormActvBind(d, [d] { MbusCnfg(d); });
            return d;
        });
    }
    void TearDown() override
    {
        FormMakerSet(sClos, {});
        FormMakerSet(sDlg, {});
        ApplTest::TearDown();
    }
    static void Sett()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    const QString sClos = QStringLiteral("frmClosTest");
    const QString sDlg = QStringLiteral("frmActvTest");
};

// A window of its own, pB, becomes the active one as pA hides, as a window manager would make it.
// (A child window is made active by the client area as the closing window's frame hides.)
class ActvOnHide : public QObject {
public:
    ActvOnHide(QWidget *pA, QWidget *pB) : QObject(pA), m_pB(pB) { pA->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Hide && m_pB && m_pB->isWindow() && QApplication::activeWindow() != m_pB)
            QApplication::setActiveWindow(m_pB);
        return false;
    }

private:
    QPointer<QWidget> m_pB;
};

TEST_F(FormActv, ActivatedWhileAnotherClosesItsWorkComesOnceTheCloseIsOver)
{
    // What each window with an activation handler does that a test can see: the program's port
    // settings go onto the serial control, or the Modbus master window's own ones do, or (the
    // event log) that happens on the first activation only. The others must leave the control
    // alone (the prove result views and the monitor's detail windows only move the focus, the
    // first time).
    enum Work { Port, OwnPort, Once };
    const QHash<QString, Work> aWork = {
        {QStringLiteral("frmOvrl"), Port},     {QStringLiteral("frmMtrd"), Port},
        {QStringLiteral("frmPrvg"), Port},     {QStringLiteral("frmCkAl"), Port},
        {QStringLiteral("frmCnfgMetr"), Port}, {QStringLiteral("frmAnalysis"), Port},
        {QStringLiteral("frmCrvg"), Port},     {QStringLiteral("frmCnfgSite"), Port},
        {QStringLiteral("frmCnfgPrvr"), Port}, {QStringLiteral("frmRmap"), Port},
        {QStringLiteral("frmAudt"), Port},     {QStringLiteral("frmEvlg"), Once},
        {QStringLiteral("frmRkiv"), Port},     {QStringLiteral("frmAcma"), Port},
        {QStringLiteral("frmPvin"), Port},     {QStringLiteral("frmMbusMstr"), OwnPort},
        {sDlg, Port},
    };
    MbusCtrl *pOcx = ocxMbus();
    ASSERT_NE(pOcx, nullptr);
    QSet<QString> aSeen;
    for (const QString &sName : FormMakerList()) {
        if (sName == sClos)
            continue;
        SCOPED_TRACE(sName.toStdString());
        MsgBoxRec box;
        box.nDflt = vbNo;
        ModalScript modal;
        PortLocl.ComIndx = 0;
        QPointer<QWidget> pB = FormOpen(sName);
        ASSERT_NE(pB, nullptr);
        Sett();
        // A modal window has had its turn; one that closed by itself has nothing to activate.
        if (!pB || !pB->isVisible() || QApplication::activeModalWidget()) {
            delete pB.data();
            Sett();
            continue;
        }
        const int16_t nOwn = pOcx->Adapter();
        QPointer<QWidget> pA = FormOpen(sClos);
        ASSERT_NE(pA, nullptr);
        Sett();
        // The user works in the closing window, so the main window is the active one.
        QApplication::setActiveWindow(MainWndw());
        Sett();

        // Settings the control does not have yet, and a deletion of the closing window that runs
        // in the first pass of the event loop: a yield under its close would free it under its
        // own hide handling.
        pOcx->setAdapter(MbusCtrl::AdptRlse);
        PortLocl.ComIndx = 11;
        new ActvOnHide(pA, pB);
        QTimer::singleShot(0, pA, [pA] { delete pA.data(); });
        pA->close();
        EXPECT_EQ(pOcx->Adapter(), MbusCtrl::AdptRlse) << "the activation's work ran inside the close";
        Sett();
        EXPECT_TRUE(pA.isNull());
        ASSERT_FALSE(pB.isNull()) << "the activated window went";
        if (auto *pSub = qobject_cast<QMdiSubWindow *>(pB->parentWidget())) {
            EXPECT_EQ(MainWndw()->MdiArea()->activeSubWindow(), pSub);
        } else {
            EXPECT_EQ(QApplication::activeWindow(), pB.data());
        }

        const auto it = aWork.constFind(sName);
        const int16_t nWant = it == aWork.constEnd() || *it == Once ? MbusCtrl::AdptRlse
                              : *it == Port                         ? int16_t(12)
                                                                    : nOwn;
        EXPECT_EQ(pOcx->Adapter(), nWant) << "the activation's work, once the close was over";
        if (it != aWork.constEnd())
            aSeen.insert(sName);
        pB->close();
        Sett();
        delete pB.data();
        Sett();
    }
    // Every window of the table was activated.
    EXPECT_EQ(aSeen.size(), aWork.size());
}

} // namespace
