#pragma once
// The connection manager against the simulated module: the program loaded with its main window,
// a serial control bound to the manager, the simulator on COM3, a client window with the whole
// status-line contract, and a script that answers modal windows as they come up.
#include "forms/FormIntf.h"
#include "forms/frmMain_MDI.h"
#include "forms/frmTrak.h"
#include "link/CommCnct.h"
#include "link/LinkForm.h"
#include "link/MbusUtil.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/PjctData.h"
#include "platform/MbusCtrl.h"
#include "project/PjctOper.h"
#include "tests/modsim/ModSim.h"
#include "tests/modsim/SimIdnt.h"
#include "tests/support/ApplTest.h"
#include "tests/support/ProgLoad.h"
#include "tests/support/SeamRec.h"
#include "tests/support/SimLink.h"
#include "tests/support/WdgtUtil.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTemporaryFile>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

// A window that takes part in every member of the contract.
class ClntForm : public QWidget, public FormIntf {
    Q_OBJECT
public:
    ClntForm()
    {
        setObjectName(QStringLiteral("frmClnt"));
        lblMbusStat = new QLabel(this);
        lblMbusStat->setObjectName(QStringLiteral("lblMbusStat"));
        lblMbusTime = new QLabel(this);
        lblMbusTime->setObjectName(QStringLiteral("lblMbusTime"));
        auto *p = new QVBoxLayout(this);
        p->addWidget(lblMbusStat);
        p->addWidget(lblMbusTime);
    }
    void ocxMbus_Execute() override { ++nExec; }
    void ocxMbus_Complete(int16_t Result) override { aRslt.append(Result); }

    QString Stat() const { return lblMbusStat->text(); }
    QString Time() const { return lblMbusTime->text(); }
    QColor Colr() const { return lblMbusStat->palette().color(QPalette::WindowText); }
    QColor Back() const { return lblMbusStat->palette().color(QPalette::Window); }

    QLabel *lblMbusStat;
    QLabel *lblMbusTime;
    int nExec = 0;
    QList<int> aRslt;
};

inline const QColor ColrBlue(0, 0, 255);
inline const QColor ColrRed(192, 0, 0);
// The status line's background: light green, and pale red under a failure.
inline const QColor BackOk(128, 255, 128);
inline const QColor BackFail(255, 192, 192);

// Chooses a menu item of the main window.
inline void MenuDo(const char *sName)
{
    QAction *p = MainWndwLoaded() ? MainWndwLoaded()->findChild<QAction *>(QLatin1String(sName)) : nullptr;
    ASSERT_NE(p, nullptr) << sName;
    ASSERT_TRUE(p->isEnabled()) << sName;
    p->trigger();
}

class CnctBase : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        ASSERT_TRUE(ProgLoad());
        PjctNew(0);
        CommReset();
        MainWndw()->show();
        m_link.Bind();
        MainWndwLoaded()->MenuRfsh();
    }

    void TearDown() override
    {
        ApplTest::TearDown();
        m_link.Stop();
        QCoreApplication::processEvents();
    }

    MbusCtrl *Ocx() { return m_link.Ocx(); }

    // The control, and the simulator once CnctLink starts it.
    SimLink m_link;
    ModSim &m_sim = m_link.sim;
    MsgBoxRec m_box;
};

// The base with the simulator running on COM3 in the test's framing, at the project's slave address.
class CnctLink : public CnctBase, public ::testing::WithParamInterface<ModSim::Mode> {
protected:
    void SetUp() override
    {
        CnctBase::SetUp();
        ASSERT_TRUE(m_link.Start(GetParam(), SiteCnfg.SlavPrim, QStringLiteral("COM5=/dev/qmx-no-such-port\n")))
            << m_sim.Error().toStdString();
    }
    // The link settings for the simulator, as the settings window would leave them (level 1).
    void PortSet()
    {
        m_link.PortPut(PortLocl, PortLocl.SlavAddr, SimLink::TmotSure);
        PortLocl.CnctLvl = CnctLvlPort;
        MbusPortCnfg(Ocx(), PortLocl);
    }
};

inline std::string ModeName(const ::testing::TestParamInfo<ModSim::Mode> &i)
{
    return i.param == ModSim::Ascii ? "Ascii" : "Rtu";
}
