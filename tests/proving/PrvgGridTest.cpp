// The readings grid as data: the rows a prover configuration has, the cells of the average and
// the run columns (grey by the calculation method, red by the alarm conditions), the applicable
// alarm bits and the alarm displays' labels.
#include "link/PrvgRead.h"
#include "proving/PrvgGrid.h"
#include "proving/PrvgLogc.h"

#include "editors/frmBmap.h"
#include "model/ApplGlob.h"
#include "model/MsysInfo.h"
#include "tests/support/ApplTest.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Tests the readings grid as plain data, without a window. The tests write the prover type,
// options, readings and alarm words into the global PrvgData, then ask PrvgRowsMake for the rows,
// PrvgCellMake for one cell by row kind and column, and PrvgBitsMake for the alarm bits that
// apply. PrvgAlrmDefn turns such a mask and an alarm word into the labels of a bit display. Column
// 0 is the average and the later columns are the runs. Since these functions read the global, the
// configuration must be set before they are called.
class PrvgGrid : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        MsysInit();
        DnsUInit();
    }

    // Leaves out rows of kind 0 and keeps the order of the rest, so a comparison with a list also
    // checks the order of the rows.
    static std::vector<int> Kinds()
    {
        std::vector<int> a;
        for (const PrvgRowRec &r : PrvgRowsMake())
            if (r.Kind)
                a.push_back(r.Kind);
        return a;
    }
    // Sets only the type and the options. Units, run counts and readings keep their values, so a
    // test sets those it depends on itself.
    static void Prvr(int16_t nType, uint32_t nOpts)
    {
        PrvgData.Pcfg.Type = nType;
        PrvgData.Pcfg.Opts = nOpts;
    }
};

TEST_F(PrvgGrid, RowsFollowTheProverAndItsOptions)
{
    const std::vector<int> aCmmn1 = {1, 2, 3, 4};
    struct Case {
        const char *pName;
        int16_t nType;
        uint32_t nOpts;
        std::vector<int> aKind;
    };
    // Compared with the first case, the master meter gains rows 17, 19 and 27 to 30 and loses 23,
    // 25 and 26. The bidirectional case gains 5, 6, 8, 10, 11, 20, 21 and 24. The compact one,
    // with option bits 2, 3 and 5, gains the density rows 13 and 14 and loses 26.
    const Case aCase[] = {
        {"unidirectional, no options", 1, 0,
         {1, 2, 3, 4, 7, 9, 12, 15, 16, 18, 22, 23, 25, 26, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46,
          47, 48, 49, 50, 51, 52, 53, 54}},
        {"master meter", 4, 0,
         {1, 2, 3, 4, 7, 9, 12, 15, 16, 17, 18, 19, 22, 27, 28, 29, 30, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
          44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54}},
        {"bidirectional, options 0, 1 and 6", 2, 0x43,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16, 18, 20, 21, 22, 23, 24, 25, 26, 33, 34, 35, 36, 37, 38, 39,
          40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54}},
        {"compact, densities, double-walled", 3, 0x2C,
         {1, 2, 3, 4, 7, 9, 12, 13, 14, 15, 16, 18, 22, 23, 25, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46,
          47, 48, 49, 50, 51, 52, 53, 54}},
    };
    for (const Case &c : aCase) {
        SCOPED_TRACE(c.pName);
        Prvr(c.nType, c.nOpts);
        EXPECT_EQ(Kinds(), c.aKind);
    }
    // Headings and the texts with units.
    Prvr(2, 0x43);
    // Prover and line meter get different unit systems on purpose: prover rows must show °F and
    // psig while meter rows show °C and kPag. The flow rate unit is a text held in the meter's own
    // record.
    PrvgData.Pcfg.UnitSyst = 1;
    PrvgData.Msup[0].Clss.UnitSyst = 0;
    PrvgData.Msup[0].Unit.UnitText[8] = QStringLiteral("m3/h");
    const std::vector<PrvgRowRec> rows = PrvgRowsMake();
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(rows[0].Styl, 1);
    EXPECT_EQ(rows[0].Text, "Readings");
    EXPECT_EQ(rows[1].Text, "  Number of samples");
    // Gives an empty text when no row has the kind, so a missing row fails the comparison below.
    const auto Text = [&](int k) {
        for (const PrvgRowRec &r : rows)
            if (r.Kind == k)
                return r.Text;
        return QString();
    };
    EXPECT_EQ(Text(4), QStringLiteral("  Meter temperature (°C)"));
    EXPECT_EQ(Text(5), QStringLiteral("  Prover inlet temperature (°F)"));
    EXPECT_EQ(Text(16), "  Meter flow rate (m3/h)");
    EXPECT_EQ(Text(37), "  Equilibrium vapor pressure, prover (psig)");
    EXPECT_EQ(Text(45), "  Equilibrium vapor pressure, meter (kPag)");
}

// A unit system or density unit the module sent outside the tables gives no unit text.
TEST_F(PrvgGrid, UnitCodesOutsideTheTablesGiveEmptyUnits)
{
    // Option 0x08 brings in the prover density row, kind 14; without it only the temperature row
    // would be tested. The parentheses stay, with nothing between them.
    Prvr(1, 0x08);
    PrvgData.Pcfg.UnitSyst = 127;
    PrvgData.Pcfg.DnsUnit = 255;
    for (const PrvgRowRec &r : PrvgRowsMake()) {
        if (r.Kind == 7) {
            EXPECT_EQ(r.Text, "  Prover temperature ()");
        }
        if (r.Kind == 14) {
            EXPECT_EQ(r.Text, "  Prover density ()");
        }
    }
}

TEST_F(PrvgGrid, CalculationCellsGreyByTheMethod)
{
    Prvr(1, 0);
    PrvgData.Stat.RunsDone = 2;
    // With a value in every calculation result, an empty cell can only come from greying.
    for (PrvgRunRec &run : PrvgData.Run)
        run.Calc.fill(1.5f);
    struct Case {
        bool bPerRun;
        int r, nKind;
        bool bGrey;
    };
    // By the average method the run columns of a calculated row are grey; per run, the average
    // column is grey instead. The new meter factor, kind 54, is the exception: per run it is shown
    // in the average column as well. Measured rows such as 4 and 18 are not greyed in these cases.
    const Case aCase[] = {
        {false, 0, 34, false}, {false, 1, 34, true},  {false, 0, 54, false}, {false, 1, 54, true},
        {true, 0, 34, true},   {true, 1, 34, false},  {true, 0, 54, false},  {true, 2, 54, false},
        {true, 0, 4, false},   {true, 1, 18, false},  {false, 2, 22, true},  {true, 0, 46, false},
    };
    for (const Case &c : aCase) {
        PrvgData.Pcfg.Opts = c.bPerRun ? 0x100 : 0;
        const PrvgCellRec cell = PrvgCellMake(c.nKind, c.r);
        EXPECT_EQ(cell.Colr == PrvgCellColr::Grey, c.bGrey) << c.bPerRun << " run " << c.r << " kind " << c.nKind;
        // Grey and empty go together in both directions: a grey cell shows no text, and a cell
        // that is not grey must show some.
        EXPECT_EQ(cell.Text.isEmpty(), c.bGrey);
    }
}

TEST_F(PrvgGrid, RedCellsByTheAlarmConditions)
{
    Prvr(2, 0x43);
    PrvgData.Stat.RunsDone = 1;
    struct Case {
        const char *pName;
        int nKind, r;
        uint32_t P, R, C;
        bool bPerRun, bRed;
    };
    // P, R and C are the process input, readings and calculation alarm words, and the number in a
    // name is the bit: P6 is 0x40. The quiet case sets bits 0 to 5 of P and 1 to 4 of R, just
    // below the two that count. Bit 20 of R reddens pulses in a run and bit 19 in the average,
    // while repeatability, bit 16 of C, follows the calculation method.
    const Case aCase[] = {
        {"meter temperature by P6", 4, 1, 0x40, 0, 0, false, true},
        {"meter temperature by R5", 4, 1, 0, 0x20, 0, false, true},
        {"meter temperature quiet", 4, 1, 0x3F, 0x1E, 0, false, false},
        {"prover temperature by P1", 7, 1, 0x02, 0, 0, false, true},
        {"prover pressure by R12", 12, 1, 0, 0x1000, 0, false, true},
        {"water by P9", 15, 1, 0x200, 0, 0, false, true},
        {"run pulses by R20 in a run", 18, 1, 0, 0x100000, 0, false, true},
        {"run pulses by R20 not in the average", 18, 0, 0, 0x100000, 0, false, false},
        {"average pulses by R19", 18, 0, 0, 0x80000, 0, false, true},
        {"pulses by R21 everywhere", 21, 0, 0, 0x200000, 0, false, true},
        {"average pulses by repeatability", 18, 0, 0, 0, 0x10000, false, true},
        {"run pulses not by repeatability per run", 18, 1, 0, 0, 0x10000, true, false},
        {"Ctl prover by C8", 34, 0, 0, 0, 0x100, false, true},
        {"new factor by C16 per run", 54, 1, 0, 0, 0x10000, true, true},
        {"new factor not by C16 by data", 54, 0, 0, 0, 0x10000, false, false},
        {"calculation alarm word", 22, 0, 0, 0, 0x800000, false, true},
        {"prover gross volume never", 38, 0, 0, 0, 0xFFFFFFFF, false, false},
    };
    for (const Case &c : aCase) {
        SCOPED_TRACE(c.pName);
        PrvgData.Pcfg.Opts = 0x43 | (c.bPerRun ? 0x100 : 0);
        PrvgRunRec &run = PrvgData.Run[size_t(c.r)];
        // The three words are written for every case, zeros included, because the cases share the
        // same run entries and a bit left over would redden a later cell.
        run.PinpAlrm = c.P;
        run.RdngAlrm = c.R;
        run.CalcAlrm = c.C;
        run.Smpl = 5;
        const PrvgCellRec cell = PrvgCellMake(c.nKind, c.r);
        EXPECT_EQ(cell.Colr, c.bRed ? PrvgCellColr::Alarm : PrvgCellColr::Value);
    }
    // Replaces what the last case left behind. Alarm words are shown as eight hexadecimal digits
    // followed by h, and a word of zero is shown in full and not in red.
    PrvgData.Run[0].CalcAlrm = 0x00800000;
    PrvgData.Pcfg.Opts = 0;
    EXPECT_EQ(PrvgCellMake(22, 0).Text, "00800000h");
    PrvgData.Run[0].RdngAlrm = 0;
    EXPECT_EQ(PrvgCellMake(3, 0).Text, "00000000h");
    EXPECT_EQ(PrvgCellMake(3, 0).Colr, PrvgCellColr::Value);
}

TEST_F(PrvgGrid, NoSamplesTurnRedOnlyOnceARunCompleted)
{
    Prvr(1, 0);
    // Zero samples are normal before the first run has completed, so the cell stays plain at
    // RunsDone 0. The same zero turns red at RunsDone 1 and plain again once there are 12 samples.
    PrvgData.Run[0].Smpl = 0;
    PrvgData.Stat.RunsDone = 0;
    EXPECT_EQ(PrvgCellMake(1, 0).Colr, PrvgCellColr::Value);
    EXPECT_EQ(PrvgCellMake(1, 0).Text, "0");
    PrvgData.Stat.RunsDone = 1;
    EXPECT_EQ(PrvgCellMake(1, 0).Colr, PrvgCellColr::Alarm);
    PrvgData.Run[0].Smpl = 12;
    EXPECT_EQ(PrvgCellMake(1, 0).Colr, PrvgCellColr::Value);
}

TEST_F(PrvgGrid, AlarmBitsAndLabelsFollowTheProver)
{
    Prvr(4, 0x4F);
    const PrvgBitsRec m = PrvgBitsMake();
    // 0x3C9 is bits 0, 3, 6, 7, 8 and 9.
    EXPECT_EQ(m.Pinp, 0x3C9u);
    EXPECT_EQ(m.Rdng, (1u << 0 | 1u << 4 | 1u << 5 | 1u << 7 | 1u << 11 | 1u << 12 | 1u << 13 | 1u << 14 | 1u << 15
                       | 1u << 16 | 1u << 17 | 1u << 18 | 1u << 19 | 1u << 21));
    BmapDefn d;
    // The alarm word is passed on unchanged, and an edit mask of 0 leaves no bit for the user to
    // change. Value 0x40000 is bit 18, whose label is checked below; bits outside the mask must
    // have no label.
    PrvgAlrmDefn(d, PrvgAlrmRdng, 0x40000, m);
    EXPECT_EQ(d.Cptn, "Prove Readings Alarms");
    EXPECT_EQ(d.EditMask, 0);
    EXPECT_EQ(d.Valu, 0x40000);
    EXPECT_EQ(d.BitLabl[18], "Prover flow rate variation");
    for (int b : {1, 2, 3, 6, 8, 9, 10, 20})
        EXPECT_TRUE(d.BitLabl[size_t(b)].isEmpty()) << b;
    for (int g = 0; g < 4; ++g)
        EXPECT_EQ(d.GrupCptn[size_t(g)], " ");

    Prvr(2, 0x73);
    const PrvgBitsRec b = PrvgBitsMake();
    // 0x3DF is bits 0 to 9 without bit 5. Option bit 5, set in 0x73, marks the double-walled
    // prover and takes bit 2 out of the calculation alarms.
    EXPECT_EQ(b.Pinp, 0x3DFu);
    EXPECT_EQ(b.Calc & 0x4, 0u) << "double-walled: no Cps";
    PrvgAlrmDefn(d, PrvgAlrmPinp, 1, b);
    EXPECT_EQ(d.Cptn, "Prove Process Input Alarms");
    EXPECT_EQ(d.BitLabl[0], "Prover inlet temperature");
    EXPECT_EQ(d.BitLabl[3], "Prover inlet pressure");
    EXPECT_EQ(d.GrupCptn[1], " ");
    EXPECT_TRUE(d.GrupCptn[2].isEmpty());
    // The same d is filled again, so labels of the previous display must go: bit 2 applied to the
    // process inputs but must be empty here.
    PrvgAlrmDefn(d, PrvgAlrmCalc, 0, b);
    EXPECT_EQ(d.Cptn, "Prove Calculation Alarms");
    EXPECT_EQ(d.BitLabl[23], "Divide by zero");
    EXPECT_TRUE(d.BitLabl[2].isEmpty());
    EXPECT_EQ(d.SetColr[0], 0xFFu);

    // The same bits are labelled differently by prover: bits 0 and 3 lose the word "inlet" for a
    // unidirectional prover, and bit 1 no longer applies.
    Prvr(1, 0);
    PrvgAlrmDefn(d, PrvgAlrmPinp, 1, PrvgBitsMake());
    EXPECT_EQ(d.BitLabl[0], "Prover temperature");
    EXPECT_EQ(d.BitLabl[3], "Prover pressure");
    EXPECT_TRUE(d.BitLabl[1].isEmpty());
}

} // namespace
