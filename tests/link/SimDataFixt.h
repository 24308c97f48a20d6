#pragma once
// A fixture for the data services against the simulated module over a pseudo-terminal: the
// module on RTU, the program's control on COM3, a client window that records the status text of
// every transaction it starts, and the project's and the images' records put back to blank.
#include "forms/FormIntf.h"
#include "link/MetrSync.h"
#include "link/PrvgRead.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/RmapTabl.h"
#include "tests/support/ApplTest.h"
#include "tests/support/SimLink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QStringList>
#include <QTemporaryFile>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// The calling window: its status label, and the status text of each transaction as it starts.
class SimDataForm : public QWidget, public FormIntf
{
    Q_OBJECT
public:
    SimDataForm()
    {
        m_pStat = new QLabel(this);
        m_pStat->setObjectName(QStringLiteral("lblMbusStat"));
        (new QVBoxLayout(this))->addWidget(m_pStat);
    }
    void ocxMbus_Execute() override { aStat.append(m_pStat->text()); }
    void ocxMbus_Complete(int16_t Result) override { aRslt.append(Result); }
    QString Stat() const { return m_pStat->text(); }
    QStringList aStat;
    QList<int> aRslt;  // as the completion handler passed them on

private:
    QLabel *m_pStat = nullptr;
};

class SimDataLink : public ApplTest
{
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        m_mdlT = MdlTCurr;
        ASSERT_TRUE(m_link.Start()) << m_sim.Error().toStdString();
        ASSERT_TRUE(m_link.Bind(SimLink::TmotSure, CnctLvlPoll));
        BlankAll();
    }
    void TearDown() override
    {
        m_link.Stop();
        MdlTCurr = m_mdlT;
        BlankAll();
        ApplTest::TearDown();
    }
    static void BlankAll()
    {
        RmapCler();
        PrvrCnfg = PrvrCnfgRec{};
        PjctChngFlag = false;
        OnlnDataClr();
        for (MetrOnlnRec &o : MetrOnln)
            o = MetrOnlnRec{};
        PrvrOnln = PrvrOnlnRec{};
        PrvrTypeOnln = 0;
        PrvgDataClr();
        PrvgInst = PrvgInstRec{};
        AcmaStrm = 0;
        LinkSesn.Xcp1Ok = false;
        BusyCnt = 0;
    }

    MbusCtrl *Ocx() { return m_link.Ocx(); }

    // The requests the module answered or refused, once it has logged at least nWant of them (it
    // logs each after answering).
    QList<SimReq> Reqs(int nWant = 0) const { return m_link.Reqs(nWant); }

    SimLink m_link;
    ModSim &m_sim = m_link.sim;
    SimDataForm m_form;
    MdlTCurrRec m_mdlT;
};

