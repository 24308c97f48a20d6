/*
 * Turns the prove record held in PrvgData into the rows and cells of the readings grid and into
 * the labels of the alarm editor. PrvgRowsMake chooses the rows from the prover type and option
 * bits and gives each a kind number; PrvgCellMake takes such a kind with a record index and
 * returns text and colour. PrvgBitsMake builds masks of the applicable alarm bits, which
 * PrvgAlrmDefn uses to drop labels. The kind number is the only tie between a row and its cell, so
 * both functions must use it alike. Rows and masks reflect the configuration at the moment of the
 * call and must be rebuilt when it changes.
 */
#include "proving/PrvgGrid.h"
#include "model/DomnText.h"

#include "editors/frmBmap.h"
#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "link/PrvgRead.h"
#include "model/ApplGlob.h"
#include "proving/PrvgLogc.h"

#include <QApplication>
#include <QPalette>

namespace {

// The bit number b must lie in 0 to 31, since a wider shift of a 32-bit value is undefined.
bool Bit(uint32_t n, int b) { return (n >> b) & 1; }

// The units of the rows: the prover's from the master meter's setup record or the prover
// configuration, the meter's from the line meter's setup record.
struct UnitsRec {
    int16_t PrvrSyst, PrvrDnsU, MetrSyst, MetrDnsU;
};

UnitsRec Units()
{
    const PrvgDataRec &d = PrvgData;
    UnitsRec u;
    // Type 4 proves against a master meter, so the reference side takes its units from that
    // meter's setup record, Msup[1], instead of from the prover configuration.
    if (d.Pcfg.Type == 4) {
        u.PrvrSyst = d.Msup[1].Clss.UnitSyst;
        u.PrvrDnsU = d.Msup[1].Clss.DnsUnit;
    } else {
        u.PrvrSyst = d.Pcfg.UnitSyst;
        u.PrvrDnsU = d.Pcfg.DnsUnit;
    }
    u.MetrSyst = d.Msup[0].Clss.UnitSyst;
    u.MetrDnsU = d.Msup[0].Clss.DnsUnit;
    return u;
}

QString Pair(const char *pText, const QString &sUnit)
{
    // An empty unit text still leaves its brackets: a density unit code outside the table gives
    // "Meter density ()".
    return QLatin1String(pText) + QStringLiteral(" (") + sUnit + QLatin1Char(')');
}

// Calculation rows: filled per run or in the average; factor rows: in the average always.
bool KindCalc(int k)
{
    // Kinds 31 and 32 belong to neither set. No row uses them, and PrvgCellMake leaves them grey
    // and empty.
    return (k >= 22 && k <= 26) || k == 29 || k == 30 || (k >= 33 && k <= 45) || (k >= 50 && k <= 53);
}
bool KindFctr(int k)
{
    return k == 27 || k == 28 || (k >= 46 && k <= 49) || k == 54;
}

} // namespace

// Rows appear in the order they are pushed, which is not the order of their kinds: 27 to 30 come
// before 23. Rows are left out by configuration too, so a cell must be found through the row's
// Kind and never through its position.
std::vector<PrvgRowRec> PrvgRowsMake()
{
    const PrvgDataRec &d = PrvgData;
    const UnitsRec u = Units();
    const bool bMstr = d.Pcfg.Type == 4;
    const auto &line = d.Msup[0].Unit.UnitText;
    const auto &mstr = d.Msup[1].Unit.UnitText;
    const QString sLineKfac = line[0], sLineRate = line[8], sLineVlm = line[9];
    const QString sMstrKfac = mstr[0], sMstrRate = mstr[8];
    const QString sVapo = QStringLiteral("Equilibrium vapo") + VapoSpel() + QLatin1Char('r');

    std::vector<PrvgRowRec> rows;
    const auto Head = [&](const char *p) { rows.push_back({1, 0, QLatin1String(p)}); };
    // The two leading blanks indent a quantity under its heading. With bIf false the row is left
    // out altogether, not shown empty.
    const auto Row = [&](int16_t nStyl, int16_t nKind, const QString &s, bool bIf = true) {
        if (bIf)
            rows.push_back({nStyl, nKind, QStringLiteral("  ") + s});
    };
    const auto Opt = [](int b) { return PrvgPopt(b); };

    Head("Readings");
    Row(3, 1, QStringLiteral("Number of samples"));
    Row(3, 2, QStringLiteral("Process input alarms"));
    Row(3, 3, QStringLiteral("Readings alarms"));
    Row(2, 4, Pair("Meter temperature", PrvgTempUnit(u.MetrSyst)));
    Row(2, 5, Pair("Prover inlet temperature", PrvgTempUnit(u.PrvrSyst)), Opt(PrvgPoptDualTemp));
    Row(2, 6, Pair("Prover outlet temperature", PrvgTempUnit(u.PrvrSyst)), Opt(PrvgPoptDualTemp));
    Row(2, 7, Pair("Prover temperature", PrvgTempUnit(u.PrvrSyst)));
    Row(2, 8, Pair("Switch bar temperature", PrvgTempUnit(u.PrvrSyst)), Opt(PrvgPoptSbar));
    Row(2, 9, Pair("Meter pressure", PrvgPresUnit(u.MetrSyst)));
    Row(2, 10, Pair("Prover inlet pressure", PrvgPresUnit(u.PrvrSyst)), Opt(PrvgPoptDualPres));
    Row(2, 11, Pair("Prover outlet pressure", PrvgPresUnit(u.PrvrSyst)), Opt(PrvgPoptDualPres));
    Row(2, 12, Pair("Prover pressure", PrvgPresUnit(u.PrvrSyst)));
    Row(2, 13, Pair("Meter density", PrvgDensUnit(u.MetrDnsU)), Opt(PrvgPoptMetrDens));
    Row(2, 14, Pair("Prover density", PrvgDensUnit(u.PrvrDnsU)), Opt(PrvgPoptPrvrDens));
    Row(2, 15, Pair("Water content", PrvgWtrCUnit(u.MetrSyst)));
    Row(2, 16, Pair("Meter flow rate", sLineRate));
    Row(2, 17, Pair("Prover flow rate", sMstrRate), bMstr);
    Head("Pulse counts");
    Row(2, 18, QStringLiteral("Pulse count for run"));
    Row(2, 19, QStringLiteral("Master meter pulse count"), bMstr);
    Row(2, 20, QStringLiteral("Pulse count for forward leg"), d.Pcfg.Type == 2);
    Row(2, 21, QStringLiteral("Pulse count for reverse leg"), d.Pcfg.Type == 2);
    Head("Calculations");
    Row(3, 22, QStringLiteral("Calculation alarms"));
    Row(2, 27, QStringLiteral("Master meter interpolated factor"), bMstr);
    Row(2, 28, QStringLiteral("Master meter static factor"), bMstr);
    Row(2, 29, Pair("Master meter K-factor", sMstrKfac), bMstr);
    Row(2, 30, QStringLiteral("Master meter M-factor"), bMstr);
    Row(2, 23, QStringLiteral("Cts flow tube"), !bMstr);
    Row(2, 24, QStringLiteral("Cts switch bar"), !bMstr && Opt(PrvgPoptSbar));
    Row(2, 25, QStringLiteral("Cts prover"), !bMstr);
    // The double wall option removes this row and, in PrvgBitsMake, also bit 2 of the calculation
    // mask; the two conditions have to stay in step.
    Row(2, 26, QStringLiteral("Cps prover"), !bMstr && !Opt(PrvgPoptDblWall));
    Row(2, 33, Pair("Density at reference", PrvgDensUnit(u.PrvrDnsU)));
    Row(2, 34, QStringLiteral("Ctl prover"));
    Row(2, 35, QStringLiteral("Cpl prover"));
    Row(2, 36, QStringLiteral("Csw prover"));
    // The letter g is joined directly to the unit inside the brackets, so a unit text of psi would
    // read "(psig)".
    Row(2, 37, sVapo + Pair(" pressure, prover", PrvgPresUnit(u.PrvrSyst) + QLatin1Char('g')));
    // Prover volumes carry the line meter's volume unit, the same one the meter volumes further
    // down use.
    Row(2, 38, Pair("Prover gross volume", sLineVlm));
    Row(2, 39, QStringLiteral("Combined correction factor, prover"));
    Row(2, 40, Pair("Prover gross standard volume", sLineVlm));
    Row(2, 41, Pair("Prover mass", PrvgMassUnit(u.PrvrSyst)));
    Row(2, 42, QStringLiteral("Ctl meter"));
    Row(2, 43, QStringLiteral("Cpl meter"));
    Row(2, 44, QStringLiteral("Csw meter"));
    Row(2, 45, sVapo + Pair(" pressure, meter", PrvgPresUnit(u.MetrSyst) + QLatin1Char('g')));
    Row(2, 46, QStringLiteral("Meter interpolated factor"));
    Row(2, 47, QStringLiteral("Meter static factor"));
    Row(2, 48, Pair("Meter K-factor", sLineKfac));
    Row(2, 49, QStringLiteral("Meter M-factor"));
    Row(2, 50, Pair("Meter indicated volume", sLineVlm));
    Row(2, 51, QStringLiteral("Combined correction factor, meter"));
    Row(2, 52, Pair("Meter indicated standard volume", sLineVlm));
    Row(2, 53, Pair("Meter mass", PrvgMassUnit(u.MetrSyst)));
    Row(2, 54, QStringLiteral("New meter factor"));
    return rows;
}

PrvgBitsRec PrvgBitsMake()
{
    const auto Opt = [](int b) { return PrvgPopt(b); };
    const int16_t t = PrvgData.Pcfg.Type;
    const auto B = [](int b) { return uint32_t(1) << b; };
    PrvgBitsRec r;
    // These inputs apply to every prover type and give 0x3C9; dual temperature on a type other
    // than 4 adds bit 1, making 0x3CB.
    r.Pinp = B(0) | B(3) | B(6) | B(7) | B(8) | B(9);
    // Outlet temperature, switch bar and outlet pressure inputs stay out of the mask for a master
    // meter, even if their option bits are set.
    if (t != 4) {
        if (Opt(PrvgPoptDualTemp))
            r.Pinp |= B(1);
        if (Opt(PrvgPoptSbar))
            r.Pinp |= B(2);
        if (Opt(PrvgPoptDualPres))
            r.Pinp |= B(4);
    }
    r.Rdng = B(0) | B(4) | B(5) | B(7) | B(11) | B(12) | B(16) | B(17) | B(19) | B(21);
    if (Opt(PrvgPoptMetrDens))
        r.Rdng |= B(13);
    if (Opt(PrvgPoptPrvrDens))
        r.Rdng |= B(14);
    // Bit 15 compares the prover density with the meter density, so it needs both of them.
    if (Opt(PrvgPoptMetrDens) && Opt(PrvgPoptPrvrDens))
        r.Rdng |= B(15);
    if (t == 4) {
        r.Rdng |= B(18);
    } else {
        // Two temperature inputs bring three checks: the inlet, the outlet and the difference
        // between them. Dual pressure does the same below with bits 8 to 10.
        if (Opt(PrvgPoptDualTemp))
            r.Rdng |= B(1) | B(2) | B(3);
        if (Opt(PrvgPoptSbar))
            r.Rdng |= B(6);
        if (Opt(PrvgPoptDualPres))
            r.Rdng |= B(8) | B(9) | B(10);
        if (t == 2 || t == 3)
            r.Rdng |= B(20);
    }
    r.Calc = B(1) | B(23);
    if (!Opt(PrvgPoptDblWall))
        r.Calc |= B(2);
    // Bits 4 to 17 apply to every prover. Together with bits 1, 2 and 23 the mask is 0x83FFF6, or
    // 0x83FFF2 with the double wall option.
    for (int b = 4; b <= 17; ++b)
        r.Calc |= B(b);
    return r;
}

PrvgCellRec PrvgCellMake(int k, int r)
{
    const PrvgDataRec &d = PrvgData;
    PrvgCellRec c;
    // Headings (kind 0) and out-of-range kinds or records end here with an empty grey cell, before
    // r is used as an index.
    if (k < 1 || k > PrvgKindMax || r < 0 || r > PrvgRunMax)
        return c;
    const PrvgRunRec &run = d.Run[size_t(r)];
    const bool bPerRun = PrvgPopt(PrvgPoptPerRun);
    const bool bRunCol = r > 0;
    // Calculations exist either in the run columns or in the average, never in both. With the
    // per-run option off, kind 33 is filled for r = 0 and blank for r = 3; with it on, the reverse
    // holds.
    if (KindCalc(k) && bRunCol != bPerRun)
        return c;
    // Factors differ from calculations in that the average column shows them under either setting;
    // only the run columns depend on the option.
    if (KindFctr(k) && bRunCol && !bPerRun)
        return c;

    const uint32_t P = run.PinpAlrm, R = run.RdngAlrm, C = run.CalcAlrm;
    // Selects the alarms that colour a pulse count. Bit 21, not enough pulses, counts in every
    // column; bit 20, variation over passes, is added for a run and bit 19, variation over runs,
    // for the average.
    const uint32_t H = 0x200000u | (bRunCol ? 0x100000u : 0x80000u);
    const auto &v = run.Calc;
    const auto &g = run.Rdng;
    const auto Flot = [&](float f, bool bRed) {
        c.Text = PrvgFlot(f);
        c.Colr = bRed ? PrvgCellColr::Alarm : PrvgCellColr::Value;
        return c;
    };
    // The raw word decides the colour, without the masks of PrvgBitsMake: one set bit is enough to
    // show it as an alarm.
    const auto Word = [&](uint32_t n) {
        c.Text = HexFld(int32_t(n), 8) + QLatin1Char('h');
        c.Colr = n != 0 ? PrvgCellColr::Alarm : PrvgCellColr::Value;
        return c;
    };
    switch (k) {
    case 1:
        c.Text = QString::number(run.Smpl);
        // No samples is normal before the first run has finished, so zero turns to the alarm
        // colour only once a run is done.
        c.Colr = run.Smpl == 0 && d.Stat.RunsDone > 0 ? PrvgCellColr::Alarm : PrvgCellColr::Value;
        return c;
    case 2: return Word(P);
    case 3: return Word(R);
    // A reading is coloured by its input alarm in P and by each variation check in R that involves
    // it. Here 0x21 is bit 0, the meter temperature itself, and bit 5, its difference from the
    // prover temperature.
    case 4: return Flot(g[PrvgRdngMetrTemp], Bit(P, 6) || (R & 0x21));
    case 5: return Flot(g[PrvgRdngPrvrTempIn], Bit(P, 0) || (R & 0x0A));
    case 6: return Flot(g[PrvgRdngPrvrTempOut], Bit(P, 1) || (R & 0x0C));
    // The prover temperature answers for both of its inputs, so P bits 0 and 1 each colour it,
    // along with R bits 4 and 5. Kind 12 treats the pressure inputs alike with 0x18.
    case 7: return Flot(g[PrvgRdngPrvrTemp], (R & 0x30) || (P & 3));
    case 8: return Flot(g[PrvgRdngSbarTemp], Bit(P, 2) || (R & 0x40));
    case 9: return Flot(g[PrvgRdngMetrPres], Bit(P, 7) || (R & 0x1080));
    case 10: return Flot(g[PrvgRdngPrvrPresIn], Bit(P, 3) || (R & 0x500));
    case 11: return Flot(g[PrvgRdngPrvrPresOut], Bit(P, 4) || (R & 0x600));
    case 12: return Flot(g[PrvgRdngPrvrPres], (P & 0x18) || (R & 0x1800));
    case 13: return Flot(g[PrvgRdngMetrDens], Bit(P, 8) || (R & 0x2000));
    // There is a single density input alarm, bit 8, so it colours the meter and the prover density
    // together.
    case 14: return Flot(g[PrvgRdngPrvrDens], Bit(P, 8) || (R & 0x4000));
    case 15: return Flot(g[PrvgRdngWtrC], Bit(P, 9) || (R & 0x10000));
    case 16: return Flot(g[PrvgRdngMetrRate], Bit(R, 17));
    case 17: return Flot(g[PrvgRdngPrvrRate], Bit(R, 18));
    // Bit 16 is the repeatability alarm. It marks the pulse count when calculations are made on
    // the average, and the new meter factor (kind 54) when they are made per run.
    case 18: return Flot(run.Puls[0], (R & H) || (!bPerRun && Bit(C, 16)));
    // Puls[1] holds the master meter count for type 4 and the forward leg for type 2. The type
    // decides which of the two rows exists, so they never appear together.
    case 19:
    case 20: return Flot(run.Puls[1], R & H);
    case 21: return Flot(run.Puls[2], R & H);
    case 22: return Word(C);
    // One alarm bit covers all three Cts factors, so kinds 23, 24 and 25 change colour together.
    case 23: return Flot(v[PrvgCalcCtsTube], Bit(C, 1));
    case 24: return Flot(v[PrvgCalcCtsSbar], Bit(C, 1));
    case 25: return Flot(v[PrvgCalcCtsPrvr], Bit(C, 1));
    case 26: return Flot(v[PrvgCalcCpsPrvr], Bit(C, 2));
    case 27: return Flot(v[PrvgCalcMmtrIntp], false);
    case 28: return Flot(v[PrvgCalcMmtrStat], false);
    case 29: return Flot(v[PrvgCalcMmtrKfac], false);
    case 30: return Flot(v[PrvgCalcMmtrMfac], false);
    case 33: return Flot(v[PrvgCalcDensRefr], Bit(C, 7));
    case 34: return Flot(v[PrvgCalcCtlPrvr], Bit(C, 8));
    case 35: return Flot(v[PrvgCalcCplPrvr], Bit(C, 9));
    case 36: return Flot(v[PrvgCalcCswPrvr], Bit(C, 10));
    case 37: return Flot(v[PrvgCalcEvpPrvr], Bit(C, 11));
    case 38: return Flot(v[PrvgCalcPrvrGrsV], false);
    case 39: return Flot(v[PrvgCalcCcfPrvr], false);
    case 40: return Flot(v[PrvgCalcPrvrGsv], false);
    case 41: return Flot(v[PrvgCalcPrvrMass], false);
    case 42: return Flot(v[PrvgCalcCtlMetr], Bit(C, 12));
    case 43: return Flot(v[PrvgCalcCplMetr], Bit(C, 13));
    case 44: return Flot(v[PrvgCalcCswMetr], Bit(C, 14));
    case 45: return Flot(v[PrvgCalcEvpMetr], Bit(C, 15));
    case 46: return Flot(v[PrvgCalcMetrIntp], false);
    case 47: return Flot(v[PrvgCalcMetrStat], false);
    case 48: return Flot(v[PrvgCalcMetrKfac], false);
    case 49: return Flot(v[PrvgCalcMetrMfac], false);
    case 50: return Flot(v[PrvgCalcMetrIndV], false);
    case 51: return Flot(v[PrvgCalcCcfMetr], false);
    case 52: return Flot(v[PrvgCalcMetrIsv], false);
    case 53: return Flot(v[PrvgCalcMetrMass], false);
    case 54: return Flot(v[PrvgCalcNewMfac], bPerRun && Bit(C, 16));
    default: return c;
    }
}

void PrvgAlrmDefn(BmapDefn &d, int nKind, uint32_t nValu, const PrvgBitsRec &bits)
{
    BmapDefnInit(d);
    const QColor t = QApplication::palette().color(QPalette::ButtonText);
    // Colours are packed with blue in the high byte and red in the low one: red 0x10, green 0x20,
    // blue 0x30 gives 0x302010. The 0x0000FF set below is therefore pure red.
    const uint32_t nText = uint32_t(t.blue()) << 16 | uint32_t(t.green()) << 8 | uint32_t(t.red());
    d.HelpId = 0;
    d.EditMask = 0;
    d.ModlFlag = true;
    d.Valu = int32_t(nValu);
    int nGrup = 4;
    uint32_t nMask = 0;
    std::array<QString, 32> &l = d.BitLabl;
    if (nKind == PrvgAlrmPinp) {
        d.Cptn = QStringLiteral("Prove Process Input Alarms");
        // Process input alarms end at bit 9, so only two of the four groups are captioned.
        nGrup = 2;
        nMask = bits.Pinp;
        // The word "inlet" appears only when the outlet bit applies as well; a prover with one
        // sensor reads plainly "Prover temperature". The pressure label follows bit 4 in the same
        // way.
        l[0] = QStringLiteral("Prover ") + (Bit(nMask, 1) ? QStringLiteral("inlet ") : QString())
             + QStringLiteral("temperature");
        l[1] = QStringLiteral("Prover outlet temperature");
        l[2] = QStringLiteral("Switch bar temperature");
        l[3] = QStringLiteral("Prover ") + (Bit(nMask, 4) ? QStringLiteral("inlet ") : QString())
             + QStringLiteral("pressure");
        l[4] = QStringLiteral("Prover outlet pressure");
        l[6] = QStringLiteral("Meter temperature");
        l[7] = QStringLiteral("Meter pressure");
        l[8] = QStringLiteral("Density");
        l[9] = QStringLiteral("Water content");
    } else if (nKind == PrvgAlrmRdng) {
        d.Cptn = QStringLiteral("Prove Readings Alarms");
        nMask = bits.Rdng;
        // The position in this table is the bit number in the readings word, so an entry may not
        // be moved or inserted without shifting the bits.
        static const char *const aText[] = {
            "Meter temperature", "Prover inlet temperature", "Prover outlet temperature",
            "Prover inlet-outlet temperature", "Prover temperature", "Prover-meter temperature",
            "Switch bar temperature", "Meter pressure", "Prover inlet pressure", "Prover outlet pressure",
            "Prover inlet-outlet pressure", "Prover pressure", "Prover-meter pressure", "Meter density",
            "Prover density", "Prover-meter density", "Water content", "Meter flow rate", "Prover flow rate",
            "Pulses over runs", "Pulses over passes", "Not enough pulses in run"};
        // The bound must equal the number of table entries, as nothing else stops the index.
        for (int b = 0; b < 22; ++b)
            l[size_t(b)] = QLatin1String(aText[b]) + QStringLiteral(" variation");
    } else {
        // Any kind other than 2 or 3 is treated as the calculation word, so callers must pass one
        // of the three alarm kinds.
        d.Cptn = QStringLiteral("Prove Calculation Alarms");
        nMask = bits.Calc;
        const QString sVapo = QStringLiteral("Equilibrium vapo") + VapoSpel() + QLatin1Char('r');
        l[1] = QStringLiteral("Cts prover");
        l[2] = QStringLiteral("Cps prover");
        l[4] = QStringLiteral("High water");
        l[5] = QStringLiteral("Ctw");
        l[6] = QStringLiteral("Cpw");
        l[7] = QStringLiteral("Density correction");
        l[8] = QStringLiteral("Ctl prover");
        l[9] = QStringLiteral("Cpl prover");
        l[10] = QStringLiteral("Csw prover");
        l[11] = sVapo + QStringLiteral(" pressure prover");
        l[12] = QStringLiteral("Ctl meter");
        l[13] = QStringLiteral("Cpl meter");
        l[14] = QStringLiteral("Csw meter");
        l[15] = sVapo + QStringLiteral(" pressure meter");
        l[16] = QStringLiteral("Repeatability");
        l[17] = QStringLiteral("Change in factor");
        l[23] = QStringLiteral("Divide by zero");
    }
    // Runs after all labels are set, because it removes those the prover does not use. Only labels
    // are cleared: d.Valu keeps every bit of the word.
    for (int b = 0; b < 32; ++b)
        if (!Bit(nMask, b))
            l[size_t(b)].clear();
    for (int g = 0; g < 4; ++g) {
        // A used group gets a single blank as its caption and an unused one an empty string; the
        // two are not interchangeable.
        d.GrupCptn[size_t(g)] = g < nGrup ? QStringLiteral(" ") : QString();
        d.ClerColr[size_t(g)] = nText;
        d.SetColr[size_t(g)] = 0x0000FF;
    }
}
