#pragma once
// The simulated link that tests, benchmarks and the modsim program drive (header only: the
// benchmarks do not link the test support library): a simulated module on a pty pair, a COM map
// naming its line COM3, a module of a project's type on it when asked (or the whole module a user
// runs by hand), the PC side's port settings that reach it, a serial control of its own when
// asked, and the module's request log.
#include "dict/DictMetr.h"
#include "link/CommCnct.h"
#include "link/LinkForm.h"
#include "link/MbusUtil.h"
#include "link/MetrPart.h"
#include "link/MetrXfer.h"
#include "link/PrvrXfer.h"
#include "link/SiteXfer.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "platform/MbusCtrl.h"
#include "regmap/RegBlk.h"
#include "tests/modsim/ModSim.h"
#include "tests/modsim/SimHand.h"
#include "tests/modsim/SimIdnt.h"
#include "tests/modsim/SimLive.h"
#include "tests/modsim/SimMdul.h"
#include "tests/modsim/SimMetr.h"
#include "tests/modsim/SimMonr.h"
#include "tests/modsim/SimPrvg.h"
#include "tests/modsim/SimPrvr.h"
#include "tests/modsim/SimRmap.h"
#include "tests/modsim/SimSite.h"
#include "tests/support/PortConfTemp.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <ostream>

// One request the module answered: function, start, quantity.
struct SimReq {
    int nFctn = 0, nStrt = 0, nQnty = 0;
    bool operator==(const SimReq &) const = default;
};
inline std::ostream &operator<<(std::ostream &os, const SimReq &r)
{
    return os << r.nFctn << "/" << r.nStrt << "/" << r.nQnty;
}

class SimLink {
public:
    // The COM number the module's line is known by, as PortLoclRec::ComIndx counts it (COM3).
    static constexpr int16_t ComIndx = 2;
    // A reply time-out that no answering module overruns, however loaded the machine (the tests run
    // built with sanitizers, beside other builds): a short one fails a sound transaction now and
    // then. A test that wants a silent module pays it once.
    static constexpr int16_t TmotSure = 2000;

    // Starts the module at slave address nSlav and names its line COM3 (sMore: further lines of
    // the COM map).
    bool Start(ModSim::Mode eMode = ModSim::Rtu, int nSlav = 1, const QString &sMore = QString())
    {
        if (!sim.Start(eMode, nSlav))
            return false;
        conf.Set(QStringLiteral("COM3=%1\n").arg(sim.MstrDvce()) + sMore);
        return true;
    }

    // Makes the started module one of type t: its identity, the site and meter behaviour of its
    // firmware, naming by their other half the points the loaded dictionary marks so, and from 2.07
    // the prover (taking writes as ePrvr says) when bPrvr.
    void Mdul(int t, bool bPrvr = false, SimPrvrWrit ePrvr = SimPrvrWrit::Take)
    {
        const MdlTInfoRec &r = MdlTInfo[t];
        SimIdntRec idnt;
        idnt.ProdCod1 = uint16_t(r.Code1);
        idnt.ProdCod2 = uint16_t(r.Code2);
        idnt.FirmCode = uint16_t(r.FirmVrsn);
        idnt.FirmRvsn = 0;
        pIdnt = SimIdnt::Install(sim, idnt);
        pSite = SimSiteInstall(sim, r.FirmVrsn);
        SimMetrCnfg cnfg;
        cnfg.nFirm = r.FirmVrsn;
        cnfg.nMtrs = r.Mtrs;
        cnfg.nStrs = r.Strs;
        auto pSwap = std::make_shared<QSet<int>>();
        for (int a = 0; a < 2048; ++a)
            if (DictAddrFlip(a))
                pSwap->insert(a);
        cnfg.fSwap = [pSwap](int nOfst) { return pSwap->contains(nOfst); };
        SimMetrInstall(sim, cnfg);
        if (bPrvr && r.FirmVrsn >= 0x0207)
            SimPrvrInstall(sim, ePrvr, PtfmInfo[size_t(r.PtfmIndx)].PlcI);
    }

    // Makes the started module the whole module of the current project's type that a user runs by
    // hand (the modsim program): its identification with read and write granted without a
    // password, site, meters, from 2.07 the prover and proving, the remap table, a running clock
    // and live values that move, holding the current project as if it had never changed, meter 1
    // in service, and archive records, audit scans and events not yet downloaded. The project
    // goes in through the program's own download on pOcx, a control bound to the connection
    // manager; the local port settings are left reaching the module, the port let go. False, with
    // the reason in sErr, when the module does not take the project.
    bool Hand(MbusCtrl *pOcx, QString &sErr)
    {
        const MdlTCurrRec &r = MdlTCurr;
        SimIdntRec idnt;
        idnt.ProdCod1 = uint16_t(r.Code1);
        idnt.ProdCod2 = uint16_t(r.Code2);
        idnt.FirmCode = uint16_t(r.FirmVrsn);
        idnt.Grnt = 3;
        SimMdulInstall(sim, idnt, r.Mtrs, r.Strs);
        if (r.FirmVrsn >= 0x0207) {
            SimPrvrInstall(sim, SimPrvrWrit::Take, r.PlcI);
            SimPrvgInstall(sim);
        }
        SimRmapInstall(sim, r.FirmVrsn >= 0x205);
        SimLiveClockRun(sim);
        SimMonrDemo(sim, r.Mtrs);
        if (!HandLoad(pOcx, sErr))
            return false;
        // A meter in service, so that its audit scans can be read.
        sim.HoldSet(MetrAddr(1) + 27, uint16_t(sim.Hold(MetrAddr(1) + 27) | 0x8000));
        SimHandInstall(sim, r.Mtrs, r.FirmVrsn, SimDttmNow());
        return true;
    }

    // Sets the PC side's settings that reach the module at nSlav: COM3 at 19200 baud, the
    // module's framing, a reply time-out of nTmot ms; the others stay as they are.
    void PortPut(PortLoclRec &port, int nSlav, int16_t nTmot) const
    {
        PortPut(port, nSlav, nTmot, sim.ModeGet() == ModSim::Ascii);
    }
    // The same for a module on COM3 that this link does not run.
    static void PortPut(PortLoclRec &port, int nSlav, int16_t nTmot, bool bAsci)
    {
        port.ComIndx = ComIndx;
        port.RspTmot = nTmot;
        port.SlavAddr = int16_t(nSlav);
        port.Baud = 6;
        port.Mode = bAsci ? 1 : 0;
    }
    // The program's local port settings reaching the module at nSlav, 8N1 and the sure time-out,
    // given to the control pOcx.
    bool PortLink(MbusCtrl *pOcx, int nSlav) const
    {
        PortPut(PortLocl, nSlav, TmotSure);
        PortLocl.Prty = 0;
        PortLocl.Dbts = 0;
        PortLocl.Sbts = 0;
        return MbusPortCnfg(pOcx, PortLocl);
    }
    // Those settings, 8N1 otherwise.
    PortLoclRec Port(int nSlav, int16_t nTmot) const
    {
        PortLoclRec port;
        PortPut(port, nSlav, nTmot);
        return port;
    }

    // A serial control of the link's own, bound to the connection manager with the link's
    // windows registered, as the program binds its own; the module need not be started yet.
    void Bind()
    {
        ocx = std::make_unique<MbusCtrl>();
        CommCnctBind(ocx.get());
        LinkFormReg();
    }
    // That control set to reach the module, with the link taken as at connection level eLvl
    // already.
    bool Bind(int16_t nTmot, int16_t eLvl)
    {
        Bind();
        const PortLoclRec port = Port(sim.Slav(), nTmot);
        if (!MbusPortCnfg(ocx.get(), port))
            return false;
        PortLocl = port;
        PortLocl.CnctLvl = eLvl;
        return true;
    }

    // Unbinds the control (when Bind made one) and stops the module.
    void Stop()
    {
        if (ocx) {
            CommCnctUnbind();
            ocxMbusSet(nullptr);
            ocx.reset();
        }
        sim.Stop();
    }

    // The requests the module answered, after waiting up to nMs for at least nWant of them.
    QList<SimReq> Reqs(int nWant = 0, int nMs = 2000) const
    {
        sim.LogWait(nWant, nMs);
        QList<SimReq> a;
        for (const ModSimTran &t : sim.Log())
            a.append({t.nFctn, t.nStrt, t.nQnty});
        return a;
    }

    MbusCtrl *Ocx() const { return ocx.get(); }

    // Hand's download of the current project, which then reports no configuration change.
    bool HandLoad(MbusCtrl *pOcx, QString &sErr)
    {
        PortLocl = Port(sim.Slav(), TmotSure);
        // The download writes what the module's firmware holds (slot layouts, archive layouts), as
        // after the identification that the program's own download begins with.
        MdulIdnt.FirmCode = uint32_t(MdlTCurr.FirmVrsn);
        OnlnInit();
        bool bOk = MbusPortCnfg(pOcx, PortLocl) && SiteDnld(nullptr, pOcx);
        for (int16_t m = 1; bOk && m <= MdlTCurr.Mtrs; ++m) {
            MetrPartFail fail;
            bOk = MetrDnld(m, nullptr, pOcx) && MetrPartDnld(m, nullptr, pOcx, fail) && !fail.Anlz && !fail.Mfac
                && !fail.Kfac;
        }
        if (bOk && FirmVrsn >= 0x0207)
            bOk = PrvrDnld(nullptr, pOcx);
        if (!bOk)
            sErr = QStringLiteral("the module did not take its configuration: %1").arg(MbusErrText(pOcx->Result()));
        MbusPortRlse(pOcx);
        for (int a = 218; a <= 299; ++a)
            sim.HoldSet(a, 0);
        sim.HoldSet(6, uint16_t(sim.Hold(6) & ~0x0020u));
        sim.LogClr();
        return bOk;
    }

    ModSim sim;
    PortConfTemp conf;
    std::unique_ptr<MbusCtrl> ocx;
    // The module's identity and site behaviour, as Mdul installed them.
    std::shared_ptr<SimIdnt> pIdnt;
    std::shared_ptr<SimSiteStat> pSite;
};

// A 5 ms timer of the user interface that counts its ticks while the module holds an answer at its
// gate (ModSimFalt::Gate), and lets each such answer go after nOpen ticks. A routine that waits for
// the module without running the user interface never gets its answer (and fails on its time-out);
// one that runs it gets the answer however loaded the machine is.
class UiTick
{
public:
    explicit UiTick(ModSim &sim, int nOpen = 5) : m_sim(sim), m_nOpen(nOpen)
    {
        m_t.setInterval(5);
        QObject::connect(&m_t, &QTimer::timeout, [this] {
            const int nHeld = m_sim.GateHeld();
            if (nHeld == 0 || nHeld == m_nDone)
                return;
            ++nTick;
            if (++m_nRun >= m_nOpen) {
                m_nRun = 0;
                m_nDone = nHeld;
                m_sim.GateOpen();
            }
        });
        m_t.start();
    }
    int nTick = 0;  // ticks while an answer was held

private:
    ModSim &m_sim;
    int m_nOpen;
    int m_nRun = 0;   // ticks while the answer held now was held
    int m_nDone = 0;  // the last answer let go
    QTimer m_t;
};

// Runs fnAct once, as soon as the module holds an answer at its gate (ModSimFalt::Gate) and fnReady
// (when given) holds, then lets that answer go: what fnAct does happens while the transaction
// waits, however slowly the program got there.
class GateAct
{
public:
    GateAct(ModSim &sim, std::function<void()> fnAct, std::function<bool()> fnReady = {})
        : m_sim(sim), m_fnAct(std::move(fnAct)), m_fnReady(std::move(fnReady))
    {
        m_t.setInterval(5);
        QObject::connect(&m_t, &QTimer::timeout, [this] {
            if (!m_sim.GateHeld() || (m_fnReady && !m_fnReady()))
                return;
            m_t.stop();
            bDone = true;
            m_fnAct();
            m_sim.GateOpen();
        });
        m_t.start();
    }
    bool bDone = false;

private:
    ModSim &m_sim;
    std::function<void()> m_fnAct;
    std::function<bool()> m_fnReady;
    QTimer m_t;
};
