#pragma once
// The meter window's tests: the program loaded as it starts, a new project of a chosen module
// type, the main window, and the meter window opened through the program's own opener. The link
// variant adds the serial control bound to the connection manager and a whole simulated module on
// COM3.
#include "forms/FormIntf.h"
#include "forms/FormUtil.h"
#include "forms/frmMain_MDI.h"
#include "forms/frmTrak.h"
#include "link/CommCnct.h"
#include "link/LinkForm.h"
#include "link/MbusUtil.h"
#include "link/MetrXfer.h"
#include "link/SiteXfer.h"
#include "link/XferTran.h"
#include "meter/frmCnfgMetr.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/MetrClss.h"
#include "model/MsysInfo.h"
#include "model/PjctData.h"
#include "platform/MbusCtrl.h"
#include "project/PjctOper.h"
#include "tests/modsim/ModSim.h"
#include "tests/modsim/SimMdul.h"
#include "tests/support/ApplTest.h"
#include "tests/support/PjctFull.h"
#include "tests/support/ProgLoad.h"
#include "tests/support/SeamRec.h"
#include "tests/support/SimLink.h"
#include "tests/support/WdgtUtil.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

// Types a text into a box that has the focus, the way a user replaces its contents.
inline void Type(QLineEdit *pBox, const QString &sText)
{
    pBox->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    pBox->setText(sText);
}

// Texts read as texts in the tests' failure reports.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// Another open window that follows the current meter.
class MetrProbe : public QWidget, public FormIntf {
    Q_OBJECT
public:
    void Form_SlctMetr() override { aSeen.append(CurrMetr); }
    QList<int> aSeen;
};

class MetrWndwTest : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        ASSERT_TRUE(ProgLoad());
        MainWndw()->show();
        MetrFormReg();
    }
    void TearDown() override
    {
        Close();
        ApplTest::TearDown();
    }

    // A new project of the module type with those product codes and firmware.
    void New(int16_t nCod1, int16_t nCod2, int32_t nFirm)
    {
        const int16_t t = MdlTFind(nCod1, nCod2, nFirm);
        ASSERT_GT(t, 0);
        PjctNew(t);
        CommReset();
        PjctChngFlag = false;
        CurrMetr = 1;
        CurrStrm = 1;
    }

    frmCnfgMetr *Open()
    {
        m_pForm = qobject_cast<frmCnfgMetr *>(FormOpen(QStringLiteral("frmCnfgMetr")));
        EXPECT_NE(m_pForm, nullptr);
        if (m_pForm) {
            QApplication::setActiveWindow(m_pForm->window());
            EXPECT_TRUE(QTest::qWaitForWindowActive(m_pForm->window()));
        }
        QCoreApplication::processEvents();
        return m_pForm;
    }
    void Close()
    {
        if (!m_pForm)
            return;
        if (auto *pSub = qobject_cast<QMdiSubWindow *>(m_pForm->parentWidget()))
            pSub->close();
        else
            m_pForm->close();
        QCoreApplication::processEvents();
    }
    template <class T = QWidget>
    T *C(const char *sName)
    {
        return Ctl<T>(m_pForm, QLatin1String(sName));
    }
    // Visible within the window (the window itself being shown).
    bool Shown(const char *sName) { return C(sName) && C(sName)->isVisibleTo(m_pForm); }

    QPointer<frmCnfgMetr> m_pForm;
    MsgBoxRec m_box;
};

// The window against a simulated module of the project's type, on COM3.
class MetrLinkTest : public MetrWndwTest {
protected:
    void SetUp() override
    {
        MetrWndwTest::SetUp();
        m_link.Bind();
    }
    void TearDown() override
    {
        MetrWndwTest::TearDown();
        m_link.Stop();
        QCoreApplication::processEvents();
    }

    // A new project of that type, the module of the same type, and the link set up to level 1.
    void Link(int16_t nCod1, int16_t nCod2, int32_t nFirm)
    {
        New(nCod1, nCod2, nFirm);
        // The module holds no project name: the project matches it.
        SiteCnfg.PjctName.clear();
        ASSERT_TRUE(m_link.Start(ModSim::Rtu, SiteCnfg.SlavPrim)) << m_sim.Error().toStdString();
        SimIdntRec idnt;
        idnt.ProdCod1 = uint16_t(nCod1);
        idnt.ProdCod2 = uint16_t(nCod2);
        idnt.FirmCode = uint16_t(nFirm);
        SimMdulInstall(m_sim, idnt, MdlTCurr.Mtrs, MdlTCurr.Strs);
        LinkSesn.Poll.SiteRead = SiteRead;
        LinkSesn.Poll.MetrPoll = MetrPoll;
        m_link.PortPut(PortLocl, PortLocl.SlavAddr, SimLink::TmotSure);
        PortLocl.CnctLvl = CnctLvlPort;
        MbusPortCnfg(Ocx(), PortLocl);
    }

    MbusCtrl *Ocx() const { return m_link.Ocx(); }

    SimLink m_link;
    ModSim &m_sim = m_link.sim;
};
