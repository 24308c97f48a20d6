// The proving window's rules without a window: texts of states, errors and factor applications,
// the reload of the inputs, the lamps and the operation buttons.
#include "link/PrvgRead.h"
#include "proving/PrvgLogc.h"

#include "model/ApplGlob.h"

#include <gtest/gtest.h>

namespace {

// Calls the proving functions with hand-filled flag words and records and compares what they
// return, mostly from tables of cases. Several bits are often set at once, so the tables fix the
// order in which the functions test them as well as their texts. The functions take their input as
// arguments, apart from the spelling switch Appl.UsEnglish, a global that the first test changes
// and puts back. A new state or bit needs a row of its own and a look at the rows whose flags it
// could overtake.
TEST(PrvgText, ProveStateFollowsTheFirstMatchingFlag)
{
    struct Case {
        uint32_t nFlag;
        bool bUs;
        const char *pText;
    };
    // The rows with several bits fix the precedence. 0x0101 holds 0x0001 and 0x0100 and reads
    // Accepted, not Enabled. 0x1D00 holds 0x1000, 0x0800, 0x0400 and 0x0100 and reads Paused;
    // without 0x0400 it is 0x1900 and reads timed out; without 0x1000 as well it is 0x0900 and
    // reads canceled. 0x0200 without 0x0100 gives no text.
    const Case aCase[] = {
        {0x0000, true, ""},
        {0x0101, true, "Accepted"},
        {0x0110, true, "Rejected by command"},
        {0x0020, true, "Rejected (empty prove)"},
        {0x0040, true, "Rejected (zero divide)"},
        {0x4100, true, "Rejected (forced abort)"},
        {0x0200, true, ""},
        {0x0100, true, "Enabled"},
        {0x0300, true, "Enabled, Run in progress"},
        {0x0500, true, "Enabled, Paused"},
        {0x1D00, true, "Enabled, Paused"},
        {0x1900, true, "Enabled, Run timed out"},
        {0x0900, true, "Enabled, Run canceled"},
        {0x0900, false, "Enabled, Run cancelled"},
    };
    // The spelling of "canceled" depends on this global, which outlives the test. The loop uses
    // EXPECT, so a mismatch still reaches the line that restores it.
    const bool bUs = Appl.UsEnglish;
    for (const Case &c : aCase) {
        Appl.UsEnglish = c.bUs;
        EXPECT_EQ(PrvgActvText(c.nFlag), QLatin1String(c.pText)) << std::hex << c.nFlag;
    }
    Appl.UsEnglish = bUs;
}

TEST(PrvgText, FactorApplicationTextAndColour)
{
    struct Case {
        int16_t nCode;
        const char *pText;
        uint32_t nColr;
    };
    // Codes 1 to 5 are curve points and 6 is the first one past them. Unknown codes show their
    // 16-bit pattern, so -3 reads FFFDh. Colours hold red in the low byte: 0xFF is pure red.
    const Case aCase[] = {
        {-1, "Curve shift", 0},         {-2, "Static factor", 0},     {-32768, "Event log full", 0xFF},
        {0, "Not applied", 0},          {1, "Curve point 1", 0},      {5, "Curve point 5", 0},
        {6, "Unk 0006h", 0xC000C0},     {9, "Unk 0009h", 0xC000C0},   {-3, "Unk FFFDh", 0xC000C0},
    };
    for (const Case &c : aCase) {
        // Starts at 1, a colour no row expects, so the function must write the colour even where
        // the result is 0.
        uint32_t nColr = 1;
        EXPECT_EQ(PrvgAplCText(c.nCode, &nColr), QLatin1String(c.pText)) << c.nCode;
        EXPECT_EQ(nColr, c.nColr) << c.nCode;
    }
}

TEST(PrvgText, SetupErrorsAndCaptions)
{
    // A known error carries its number in brackets, an unknown one without them. 7 and 40 are
    // numbers with no text of their own.
    EXPECT_EQ(PrvgErrText(0), "None (0)");
    EXPECT_EQ(PrvgErrText(21), "Bad meter number (21)");
    EXPECT_EQ(PrvgErrText(33), "Master meter incompatible config (33)");
    EXPECT_EQ(PrvgErrText(99), "Unimplemented configuration (99)");
    EXPECT_EQ(PrvgErrText(7), "Unknown error 7");
    EXPECT_EQ(PrvgErrText(40), "Unknown error 40");
    EXPECT_EQ(PrvgCptn(0), "Meter Proving");
    EXPECT_EQ(PrvgCptn(2), "Meter Proving (Bidirectional Pipe)");
    EXPECT_EQ(PrvgCptn(4), "Meter Proving (Master Meter)");
    // A type past the last known prover gives an empty caption, not the plain one of type 0.
    EXPECT_TRUE(PrvgCptn(5).isEmpty());
}

// The four states of the reload rule: what the inputs take and which are enabled.
TEST(PrvgRule, ReloadTakesTheInputsFromTheFirstMatchingState)
{
    // The two sources differ in each input, so a result shows where it came from: meter 3,
    // operator Echo and point 2 here, against 7, Module and 4 in the prove data. The option words
    // split into setup and accept bits: 0xA003 gives 0x3 and 0xA000, 0x6001 gives 0x1 and 0x6000.
    PrvgInstRec inst;
    inst.MetrNmbr = 3;
    inst.Opts = 0xA003;
    inst.Oprt = QStringLiteral("Echo");
    inst.CrvePoin = 2;
    PrvgDataRec d;
    d.Msup[0].MetrNmbr = 7;
    d.Acpt.Opts = 0x6001;
    d.Acpt.Oprt = QStringLiteral("Module");
    d.Acpt.CrvePoin = 4;

    struct Case {
        const char *pName;
        bool bAuto, bEnab, bPrsn;
        int16_t nMetr;
        bool bBlnk;
        uint32_t nSetp, nAcpt;
        const char *pOprt;
        int16_t nCrve;
        bool bSetpOn, bAcptOn, bBtns;
    };
    // The first row has all three states set and auto accept wins. The enabled row mixes its
    // sources: meter and setup bits from the prove data, accept bits, operator and curve point
    // from the instruction record. The accept buttons do not follow the accept inputs: auto accept
    // locks the inputs but keeps the buttons, a prover without a prove does the reverse.
    const Case aCase[] = {
        {"auto accept", true, true, true, 7, false, 0x1, 0x6000, "Module", 4, false, false, true},
        {"enabled", false, true, true, 7, false, 0x1, 0xA000, "Echo", 2, false, true, true},
        {"prover present", false, false, true, 3, false, 0x3, 0xA000, "Echo", 2, true, true, false},
        {"none", false, false, false, 0, true, 0, 0, "", 0, false, false, false},
    };
    for (const Case &c : aCase) {
        SCOPED_TRACE(c.pName);
        PrvgStteRec st;
        st.AutoAcpt = c.bAuto;
        st.Enab = c.bEnab;
        st.Prsn = c.bPrsn;
        const PrvgRlodRec r = PrvgRlod(st, inst, d);
        EXPECT_EQ(r.Setp.Metr, c.nMetr);
        EXPECT_EQ(r.Setp.MetrBlnk, c.bBlnk);
        EXPECT_EQ(r.Setp.SetpBits, c.nSetp);
        EXPECT_EQ(r.Setp.AcptBits, c.nAcpt);
        EXPECT_EQ(r.Setp.Oprt, QLatin1String(c.pOprt));
        EXPECT_EQ(r.Setp.CrvePoin, c.nCrve);
        EXPECT_EQ(r.SetpOn, c.bSetpOn);
        EXPECT_EQ(r.AcptOn, c.bAcptOn);
        EXPECT_EQ(r.AcptBtns, c.bBtns);
    }
}

// Lamps by prover mode and staging phase; the bidirectional arrows by the leg flags.
TEST(PrvgRule, LampsFollowModeAndPhase)
{
    struct Case {
        int16_t nMode;
        uint32_t nStag;           // staging word: phase in bits 0-2, flags in 8-11
        const char *pLit;         // lit lamps of the mode's panel, as 0 and 1
        const char *pArrw;        // the three arrows (bidirectional)
    };
    // In mode 2 a flag can replace the phase's own lamp: phase 3 alone lights the fourth, 0x0803
    // the fifth and 0x0403 the sixth. Phase 1 lights nothing until 0x0200 is set. Mode 3 gets all
    // four flags and must still light nothing.
    const Case aCase[] = {
        {1, 0x0300, "1100", ""},
        {1, 0x0002, "0010", ""},
        {1, 0x0005, "0001", ""},
        {4, 0x0001, "100", ""},
        {4, 0x0302, "010", ""},
        {4, 0x0005, "001", ""},
        {2, 0x0201, "010000", ">  "},
        {2, 0x0001, "000000", "   "},
        {2, 0x0002, "001000", " > "},
        {2, 0x0003, "000100", "  >"},
        {2, 0x0803, "000010", "  <"},
        {2, 0x0403, "000001", "   "},
        {2, 0x0004, "000100", " < "},
        {2, 0x0005, "001000", "<  "},
        {2, 0x0105, "100000", "   "},
        {2, 0x0006, "000000", "   "},
        {3, 0x0F02, "", ""},
    };
    for (const Case &c : aCase) {
        SCOPED_TRACE(testing::Message() << "mode " << c.nMode << " staging " << std::hex << c.nStag);
        PrvgInstRec i;
        // The record holds the staging word and its decoded parts, so both are set from one
        // number. 0x0803 gives phase 3 with SealRetn set.
        i.Stag = c.nStag;
        i.StagPhas = int16_t(c.nStag & 7);
        i.Redy = c.nStag & 0x100;
        i.Seal = c.nStag & 0x200;
        i.RedyRetn = c.nStag & 0x400;
        i.SealRetn = c.nStag & 0x800;
        const PrvgLampRec l = PrvgLampMake(c.nMode, i);
        QString sLit;
        if (c.nMode == 1)
            for (bool b : l.Udir)
                sLit += b ? u'1' : u'0';
        else if (c.nMode == 2)
            for (bool b : l.Bdir)
                sLit += b ? u'1' : u'0';
        else if (c.nMode == 4)
            for (bool b : l.Mmtr)
                sLit += b ? u'1' : u'0';
        EXPECT_EQ(sLit, QLatin1String(c.pLit));
        if (c.nMode == 2) {
            // Joining the three texts keeps the place of each arrow, as a dark one counts as a
            // space: "  <" is the third.
            EXPECT_EQ(l.Arrw[0] + l.Arrw[1] + l.Arrw[2], QLatin1String(c.pArrw));
        }
        if (c.nMode == 3) {
            for (bool b : l.Udir)
                EXPECT_FALSE(b);
            for (bool b : l.Bdir)
                EXPECT_FALSE(b);
        }
    }
}

TEST(PrvgRule, OperationButtonsFollowTheStatus)
{
    struct Case {
        uint32_t nFlag;
        int16_t nDone, nSlct, nTotl, nToSlct;
        bool bCtnu, bRunC, bPaus, bRept;
    };
    // Continue depends on the selected runs, not on those done: with 3 done it is offered at 2 of
    // 3 selected and withheld at 3 of 3. A run in progress (0x0300) swaps Continue for the run
    // cancel. The report needs a completed run but no enabled prove, as the last row shows.
    const Case aCase[] = {
        {0x0000, 0, 0, 3, 3, false, false, false, false},
        {0x0100, 0, 0, 3, 3, true, false, true, false},
        {0x0300, 1, 1, 3, 3, false, true, true, true},
        {0x0100, 3, 2, 3, 3, true, false, true, true},
        {0x0100, 3, 3, 3, 3, false, false, true, true},
        {0x0001, 3, 3, 3, 3, false, false, false, true},
    };
    for (const Case &c : aCase) {
        PrvgDataRec d;
        d.Stat.Flag = c.nFlag;
        d.Stat.RunsDone = c.nDone;
        d.Stat.RunsSlct = c.nSlct;
        d.Pcfg.RunsTotl = c.nTotl;
        d.Pcfg.RunsSlct = c.nToSlct;
        const PrvgCmdRec r = PrvgCmdMake(d);
        EXPECT_EQ(r.Ctnu, c.bCtnu) << std::hex << c.nFlag << " " << c.nDone;
        EXPECT_EQ(r.RunC, c.bRunC);
        EXPECT_EQ(r.Paus, c.bPaus);
        EXPECT_EQ(r.Rept, c.bRept);
    }
}

TEST(PrvgRule, DateTextByStatus)
{
    PrvgDataRec d;
    // The date stays set for all rows, so the flags alone decide whether it shows. 0x4071 carries
    // reject bits beside 0x0001 and still shows it; 0x0140 counts as in progress because 0x0100
    // comes before 0x0040.
    d.Acpt.AcptDttmText = QStringLiteral("2010-03-15.14:05:09");
    const struct {
        uint32_t nFlag;
        const char *pText;
    } aCase[] = {{0x0101, "2010-03-15.14:05:09"}, {0x4071, "2010-03-15.14:05:09"}, {0x0100, "<in progress>"},
                 {0x0140, "<in progress>"},       {0x0040, "<rejected>"},          {0x0020, "<rejected>"},
                 {0x4000, "<rejected>"},          {0x0000, "<unavailable>"},       {0x0800, "<unavailable>"}};
    for (const auto &c : aCase) {
        d.Stat.Flag = c.nFlag;
        EXPECT_EQ(PrvgTstpText(d), QLatin1String(c.pText)) << std::hex << c.nFlag;
    }
}

} // namespace
