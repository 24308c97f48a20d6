// Every window that talks to the module, closed while its command waits on a module that does not
// answer: the close waits for the command, the program lives on, and the window and its frame go.
#include "app/ApplBind.h"
#include "dict/DictMetr.h"
#include "forms/CmndGard.h"
#include "forms/FormUtil.h"
#include "forms/frmMain_MDI.h"
#include "link/CommCnct.h"
#include "link/MbusUtil.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/PjctData.h"
#include "platform/MbusCtrl.h"
#include "project/PjctOper.h"
#include "tests/modsim/ModSim.h"
#include "tests/modsim/SimMdul.h"
#include "tests/support/ApplTest.h"
#include "tests/support/ProgStart.h"
#include "tests/support/SeamRec.h"
#include "tests/support/SimLink.h"
#include "tests/support/WdgtUtil.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

class FormCmnd : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(ProgStart());
        ASSERT_NO_FATAL_FAILURE(ProgNew());
        MainWndw()->show();

        ASSERT_TRUE(m_link.Start(ModSim::Rtu, 1)) << m_sim.Error().toStdString();
        SimIdntRec idnt;
        idnt.ProdCod1 = 1756;
        idnt.ProdCod2 = 164;
        idnt.FirmCode = 0x0207;
        idnt.Grnt = 3;
        SimMdulInstall(m_sim, idnt, MdlTCurr.Mtrs, MdlTCurr.Strs);
        m_link.PortPut(PortLocl, 1, 300);
        SiteCnfg.SlavPrim = 1;
        PortLocl.CnctLvl = CnctLvlPort;
        ASSERT_TRUE(MbusPortCnfg(ocxMbus(), PortLocl));
    }
    void TearDown() override
    {
        ApplStateLeft();
        m_link.Stop();
        ApplTest::TearDown();
    }

    SimLink m_link;
    ModSim &m_sim = m_link.sim;
};

QMdiSubWindow *Frme(const QString &sName)
{
    for (QMdiSubWindow *p : MainWndw()->MdiArea()->subWindowList())
        if (!p->widget() || p->widget()->objectName() == sName)
            return p;
    return nullptr;
}

TEST_F(FormCmnd, ClosedWhileItsCommandWaitsTheWindowGoesOnceTheCommandEnds)
{
    // The window, the button that starts its command, its own close button (else the close box of
    // its frame), what the command needs first, and whether the window refuses a close while it
    // waits (it stays until closed again) instead of closing once the command ends. The Poll of
    // Checksum Alarms climbs the link again under the progress window, which disables the main
    // window and so its buttons: its close comes through the frame, as the main window's closing
    // asks it.
    const auto Nreg = [](QWidget *p) { Entr(p, QStringLiteral("txtNreg"), QStringLiteral("2")); };
    const auto Ascn = [](QWidget *p) { Entr(p, QStringLiteral("txtAscn"), QStringLiteral("1")); };
    const struct {
        const char *pForm, *pCmnd, *pClos;
        std::function<void(QWidget *)> fnPrep = {};
        bool bRfse = false;
    } aCase[] = {
        {"frmOvrl", "cmdPoll", "cmdClos"},  {"frmMtrd", "cmdPoll", "cmdClos"}, {"frmPrvg", "cmdPoll", "cmdClos"},
        {"frmCnfgSite", "cmdRead", nullptr}, {"frmCnfgMetr", "cmdRead", "cmdDone"},
        {"frmCnfgPrvr", "cmdRead", nullptr}, {"frmRmap", "cmdRead", nullptr}, {"frmCrvg", "cmdRead", "cmdDone"},
        {"frmCkAl", "cmdPoll", nullptr},   {"frmMbusMstr", "cmdSend", "cmdClos", Nreg},
        {"frmAudt", "cmdRead", "cmdClos", Ascn},
        {"frmRkiv", "cmdCnct", "cmdClos", {}, true}, {"frmEvlg", "cmdPoll", "cmdClos", {}, true},
    };
    // The main window closing (its close box) is another way: it waits for the command too, says
    // so in its caption, stops the command at its next transaction and then goes with the window.
    // Disconnect Module stops the command as well and lets go of the port, and nothing opens it
    // again; the window stays until closed.
    enum Way { Own, Main, Dscn };
    const char *const aWay[] = {"", " closing the main window", " disconnecting"};
    const QString sWait = QStringLiteral(" (waiting for the module)");
    for (const Way eWay : {Own, Main, Dscn})
    for (const auto &c : aCase) {
        const QString sForm = QLatin1String(c.pForm);
        const bool bMain = eWay == Main;
        SCOPED_TRACE(std::string(c.pForm) + aWay[eWay]);
        MainWndw()->show();
        m_sim.SlavSet(1);
        // A link polled as the program gets there: identified, with the module's access granted.
        // (Without it a command that climbs the levels again stops at the password window.)
        PortLocl.CnctLvl = CnctLvlPoll;
        MdulIdnt.AcssBits = AcssRead | AcssWrit;
        QPointer<QWidget> pForm = FormOpen(sForm);
        ASSERT_NE(pForm, nullptr);
        QCoreApplication::processEvents();
        auto *pCmnd = pForm->findChild<QAbstractButton *>(QLatin1String(c.pCmnd));
        auto *pClos = c.pClos ? pForm->findChild<QAbstractButton *>(QLatin1String(c.pClos)) : nullptr;
        auto *pSub = qobject_cast<QMdiSubWindow *>(pForm->parentWidget());
        ASSERT_TRUE(pCmnd && (pClos || !c.pClos) && pSub);
        if (c.fnPrep)
            c.fnPrep(pForm);
        ASSERT_TRUE(pCmnd->isEnabled());

        // From here on the module is silent (it answers another address).
        m_sim.SlavSet(99);
        MsgBoxRec box;
        box.nDflt = vbNo;
        if (eWay == Dscn)
            box.Answer(vbOK);
        // A window that waits for an answer nobody gives fails the case instead of hanging it.
        ModalScript modal;
        bool bRan = false, bLeft = false, bClos = false, bCptn = false;
        int nTran = 0, nAtClos = 0;
        const QMetaObject::Connection cTran = QObject::connect(ocxMbus(), &MbusCtrl::Complete, [&nTran] { ++nTran; });
        QPointer<frmMain_MDI> pMain = MainWndw();
        const auto Clos = [&] {
            if (pClos)
                pClos->click();
            else
                pSub->close();
        };
        QTimer::singleShot(100, pSub, [&] {
            bRan = CmndRuns(pForm);
            nAtClos = nTran;
            // A disabled button does nothing when clicked, and the window would stay for that.
            bClos = eWay != Own || !pClos || pClos->isEnabled();
            if (eWay == Main) {
                EXPECT_FALSE(pMain->close());
                bCptn = pMain->windowTitle().endsWith(sWait);
            } else if (eWay == Dscn) {
                MainCmd.CommDscn();
            } else {
                Clos();
            }
            bLeft = !pForm.isNull() && pForm->isVisible();
        });
        pCmnd->click();
        const auto Sett = [] {
            for (int i = 0; i < 5; ++i) {
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        };
        Sett();
        EXPECT_TRUE(bRan) << "the close came after the command";
        EXPECT_TRUE(bClos) << "its close button was disabled";
        EXPECT_TRUE(bLeft) << "the window went while its command ran";
        // The transaction under way at the close may still end; no other starts (a window that
        // refuses its own close lets its command run on).
        if (eWay != Own || !c.bRfse) {
            EXPECT_LE(nTran - nAtClos, 1) << "the command went on after the close";
        }
        if (eWay == Dscn && !pForm.isNull()) {
            EXPECT_EQ(PortLocl.CnctLvl, CnctLvlNone);
            EXPECT_FALSE(CmndRuns(pForm));
            Clos();
            Sett();
        }
        if (c.bRfse && eWay == Own && !pForm.isNull()) {
            EXPECT_TRUE(pForm->isVisible()) << "the refused close went through after all";
            Clos();
            Sett();
        }
        EXPECT_TRUE(pForm.isNull()) << "the window is still there";
        EXPECT_EQ(CmndCount(), 0);
        EXPECT_FALSE(CmndStopAskd());
        EXPECT_EQ(modal.nStray, 0) << modal.aSeen.join(QLatin1Char(' ')).toStdString();
        if (bMain) {
            EXPECT_TRUE(bCptn) << "the main window did not say that it waits";
            EXPECT_TRUE(pMain.isNull()) << "the main window is still there";
        } else {
            EXPECT_EQ(Frme(sForm), nullptr) << "its frame is still there";
        }
        QObject::disconnect(cTran);
        MbusDscn();
    }
}

// The on-line windows side by side: a Read in each, the module disconnected while it waits, then
// each window closed while it is in front, so that the client area hands the front to another
// (Meter Proving among them) as it goes. Nothing touches a window that has gone.
TEST_F(FormCmnd, DisconnectedUnderAReadInEachTheWindowsThenCloseInTurn)
{
    const QStringList aName = {QStringLiteral("frmOvrl"), QStringLiteral("frmMtrd"), QStringLiteral("frmPrvg")};
    QMdiArea *pArea = MainWndw()->MdiArea();
    const auto Sett = [] {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    };
    QList<QPointer<QWidget>> aForm;
    for (const QString &sName : aName) {
        aForm.append(FormOpen(sName));
        ASSERT_FALSE(aForm.back().isNull()) << sName.toStdString();
        Sett();
    }
    ModalScript modal;
    for (const QPointer<QWidget> &pForm : aForm) {
        SCOPED_TRACE(pForm->objectName().toStdString());
        // Connected again, as Connect leaves the link; this window in front.
        m_sim.SlavSet(1);
        PortLocl.CnctLvl = CnctLvlPoll;
        MdulIdnt.AcssBits = AcssRead | AcssWrit;
        pArea->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(pForm->parentWidget()));
        Sett();
        auto *pRead = pForm->findChild<QAbstractButton *>(QStringLiteral("cmdPoll"));
        ASSERT_TRUE(pRead && pRead->isEnabled());
        // The module falls silent, so the Read waits; Communications > Disconnect Module meanwhile.
        m_sim.SlavSet(99);
        MsgBoxRec box;
        box.Answer(vbOK);
        bool bRan = false;
        QTimer::singleShot(100, pForm, [&] {
            bRan = CmndRuns(pForm);
            MainCmd.CommDscn();
        });
        Click(pRead);
        Sett();
        EXPECT_TRUE(bRan) << "the disconnection came after the Read";
        ASSERT_FALSE(pForm.isNull());
        EXPECT_FALSE(CmndRuns(pForm));
        EXPECT_EQ(PortLocl.CnctLvl, CnctLvlNone);
        EXPECT_TRUE(pForm->isVisible());
    }
    for (const QPointer<QWidget> &pForm : aForm) {
        ASSERT_FALSE(pForm.isNull());
        SCOPED_TRACE(pForm->objectName().toStdString());
        pArea->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(pForm->parentWidget()));
        Sett();
        Click(pForm, QStringLiteral("cmdClos"));
        Sett();
        EXPECT_TRUE(pForm.isNull()) << "the window is still there";
    }
    EXPECT_EQ(modal.nStray, 0) << modal.aSeen.join(QLatin1Char(' ')).toStdString();
    for (QMdiSubWindow *p : pArea->subWindowList())
        EXPECT_TRUE(p->widget() && p->widget()->isVisible()) << "an empty frame is left";
    EXPECT_EQ(CmndCount(), 0);
    MbusDscn();
}

} // namespace
