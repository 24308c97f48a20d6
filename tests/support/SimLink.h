#pragma once
// The simulated link that tests and benchmarks drive (header only: the benchmarks do not link the
// test support library): a simulated module on a pty pair, a COM map naming its line COM3, the PC
// side's port settings that reach it, a serial control of its own when asked, and the module's
// request log.
#include "CommCnct.h"
#include "LinkForm.h"
#include "LinkState.h"
#include "MbusCtrl.h"
#include "MbusUtil.h"
#include "ModSim.h"
#include "PortConfTemp.h"

#include <QList>
#include <QString>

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

    // Starts the module at slave address nSlav and names its line COM3.
    bool Start(ModSim::Mode eMode = ModSim::Rtu, int nSlav = 1)
    {
        if (!sim.Start(eMode, nSlav))
            return false;
        conf.Set(QStringLiteral("COM3=%1\n").arg(sim.MstrDvce()));
        return true;
    }

    // Sets the PC side's settings that reach the module at nSlav: COM3 at 19200 baud, the
    // module's framing, a reply time-out of nTmot ms; the others stay as they are.
    void PortPut(PortLoclRec &port, int nSlav, int16_t nTmot) const
    {
        port.ComIndx = ComIndx;
        port.RspTmot = nTmot;
        port.SlavAddr = int16_t(nSlav);
        port.Baud = 6;
        port.Mode = sim.ModeGet() == ModSim::Ascii ? 1 : 0;
    }
    // Those settings, 8N1 otherwise.
    PortLoclRec Port(int nSlav, int16_t nTmot) const
    {
        PortLoclRec port;
        PortPut(port, nSlav, nTmot);
        return port;
    }

    // A serial control of the link's own, bound to the connection manager and set to reach the
    // module, with the link taken as at connection level eLvl already.
    bool Bind(int16_t nTmot, int16_t eLvl)
    {
        ocx = std::make_unique<MbusCtrl>();
        CommCnctBind(ocx.get());
        LinkFormReg();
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

    ModSim sim;
    PortConfTemp conf;
    std::unique_ptr<MbusCtrl> ocx;
};
