#pragma once
// The one full project of the tests: PjctFullMake fills a project in which every meter, stream,
// analysis, curve, archive layout and the prover differ from the defaults, with values that both
// the module and the project file keep. Shared by the link tests, the program's round-trip test,
// the project file's edited project and the benchmarks (header only), and the meter class setting
// by every test that fills meters of several kinds.
#include "model/MdlType.h"
#include "model/MetrClss.h"
#include "model/PjctData.h"
#include "project/PjctOper.h"
#include "project/StrmData.h"

#include <algorithm>

// The 16-meter 4-stream type of the given firmware (major * 256 + minor).
inline int16_t PjctXferMdlT(int32_t nFirm)
{
    return MdlTFind(1756, 164, nFirm);
}

// Meter m becomes the class of the classification word and product group, with its defaults.
inline void MetrClssSet(int m, int16_t nWord, int16_t nGrup)
{
    MetrCnfgRec &c = MetrCnfg[m - 1];
    c.Clss.ClssWord = nWord;
    c.Clss.PrdGrup = nGrup;
    ClassDcod(c.Clss);
    MetrDflt(m);
}

// A full project of the current module type. What older firmware does not hold is left at its
// default there, so that the round trip can compare whole files; values are those the file reader
// takes back unchanged (in range for each meter's units, exactly representable as written).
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
        MetrClssSet(m, aClss[(m - 1) % 4][0], aClss[(m - 1) % 4][1]);
        MetrCnfgRec &c = MetrCnfg[m - 1];
        // The US meter's reference conditions and densities in its own units (F, psia, API).
        const bool bUs = (m - 1) % 4 == 1;
        c.Tag = QStringLiteral("FT-%1").arg(100 + m);
        if (bV207) {
            c.Dvid = {QStringLiteral("Kind %1").arg(m), QStringLiteral("Maker & Sons"), QStringLiteral("T-%1").arg(m),
                      QStringLiteral("SN%1").arg(4000 + m), QStringLiteral("6 in")};
            c.NomKfac = QStringLiteral("%1.5").arg(1000 + m);
        }
        c.Iscl[0] = {-20.0f, 200.0f + float(m), 60.0f, -1};
        c.Iscl[1] = {0.0f, 1500.0f, 14.5f, 0};
        c.RefTemp = (bUs ? 59.0f : 15.0f) + float(m) / 4;
        c.RefPres = bUs ? 14.73f : 101.325f;
        c.CalcOpts = 0x0101 * (m % 3);
        // Meter 3 treats its analysis as a process input and stays disabled; the others are enabled.
        c.CtrlOpts = m == 3 ? 0x0400 : 0x8000 | (m % 2 ? 0x0100 : 0);
        c.NormTolr = int16_t(m);
        c.PulsRovr = 1000000 + m;
        c.AcumRovr = {100000 + m, 200000 + m, 300000 + m};
        // A meter without diameter correction has no parameters to keep.
        c.DmtrType = int16_t(m % 3);
        if (c.DmtrType != 0) {
            c.DmtrParm[0] = 20.0f + float(m);
            c.DmtrParm[13] = -1.5f;
        }
        c.OrfcDiam = 3.25f;
        c.TubeDiam = 10.5f;
        c.FlowThrs = 5.0f;
        c.VconCoef = 0.75f;
        c.CmptSlct = (1 << (3 + m % 5)) - 1;
        if (bSlot) {
            // Streams 1 and 2 share slot 1; slot 2 is high precision and takes slot 3 as its
            // extension, and stream 4 has slot 4 to itself or shares slot 2.
            c.SlotPrcs = {1, 2, 0, 1};
            c.StrmSlot = {1, 1, 2, int16_t(m % 2 ? 4 : 2)};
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
        // Archive options within the bits a layout defines (bit 3 is none of them).
        c.Rkiv[0].Opts = 0x0003 | (m << 4);
        c.Rkiv[0].Word[1] = int16_t(10 + m);
        c.Rkiv[1].Opts = 0x0001;
        c.Rkiv[1].Word[1] = int16_t(m);
        for (int t = 1; t <= MdlTCurr.Strs; ++t) {
            StrmCnfg &r = c.Strm[t - 1];
            r.Opts = 0x8000 | (t == 2 ? 0x0100 : 0) | (m % 2 ? 0x0080 : 0);
            r.DfltRd = float(60 + t) / 100;
            r.Visc = 1.25f;
            r.DfltKfac = 1000.0f + float(m * 10 + t);
            r.DfltDens = (bUs ? 30.0f : 800.0f) + float(t);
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
