#pragma once
// Whole-project transfers against the simulated module: the real tables and dictionary, the main
// window with its menus, the serial control bound to the connection manager, and a module of the
// project's type (identification, site, meters and prover) on COM3. PjctFullMake fills a project
// in which every meter, stream, analysis, curve, archive layout and the prover differ from the
// defaults. Shared by the link tests, the program's round-trip test and the benchmark.
#include "SimLink.h"
#include "AnlzXfer.h"
#include "ApplTabl.h"
#include "ApplGlob.h"
#include "CommCnct.h"
#include "LinkForm.h"
#include "DictMetr.h"
#include "LinkState.h"
#include "MbusCtrl.h"
#include "MbusUtil.h"
#include "MdlType.h"
#include "MetrClss.h"
#include "MetrXfer.h"
#include "ModSim.h"
#include "MsysInfo.h"
#include "PjctData.h"
#include "PrvrXfer.h"
#include "RegBlk.h"
#include "SimIdnt.h"
#include "SimMetr.h"
#include "SimPrvr.h"
#include "SimSite.h"
#include "SiteXfer.h"
#include "StrmData.h"
#include "UnitUtil.h"
#include "frmMain_MDI.h"
#include "frmTrak.h"

#include <QAction>
#include <QCoreApplication>
#include <QSet>
#include <QTemporaryFile>

#include <algorithm>
#include <memory>

// The 16-meter 4-stream type of the given firmware (major * 256 + minor).
inline int16_t PjctXferMdlT(int32_t nFirm)
{
    return MdlTFind(1756, 164, nFirm);
}

inline void PjctFullClss(int m, int16_t nWord, int16_t nGrup)
{
    MetrCnfgRec &c = MetrCnfg[m - 1];
    c.Clss.ClssWord = nWord;
    c.Clss.PrdGrup = nGrup;
    ClassDcod(c.Clss);
    MetrDflt(m);
}

// A full project of the current module type. What older firmware does not hold is left at its
// default there, so that the round trip can compare whole files.
inline void PjctFullMake()
{
    const bool bV207 = FirmVrsn >= 0x0207;
    const bool bSlot = FirmVrsn >= 0x0206;

    SiteCnfgRec &s = SiteCnfg;
    s.SlavPrim = 1;
    s.SlavVirt = 200;
    s.Opts = 0x0021;
    s.EodMint = 420;
    s.EohMint = 15;
    s.TagPfix = QStringLiteral("QX1");
    s.BaroPres = 101.25f;
    s.PthrWndw = 10;
    s.PthrWordAddr = 1000;
    s.PthrWordSize = 200;
    s.PthrBitsAddr = 3000;
    s.PthrBitsSize = 64;
    s.EvlgTmot = 300;
    s.EvlgLocn = 65420;
    s.PjctName = QStringLiteral("Plant A");
    s.SiteName = QStringLiteral("North field station");

    // Four kinds of meter in turn: a gas orifice meter, a US liquid linear meter, an SI gas linear
    // meter and an SI liquid linear meter.
    static const int16_t aClss[4][2] = {{0x10, 0}, {0x1B, 2}, {0x01, 0}, {0x01, 1}};
    for (int m = 1; m <= MdlTCurr.Mtrs; ++m) {
        PjctFullClss(m, aClss[(m - 1) % 4][0], aClss[(m - 1) % 4][1]);
        MetrCnfgRec &c = MetrCnfg[m - 1];
        c.Tag = QStringLiteral("FT-%1").arg(100 + m);
        if (bV207) {
            c.Dvid = {QStringLiteral("Kind %1").arg(m), QStringLiteral("Maker & Sons"), QStringLiteral("T-%1").arg(m),
                      QStringLiteral("SN%1").arg(4000 + m), QStringLiteral("6 in")};
            c.NomKfac = QStringLiteral("%1.5").arg(1000 + m);
        }
        c.Iscl[0] = {-20.0f, 200.0f + float(m), 60.0f, -1};
        c.Iscl[1] = {0.0f, 1500.0f, 14.5f, 0};
        c.RefTemp = 15.0f + float(m) / 4;
        c.RefPres = 101.325f;
        c.CalcOpts = 0x0101 * (m % 3);
        // Meter 3 treats its analysis as a process input and stays disabled; the others are enabled.
        c.CtrlOpts = m == 3 ? 0x0400 : 0x8000 | (m % 2 ? 0x0100 : 0);
        c.NormTolr = int16_t(m);
        c.PulsRovr = 1000000 + m;
        c.AcumRovr = {100000 + m, 200000 + m, 300000 + m};
        c.DmtrType = int16_t(m % 3);
        c.DmtrParm[0] = 20.0f + float(m);
        c.DmtrParm[13] = -1.5f;
        c.OrfcDiam = 3.25f;
        c.TubeDiam = 10.5f;
        c.FlowThrs = 5.0f;
        c.VconCoef = 0.75f;
        c.CmptSlct = (1 << (3 + m % 5)) - 1;
        if (bSlot) {
            // Streams 1 and 2 share slot 1; slots 2 and 4 are high precision.
            c.SlotPrcs = {1, 2, 1, 2};
            c.StrmSlot = {1, 1, 2, int16_t(m % 2 ? 3 : 4)};
        }
        if (m != 3) {
            for (int k = 1; k <= 4; ++k) {
                // A slot that no stream uses is left empty: neither transfer moves it.
                if (std::find(c.StrmSlot.begin(), c.StrmSlot.begin() + MdlTCurr.Strs, k) == c.StrmSlot.begin() + MdlTCurr.Strs)
                    continue;
                AnlzSlot &a = c.Anlz[k - 1];
                for (int i = 0; i < CmptCount; ++i) {
                    if (!(c.CmptSlct & (1 << i)))
                        continue;
                    a.MolFrac[i] = 100 * k + 10 * i + m;
                    a.MolFlot[i] = float(a.MolFrac[i]) / 10000.0f;
                }
            }
        }
        c.Rkiv[0].Opts = 0x0003 + m;
        c.Rkiv[0].Word[1] = int16_t(10 + m);
        c.Rkiv[1].Opts = 0x0001;
        c.Rkiv[1].Word[1] = int16_t(m);
        for (int t = 1; t <= MdlTCurr.Strs; ++t) {
            StrmCnfg &r = c.Strm[t - 1];
            r.Opts = 0x8000 | (t == 2 ? 0x0100 : 0) | (m % 2 ? 0x0080 : 0);
            r.DfltRd = 0.6f + float(t) / 100;
            r.Visc = 1.25f;
            r.DfltKfac = 1000.0f + float(m * 10 + t);
            r.DfltDens = 800.0f + float(t);
            r.DfltCtl = 1.001f;
            r.DfltCpl = 0.999f;
            r.Shrk = 0.98f;
            r.Alfa = 0.0005f;
            if (c.Clss.Devc == 1)
                r.Crvg = {{{1.001f, 100.0f + float(t)}, {1.002f, 250.5f}, {1.0f, 500.0f}, {0.0f, 0.0f},
                           {0.9995f, 1000.0f}}};
            if (bV207)
                r.PrdDesc = QStringLiteral("Prod %1-%2").arg(m).arg(t);
        }
    }

    if (bV207) {
        PrvrCnfgRec &p = PrvrCnfg;
        p.Type = 3;
        p.UnitSyst = 0;
        p.DnsUnit = 0;
        PrvrDflt();
        p.Tag = QStringLiteral("PRV-1");
        p.Opts = 0x74F;
        p.RunsTotl = 5;
        p.RunsSlct = 3;
        p.RunsMaxm = 20;
        p.Pass = 7;
        p.MinPuls = 1000;
        p.MaxTime = 600;
        p.PrvrFmat = 3;
        p.BaseTemp = 15.0f;
        p.BasePres = 101.325f;
        p.BaseVlum = 12.5f;
        p.InsdDiam = 11.938f;
        p.WallThck = 0.5f;
        p.ElstModl = 3e+07f;
        p.Vlmt[0] = 1.5f;
        p.Vlmt[22] = 0.001f;
        p.Iscl[0] = {0.0f, 100.0f, 15.0f, -1};
        p.Iscl[5] = {600.0f, 1000.0f, 800.0f, 0};
        p.Dvid = {QStringLiteral("Compact"), QStringLiteral("Prover Works"), QStringLiteral("CP-12"),
                  QStringLiteral("77"), QStringLiteral("Steel")};
    }
}

// The program's side and the module's side of a whole-project transfer.
class PjctXferRig {
public:
    // Loads the tables, binds a serial control to the manager and, unless bMain is false, the main
    // window (which then opens with the first module type selected).
    bool Init(bool bMain = true)
    {
        ApplStateReset();
        if (!ApplTablesInit())
            return false;
        if (!DictLoadFile(QStringLiteral(QMX_BIN_DIR "/DictMetr.dat")))
            return false;
        BanrHook = [](QWidget *) { return true; };
        if (bMain)
            MainWndwBind();
        PjctNew(0);
        CommReset();
        m_pOcx = std::make_unique<MbusCtrl>();
        CommCnctBind(m_pOcx.get());
        LinkFormReg();
        // Going on line reads what the transfers read; the program binds the same routines.
        LinkSesn.Poll.SiteRead = SiteRead;
        LinkSesn.Poll.MetrPoll = MetrPoll;
        LinkSesn.Poll.PrvrPoll = PrvrPoll;
        return true;
    }

    // Back to the start-up state (a test fixture checks what was left first).
    void Term()
    {
        ApplStateReset();
        m_pOcx.reset();
        m_link.Stop();
        QCoreApplication::processEvents();
    }

    // A module of type t on COM3, blank but for its identity, and the link set up to reach it
    // (level 1, as the local port settings window leaves it).
    bool Start(int16_t t, ModSim::Mode eMode = ModSim::Rtu, SimPrvrWrit ePrvr = SimPrvrWrit::Take)
    {
        if (t < 1)
            return false;
        const MdlTInfoRec &r = MdlTInfo[t];
        if (!m_link.Start(eMode, 1))
            return false;
        SimIdntRec rIdnt;
        rIdnt.ProdCod1 = uint16_t(r.Code1);
        rIdnt.ProdCod2 = uint16_t(r.Code2);
        rIdnt.FirmCode = uint16_t(r.FirmVrsn);
        rIdnt.FirmRvsn = 0;
        m_pIdnt = SimIdnt::Install(m_sim, rIdnt);
        m_pSite = SimSiteInstall(m_sim, r.FirmVrsn);
        SimMetrCnfg cnfg;
        cnfg.nFirm = r.FirmVrsn;
        cnfg.nMtrs = r.Mtrs;
        cnfg.nStrs = r.Strs;
        auto pSwap = std::make_shared<QSet<int>>();
        for (int a = 0; a < 2048; ++a)
            if (DictAddrFlip(a))
                pSwap->insert(a);
        cnfg.fSwap = [pSwap](int nOfst) { return pSwap->contains(nOfst); };
        SimMetrInstall(m_sim, cnfg);
        if (r.FirmVrsn >= 0x0207)
            SimPrvrInstall(m_sim, ePrvr, PtfmInfo[size_t(MdlTInfo[t].PtfmIndx)].PlcI);
        Link();
        return true;
    }

    // The link at level 1 to the module's current address.
    void Link()
    {
        CommCnctRlse(0);
        m_link.PortPut(PortLocl, m_sim.Slav(), SimLink::TmotSure);
        PortLocl.Prty = 0;
        PortLocl.Dbts = 0;
        PortLocl.Sbts = 0;
        PortLocl.CnctLvl = CnctLvlPort;
        MbusPortCnfg(m_pOcx.get(), PortLocl);
    }

    // Clicks a menu item of the main window; false when it is missing or disabled.
    bool Click(const char *pName)
    {
        frmMain_MDI *w = MainWndw();
        w->MenuRfsh();
        QAction *a = w->findChild<QAction *>(QLatin1String(pName));
        if (!a || !a->isEnabled())
            return false;
        a->trigger();
        return true;
    }

    MbusCtrl *Ocx() { return m_pOcx.get(); }

    SimLink m_link;
    ModSim &m_sim = m_link.sim;
    PortConfTemp &m_conf = m_link.conf;
    std::unique_ptr<MbusCtrl> m_pOcx;
    std::shared_ptr<SimSiteStat> m_pSite;
    std::shared_ptr<SimIdnt> m_pIdnt;
};
