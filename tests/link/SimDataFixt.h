#pragma once
// A fixture for the data services against the simulated module over a pseudo-terminal: the
// module on RTU, the program's control on COM3, a client window that records the status text of
// every transaction it starts, and the project's and the images' records put back to blank.
#include "ApplGlob.h"
#include "ApplTest.h"
#include "CommCnct.h"
#include "LinkForm.h"
#include "LinkState.h"
#include "MbusCtrl.h"
#include "MbusUtil.h"
#include "MdlType.h"
#include "MetrSync.h"
#include "ModSim.h"
#include "PrvgRead.h"
#include "RmapTabl.h"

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
class SimDataForm : public QWidget
{
    Q_OBJECT
public:
    SimDataForm()
    {
        m_pStat = new QLabel(this);
        m_pStat->setObjectName(QStringLiteral("lblMbusStat"));
        (new QVBoxLayout(this))->addWidget(m_pStat);
    }
    Q_INVOKABLE void ocxMbus_Execute() { aStat.append(m_pStat->text()); }
    Q_INVOKABLE void ocxMbus_Complete(int16_t Result) { aRslt.append(Result); }
    QString Stat() const { return m_pStat->text(); }
    QStringList aStat;
    QList<int> aRslt;  // as the completion handler passed them on

private:
    QLabel *m_pStat = nullptr;
};

// One request: function, start, quantity.
struct SimReq {
    int nFctn, nStrt, nQnty;
    bool operator==(const SimReq &) const = default;
};
inline std::ostream &operator<<(std::ostream &os, const SimReq &r)
{
    return os << "{" << r.nFctn << ", " << r.nStrt << ", " << r.nQnty << "}";
}

class SimDataLink : public ApplTest
{
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        m_mdlT = MdlTCurr;
        ASSERT_TRUE(m_sim.Start(ModSim::Rtu, 1)) << m_sim.Error().toStdString();
        ASSERT_TRUE(m_conf.open());
        m_conf.write(QStringLiteral("COM3=%1\n").arg(m_sim.MstrDvce()).toUtf8());
        m_conf.flush();
        MbusCtrl::PortConfSet(m_conf.fileName());
        m_pOcx = std::make_unique<MbusCtrl>();
        CommCnctBind(m_pOcx.get());
        LinkFormReg();
        PortLoclRec port;
        port.ComIndx = 2;
        port.RspTmot = 150;  // short, so that a silent module costs little
        port.SlavAddr = 1;
        port.Baud = 6;
        ASSERT_TRUE(MbusPortCnfg(Ocx(), port));
        PortLocl = port;
        PortLocl.CnctLvl = CnctLvlPoll;
        BlankAll();
    }
    void TearDown() override
    {
        CommCnctUnbind();
        ocxMbusSet(nullptr);
        m_pOcx.reset();
        MbusCtrl::PortConfSet(QString());
        m_sim.Stop();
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

    MbusCtrl *Ocx() { return m_pOcx.get(); }

    // The requests the module answered or refused, once it has logged at least nWant of them (it
    // logs each after answering).
    QList<SimReq> Reqs(int nWant = 0) const
    {
        m_sim.LogWait(nWant, 2000);
        QList<SimReq> a;
        for (const ModSimTran &t : m_sim.Log())
            a.append({t.nFctn, t.nStrt, t.nQnty});
        return a;
    }

    ModSim m_sim;
    QTemporaryFile m_conf;
    std::unique_ptr<MbusCtrl> m_pOcx;
    SimDataForm m_form;
    MdlTCurrRec m_mdlT;
};


// Counts the ticks of a 5 ms timer while a routine runs: the user interface keeps running while
// the routine waits for the module.
class UiTick
{
public:
    UiTick()
    {
        m_t.setInterval(5);
        QObject::connect(&m_t, &QTimer::timeout, [this] { ++nTick; });
        m_t.start();
    }
    int nTick = 0;

private:
    QTimer m_t;
};
