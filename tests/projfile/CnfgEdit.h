/*
 * Overwrites the shared SiteCnfg, MetrCnfg and PrvrCnfg records and sets remap entries through
 * RmapSet; nothing is returned, the result stays in that shared state. PjctFullMake lays the base,
 * so a field not named here keeps what that call, or a later class or default call, left in it.
 * For each meter and the prover the class or type comes first, then the single fields, and unit
 * text is made after the unit code it depends on.
 */
#pragma once
// A fully edited project: the whole project of the test rig, then every section and key of the
// script present, remap entries, and odd but valid values on the site, meters 1, 2 and 16 and
// the prover. Built on a 2.07 multi-stream module type of a platform with PLC images.
#include "model/MetrClss.h"
#include "model/PjctData.h"
#include "model/RmapTabl.h"
#include "model/UnitUtil.h"
#include "project/PjctOper.h"
#include "project/StrmData.h"
#include "tests/support/PjctFull.h"

#include <cmath>

inline void EditAll()
{
    // Has to come first: nothing below sets SiteCnfg.MdlTIndx, yet the unit text calls read it.
    PjctFullMake();
    SiteCnfgRec &s = SiteCnfg;
    s.PlcAddr = {400001, 0, 400100, 465408, 0, 0, 465529};
    s.SlavPrim = 17;
    s.Port[0] = {6, 2, 1, 1, 1, 10, 2, 3, 0, 0, 0, 0, 1, 0, 2}; // ASCII keeps 7 data bits
    s.Port[1] = {0, 1, 0, 0, 0, 0, 0, 255, 0, 0, 1, 1, 0, 1, 1};
    s.Port[2] = {4, 0, 0, 1, 0, 5, 6, 7, 1, 50, 1, 1, 1, 1, 0};
    s.Opts = 0x1027; // bit 2: barometric pressure in psia
    // Stands between Opts and BaroPres on purpose: the units are chosen before it runs, and 14.5
    // is assigned after it, so no default can replace that value.
    BrPsDflt();
    s.BaroPres = 14.5f;
    s.EodMint = 1439;
    // Holds the characters that mark a key, a comment and a section header in the script, so a
    // name must come back whole even when it looks like syntax.
    s.PjctName = QStringLiteral("Plant A=7; [x]");
    // The euro sign has a place in the script's code page (byte 0x80), so it can survive a save; a
    // character without one would be written as a question mark.
    s.SiteName = QStringLiteral("North \"Field\", \u00C5sg\u00E5rd \u20AC station");

    // Meter 1: a US liquid linear meter (API gravity) with a frequency input, everything changed.
    MetrClssSet(1, 0x1B, 2);
    // MetrClssSet counts meters from 1 but the array counts from 0, so meter 1 is MetrCnfg[0] and
    // meter 16 is MetrCnfg[15].
    MetrCnfgRec &a = MetrCnfg[0];
    a.Tag = QStringLiteral("FT-101 crude");
    a.Dvid = {QStringLiteral("Turbine"), QStringLiteral("Maker & Sons, Ltd."), QStringLiteral("T-4"),
              QStringLiteral("SN0042"), QStringLiteral("6 in")};
    a.NomKfac = QStringLiteral("1234.5");
    a.PlcAddr = {400500, 400600, 0, 400700, 400800};
    a.Iscl[0] = {-20.0f, 200.0f, 60.0f, -1};
    a.Iscl[1] = {0.0f, 1500.0f, 14.7f, 0};
    a.Iscl[2] = {0.0f, 5000.0f, 0.0f, -1};
    a.Iscl[3] = {-10.0f, 100.0f, 30.0f, -1}; // API gravity below zero
    a.Iscl[4] = {0.0f, 100.0f, 0.5f, 1};
    a.CmptSlct = 9;
    a.NormTolr = 255;
    a.SlotPrcs = {2, 0, 1, 1};
    a.StrmSlot = {1, 1, 3, 4};
    a.RefTemp = 59.5f;
    a.RefPres = 14.73f;
    a.OrfcTemp = 70.0f;
    a.OrfcDiam = 3.25f;
    a.OrfcCoef = 9.25e-06f;
    a.TubeTemp = 32.0f;
    a.TubeDiam = 400.0f;
    a.TubeCoef = 4e-05f;
    a.FlowThrs = 5.0f;
    a.AlrmThrs = 1000000.0f;
    a.VconCoef = 0.75f;
    // Bits 0 to 14 are set except 3 and 6.
    a.CalcOpts = 0x7FB7;
    a.CtrlOpts = 0x8580;
    a.Unit.UnitCode = {24, 3, 13, 12, 0, 1, 2, 1, 27, 20};
    // Follows the code assignment so that it works on the new codes; meter 2 does the same after
    // its PrmPerd changes.
    UnitTextRfsh(a.Unit, SiteCnfg.MdlTIndx, a.Clss.Devc);
    // 2147483647 is the largest value that can be read back: TextToLong refuses 2147483648.
    a.AcumRovr = {-1, 5, 2147483647};
    a.RaslSlct = {1, 2, 0, 6};
    a.PulsRovr = 2147483647;
    a.DmtrType = 3;
    a.DmtrParm = {20.0f, 1350.0f, 0.5f, -0.00125f, 1e-06f, 1.5f, -2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, -1e+08f};
    a.Rkiv[0].Opts = 0xFF7;
    a.Rkiv[0].RcrdType = 4;
    a.Rkiv[0].Word[0] = 6;
    a.Rkiv[0].Word[1] = 1440;
    // Fills words 10 to 39 with -1 at the multiples of 3 and 1800 + i elsewhere: 1810, 1811, -1,
    // 1813 and so on. Words 2 to 9 are not touched.
    for (int i = 10; i < 40; ++i)
        a.Rkiv[0].Word[i] = int16_t(i % 3 == 0 ? -1 : 1800 + i);
    a.Rkiv[1].Opts = 0;
    a.Rkiv[1].RcrdType = 1;
    a.Rkiv[1].Word[0] = 0;
    a.Rkiv[1].Word[1] = 7;
    for (int i = 2; i < 10; ++i)
        a.Rkiv[1].Word[i] = int16_t(i * 100);
    // Entries 0 to 11 rise from 0 to 1650 in steps of 150; entries 12 to 23 are -1.
    for (int i = 0; i < 24; ++i)
        a.BprtAz[i] = int16_t(i < 12 ? i * 150 : -1);
    a.BprtPv[0] = 1999;
    a.BprtPv[10] = 0;
    StrmCnfg &t = a.Strm[0];
    t.Opts = 0x8180;
    t.DfltRd = 0.04f;
    t.Visc = 1000000.0f;
    t.IsxExp = 5.0f;
    t.DfltFpv = 0.5f;
    t.DfltKfac = 100000000.0f;
    t.DfltEngy = -123.456f;
    t.DfltDens = 320.0f;
    t.DfltVapr = 14000.0f;
    t.DfltCtl = 2.0f;
    t.DfltCpl = 0.5f;
    t.WtrDens = 999.1f;
    t.Shrk = 0.0f;
    t.Alfa = 0.0005f;
    // An all-zero point stands between filled ones, so code that stopped at the first empty point
    // would lose the last two.
    t.Crvg = {{{1.0f, 100.0f}, {1.001f, 250.5f}, {0.0f, 0.0f}, {0.9995f, 1000.0f}, {100000000.0f, 0.0f}}};
    t.PrdDesc = QStringLiteral("Crude, A");
    a.Strm[1].Opts = 0x100;
    a.Strm[1].Alfa = 0.0009f;
    a.Strm[2].Opts = 0;
    a.Strm[3].PrdDesc = QStringLiteral("#4");
    // Each component is held twice, as a fraction and as a whole number of ten-thousandths: 0.85
    // with 8500, 0.15 with 1500. Change both together. The last analysis uses the smallest step, 1
    // with 0.0001.
    a.Anlz[0].MolFlot[0] = 0.85f;
    a.Anlz[0].MolFlot[3] = 0.15f;
    a.Anlz[0].MolFrac[0] = 8500;
    a.Anlz[0].MolFrac[3] = 1500;
    a.Anlz[2].MolFrac[0] = 10000;
    a.Anlz[2].MolFlot[0] = 1.0f;
    a.Anlz[3].MolFrac[3] = 1;
    a.Anlz[3].MolFlot[3] = 0.0001f;

    // Meter 2: SI gas orifice meter with a flow-rate input at the flow-rate threshold limit.
    MetrClssSet(2, 0x10, 0);
    MetrCnfg[1].FlowThrs = 1e+12f;
    MetrCnfg[1].Unit.PrmPerd = 3;
    UnitTextRfsh(MetrCnfg[1].Unit, SiteCnfg.MdlTIndx, MetrCnfg[1].Clss.Devc);
    MetrCnfg[1].DmtrType = 1;
    MetrCnfg[1].DmtrParm[0] = 20.0f;
    MetrCnfg[1].DmtrParm[1] = 1.0f;
    // Meter 16: relative density, enabled.
    MetrClssSet(16, 0x04, 8);
    MetrCnfg[15].CtrlOpts = 0x8000;
    MetrCnfg[15].Tag = QStringLiteral("LAST");

    // Prover: a compact prover in US units with every optional key.
    PrvrCnfgRec &p = PrvrCnfg;
    p.Type = 3;
    p.UnitSyst = 1;
    p.DnsUnit = 2;
    // Runs once type, unit system and density unit are chosen, and before the fields below, whose
    // values would otherwise be at the mercy of the defaults.
    PrvrDflt();
    p.Tag = QStringLiteral("PRV-1");
    p.PlcAddr = {400900, 465495};
    p.Opts = 0x74F;
    p.RunsTotl = 5;
    p.RunsSlct = 3;
    // Fits 16 bits only when unsigned; held in an int16_t it would become -1.
    p.RunsMaxm = 65535;
    p.Pass = 7;
    p.MinPuls = 1000;
    p.MaxTime = 10000;
    p.PrvrFmat = 3;
    p.SizeUnit = 27;
    // Derived from the SizeUnit set just above, so a change of that code must stay ahead of this
    // line.
    p.SizeText = UnitSymb(SiteCnfg.MdlTIndx, p.SizeUnit, 2, -1);
    p.BaseTemp = 77.0f;
    p.BasePres = 8.0f;
    p.MfPrcs = 2e-08f;
    p.IntpRato = 1000000.0f;
    p.TubeCoef = 0.0f;
    p.SbarCoef = 8e-07f;
    p.BaseVlum = 12.5f;
    p.InsdDiam = 11.938f;
    p.WallThck = 0.5f;
    p.ElstModl = 3e+07f;
    p.Vlmt[0] = 1.5f;
    p.Vlmt[7] = 15000.0f;
    p.Vlmt[13] = 320.0f;
    p.Vlmt[19] = 100.0f;
    p.Vlmt[21] = 0.001f;
    p.Iscl[0] = {32.0f, 212.0f, 60.0f, -1};
    p.Iscl[1] = {-103.0f, 932.0f, 0.0f, 0};
    p.Iscl[2] = {0.0f, 100.0f, 50.0f, 1};
    p.Iscl[3] = {0.0f, 15000.0f, 100.0f, -1};
    p.Iscl[4] = {0.0f, 300.0f, 0.0f, -1};
    p.Iscl[5] = {-60.75f, 320.0f, 31.5f, -1};
    p.Dvid = {QStringLiteral("Compact"), QStringLiteral("Prover Works"), QStringLiteral("CP-12"),
              QStringLiteral("77"), QStringLiteral("Steel")};

    RmapSet(100, {8000, false, true, QStringLiteral("Meter 1 flow rate")});
    // Number zero and both flags off, but with a text: an entry must not count as empty by its
    // number alone. Entry 102 is the reverse, a number without text.
    RmapSet(101, {0, false, false, QStringLiteral("description only")});
    RmapSet(102, {9, true, false, QString()});
    RmapSet(19999, {65535, true, false, QStringLiteral("last, \"quoted\" = ok")});
}
