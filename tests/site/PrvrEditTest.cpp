// The prover record's entry rules without a window: run counts kept in order, ranges, the scaled
// coefficients and modulus, the rounded base temperature, the size unit, the choices that reset
// the prover, the variation-limit list, the option editor and the process-input rows.
#include "project/PjctOper.h"
#include "site/PrvrEdit.h"
#include "tests/site/SiteTestEnv.h"

#include "editors/frmBmap.h"
#include "model/IsclTabl.h"
#include "tests/support/SeamRec.h"

#include <functional>

namespace {

// Works straight on the global PrvrCnfg and PjctChngFlag. A test calls Prvr first and may call it
// again to start over from a new project.
class PrvrEdit : public SiteTabl {
protected:
    // A new project of the 2.07 1756 type with a new prover of type t and unit system u.
    void Prvr(int16_t t, int16_t u = 0)
    {
        New(SiteMdlT("1756", 0x0207));
        PrvrCnfg.Type = t;
        PrvrCnfg.UnitSyst = u;
        // Type 4 alone starts with master meter 1 and the other types with 0, the same pairing
        // that PrvrTypeSet is expected to keep.
        PrvrCnfg.MstrMetr = t == 4 ? 1 : 0;
        PrvrDflt();
        // Cleared last, so that a flag found set later comes from the step under test and not from
        // this preparation.
        PjctChngFlag = false;
    }
};

// One entry to try: Prvr runs with nUnit, fnPrep adjusts the defaults, then pText goes into field
// eFld. A refused row gives the expected message.
struct EntrCase {
    const char *pName;
    int16_t nUnit;
    std::function<void()> fnPrep;
    PrvrFld eFld;
    const char *pText;
    const char *pMsg;               // null: accepted
    // Must be filled when pMsg is null, because the loop calls it without a test and an empty
    // std::function throws. Refused rows may leave it empty.
    std::function<void()> fnChek;
};

TEST_F(PrvrEdit, EntriesAreCheckedScaledAndKeptInOrder)
{
    // A reference to the global itself, so the lambdas built before the first Prvr call still see
    // the values of their own row.
    PrvrCnfgRec &p = PrvrCnfg;
    // Run counts are rounded to whole numbers, 7.5 giving the even neighbour 8. For attempted runs
    // 0 is accepted although it lies below the range in the message, while 1 is refused.
    const EntrCase aCase[] = {
        {"runs half to even", 0, [&] { p.RunsTotl = 5; }, PrvrFldVrnT, "7.5", nullptr, [&] { EXPECT_EQ(p.RunsTotl, 8); }},
        {"runs total follows", 0, [&] { p.RunsMaxm = 3; }, PrvrFldVrnT, "5", nullptr,
         [&] {
             // Selected, total and attempted runs may not fall out of order: a total of 5 lifts
             // attempted from 3 to 5 and takes selected along.
             EXPECT_EQ(p.RunsTotl, 5);
             EXPECT_EQ(p.RunsSlct, 5);
             EXPECT_EQ(p.RunsMaxm, 5);
         }},
        {"attempted 1", 0, {}, PrvrFldVrnA, "1", "Value must lie between \"Runs per prove\" and 65535.", {}},
        {"attempted 65536", 0, {}, PrvrFldVrnA, "65536", "Value must lie between \"Runs per prove\" and 65535.", {}},
        {"attempted 0", 0, [&] { p.RunsMaxm = 9; }, PrvrFldVrnA, "0", nullptr, [&] { EXPECT_EQ(p.RunsMaxm, 0); }},
        {"attempted below total", 0, {}, PrvrFldVrnA, "4", nullptr,
         [&] {
             // The same rule from the other end: 4 attempted runs bring total and selected down to
             // 4.
             EXPECT_EQ(p.RunsMaxm, 4);
             EXPECT_EQ(p.RunsTotl, 4);
             EXPECT_EQ(p.RunsSlct, 4);
         }},
        {"minimum pulses", 0, {}, PrvrFldRnPl, "1001", "Value must lie between 10 and 1000.", {}},
        {"passes", 0, {}, PrvrFldVpas, "0", "Value must lie between 1 and 10.", {}},
        {"precision", 0, {}, PrvrFldPvPc, "0.0002", "Value must lie between 0.00000001 and 0.0001.", {}},
        {"precision lowest", 0, {}, PrvrFldPvPc, "0.00000001", nullptr, [&] { EXPECT_FLOAT_EQ(p.MfPrcs, 1e-8f); }},
        {"US tube coefficient", 1, {}, PrvrFldPvXT, "7.5", nullptr,
         [&] {
             // Typed in millionths and stored unscaled: 7.5 becomes 0.0000075, and PrvrFldText
             // must scale it back to the typed 7.5.
             EXPECT_FLOAT_EQ(p.TubeCoef, 0.0000075f);
             EXPECT_EQ(PrvrFldText(PrvrFldPvXT), QStringLiteral("7.5"));
         }},
        {"US tube coefficient high", 1, {}, PrvrFldPvXT, "50.1", "Value must lie between 0 and 50 millionths per °F.", {}},
        {"US base temperature high", 1, {}, PrvrFldRefT, "77.04", "Value must lie between 32 and 77 °F.", {}},
        {"US modulus high", 1, {}, PrvrFldPvEm, "200.1", "Value must lie between 0 and 200.0 millions per psi.", {}},
        {"SI modulus", 0, [&] { p.ElstModl = 1; }, PrvrFldPvEm, "206.8", nullptr,
         [&] { EXPECT_FLOAT_EQ(p.ElstModl, 206800000.0f); }},
        {"volume high", 0, {}, PrvrFldPvCv, "1000001", "Value must lie between 0 and 1.0e+06 m3.", {}},
    };
    for (const EntrCase &k : aCase) {
        SCOPED_TRACE(k.pName);
        // A fresh type 1 prover per row keeps one row's entry from reaching the next.
        Prvr(1, k.nUnit);
        if (k.fnPrep)
            k.fnPrep();
        QString sMsg;
        const PrvrEntrRslt r = PrvrFldEntr(k.eFld, QString::fromUtf8(k.pText), sMsg);
        if (k.pMsg) {
            EXPECT_EQ(r, PrvrEntrRfsd);
            // The expected text holds a degree sign, which takes more than one byte in UTF-8,
            // hence fromUtf8 on both the entry and the message.
            EXPECT_EQ(sMsg, QString::fromUtf8(k.pMsg));
            EXPECT_FALSE(PjctChngFlag);
        } else {
            EXPECT_EQ(r, PrvrEntrOk);
            EXPECT_TRUE(PjctChngFlag);
            k.fnChek();
        }
    }
}

TEST_F(PrvrEdit, BaseTemperatureAsksBeforeRounding)
{
    Prvr(1, 1);
    MsgBoxRec box;
    box.Answer(vbOK);
    QString sMsg;
    bool bAskd = false;
    // The step is a tenth of a degree, so 68.26 is off it and would become 68.3. The answer has to
    // be set before this call because the question comes up inside it.
    EXPECT_EQ(PrvrFldEntr(PrvrFldRefT, QStringLiteral("68.26"), sMsg, &bAskd), PrvrEntrOk);
    EXPECT_TRUE(bAskd);
    EXPECT_EQ(box.Prompts(), QStringList{QStringLiteral("Entered value will be rounded to 68.3 °F.")});
    EXPECT_FLOAT_EQ(PrvrCnfg.BaseTemp, 68.3f);
    EXPECT_EQ(PrvrLablPvCv(), QStringLiteral("Base prover volume at 68.3°F (%1)").arg(PrvrCnfg.SizeText));

    box.Answer(vbCancel);
    // Cancel has its own result, apart from a refusal, and the 68.3 stored before stays.
    EXPECT_EQ(PrvrFldEntr(PrvrFldRefT, QStringLiteral("70.04"), sMsg, &bAskd), PrvrEntrCncl);
    EXPECT_FLOAT_EQ(PrvrCnfg.BaseTemp, 68.3f);
    // A value on the step asks nothing.
    EXPECT_EQ(PrvrFldEntr(PrvrFldRefT, QStringLiteral("60"), sMsg, &bAskd), PrvrEntrOk);
    EXPECT_FALSE(bAskd);
    // One question for 68.26 and one for 70.04; the entry of 60 adds none.
    EXPECT_EQ(box.calls.size(), 2);
}

TEST_F(PrvrEdit, ChoicesResetTheProverAndTheSameChoiceChangesNothing)
{
    Prvr(1);
    PrvrCnfg.Tag = QStringLiteral("Mine");
    // Choosing the current type returns false and must not run the reset, or the tag "Mine" would
    // be lost.
    EXPECT_FALSE(PrvrTypeSet(1));
    EXPECT_EQ(PrvrCnfg.Tag, QStringLiteral("Mine"));
    EXPECT_FALSE(PjctChngFlag);
    // A real change puts the defaults of the new type in place, so the tag returns to "Prover".
    EXPECT_TRUE(PrvrTypeSet(4));
    EXPECT_EQ(PrvrCnfg.MstrMetr, 1);
    EXPECT_EQ(PrvrCnfg.Opts, 0x304);
    EXPECT_EQ(PrvrCnfg.Tag, QStringLiteral("Prover"));
    EXPECT_TRUE(PjctChngFlag);
    EXPECT_TRUE(PrvrTypeSet(2));
    EXPECT_EQ(PrvrCnfg.MstrMetr, 0);
    EXPECT_TRUE(PrvrMsysSet(1));
    EXPECT_EQ(PrvrLablRefT(), QStringLiteral("Base temperature (°F)"));
    EXPECT_EQ(PrvrLablPvDi(), QStringLiteral("Flow tube inside diameter (inches)"));
    EXPECT_EQ(PrvrLablPvEm(), QStringLiteral("Flow tube modulus of elasticity (psi e+6)"));
    // Type 0 also takes back the unit system that was set to 1 just above.
    EXPECT_TRUE(PrvrTypeSet(0));
    EXPECT_EQ(PrvrCnfg.UnitSyst, 0);
    EXPECT_EQ(PrvrCnfg.DnsUnit, 0);
}

TEST_F(PrvrEdit, SizeUnitKeepsTheVolume)
{
    Prvr(1);
    PrvrCnfg.BaseVlum = 12.5f;
    // The unit changes the text and the label but does not convert the number: 12.5 stays 12.5.
    EXPECT_TRUE(PrvrVszUSet(17));
    EXPECT_EQ(PrvrCnfg.SizeText, QStringLiteral("USG"));
    EXPECT_FLOAT_EQ(PrvrCnfg.BaseVlum, 12.5f);
    EXPECT_EQ(PrvrLablPvCv(), QStringLiteral("Base prover volume at 15°C (USG)"));
    EXPECT_FALSE(PrvrVszUSet(17));
}

TEST_F(PrvrEdit, IdentificationAndTagLengths)
{
    Prvr(1);
    QString sMsg;
    EXPECT_FALSE(PrvrDvidEntr(1, QString(21, QLatin1Char('m')), sMsg));
    EXPECT_EQ(sMsg, QStringLiteral("Length must not exceed 20."));
    EXPECT_TRUE(PrvrDvidEntr(1, QString(20, QLatin1Char('m')), sMsg));
    EXPECT_FALSE(PrvrDvidEntr(2, QString(11, QLatin1Char('m')), sMsg));
    // Gives the empty entry below something to clear; the flag is reset because the accepted entry
    // before may have set it.
    PrvrCnfg.Dvid.Kind = QStringLiteral("pipe");
    PjctChngFlag = false;
    EXPECT_TRUE(PrvrDvidEntr(0, QString(), sMsg));
    EXPECT_TRUE(PrvrCnfg.Dvid.Kind.isEmpty());
    EXPECT_TRUE(PjctChngFlag);
    // Blanks at the ends are cut before the length is checked, so three spaces count as 0
    // characters and "  P1  " is stored as "P1".
    EXPECT_FALSE(PrvrTagEntr(QStringLiteral("   "), sMsg));
    EXPECT_EQ(sMsg, QStringLiteral("Length must lie between 1 and 16."));
    EXPECT_TRUE(PrvrTagEntr(QStringLiteral("  P1  "), sMsg));
    EXPECT_EQ(PrvrCnfg.Tag, QStringLiteral("P1"));
}

TEST_F(PrvrEdit, VariationLimitsFollowTypeAndOptions)
{
    Prvr(4);
    // The list holds limit numbers in display order. PrvrVlmtLabl, PrvrVlmtMsg and PrvrVlmtNote
    // take such a number, not a position in the list.
    const QList<int16_t> a = PrvrVlmtList();
    ASSERT_EQ(a.size(), 13);
    EXPECT_EQ(PrvrVlmtLabl(a[0]), QStringLiteral("Meter temperature (°C)"));
    EXPECT_EQ(PrvrVlmtLabl(a[6]), QStringLiteral("Meter density (kg/m3)"));
    EXPECT_EQ(PrvrVlmtLabl(a[7]), QStringLiteral("Water content (%)"));
    EXPECT_TRUE(a.contains(18));
    EXPECT_EQ(PrvrVlmtLabl(a[12]), QStringLiteral("Change in factor (fraction)"));
    EXPECT_EQ(PrvrVlmtMsg(17), QStringLiteral("Value must lie between 0 and 1E+12 meter units."));
    // The density unit decides the range: with unit 1 the upper end for limit 13 is 2, so 2.5 is
    // refused.
    PrvrCnfg.DnsUnit = 1;
    QString sMsg;
    EXPECT_FALSE(PrvrVlmtEntr(13, QStringLiteral("2.5"), sMsg));
    EXPECT_EQ(sMsg, QStringLiteral("Value must lie between 0 and 2 Rd/60."));
    EXPECT_TRUE(PrvrVlmtNote(21).contains(QStringLiteral("  Multiply by 100 for percent.")));
    EXPECT_FALSE(PrvrVlmtNote(22).contains(QStringLiteral("Multiply")));

    Prvr(3);
    PrvrCnfg.Opts |= 0x4F;
    EXPECT_EQ(PrvrVlmtList().size(), 22);
    // Set directly and without PrvrDflt, to show that the list is worked out from the current type
    // and options on each call.
    PrvrCnfg.Type = 1;
    PrvrCnfg.Opts = 0;
    EXPECT_EQ(PrvrVlmtList().size(), 11);
}

TEST_F(PrvrEdit, OptionMasksAndProcessInputRows)
{
    BmapDefn d;
    Prvr(2);
    PrvrVoptDefn(d);
    // 0x173 is bits 0, 1, 4, 5, 6 and 8; for type 4 below, 0x10C is bits 2, 3 and 8.
    EXPECT_EQ(d.EditMask, 0x173);
    Prvr(4);
    PrvrVoptDefn(d);
    EXPECT_EQ(d.EditMask, 0x10C);
    // The index is a bit number and the value a mask, so bit 2 is tied to bit 3 (mask 8) and bit 3
    // to bit 2 (mask 4).
    EXPECT_EQ(d.ClerMask[2], 8);
    EXPECT_EQ(d.SetMask[3], 4);

    Prvr(1);
    PrvrCnfg.Opts = 0x41;
    QStringList aLabl;
    for (const IsclItemRec &r : PrvrIsclRows())
        aLabl << r.Labl;
    EXPECT_EQ(aLabl, (QStringList{QStringLiteral("Inlet temperature"), QStringLiteral("Outlet temperature"),
                                  QStringLiteral("Switch bar temperature"), QStringLiteral("Pressure")}));
    // Bits 1 and 3 on top of 0x41 bring two more rows, six in place of four.
    PrvrCnfg.Opts = 0x4B;
    EXPECT_EQ(PrvrIsclRows().size(), 6);
    EXPECT_EQ(PrvrIsclRows()[3].Unit, QStringLiteral("kPag"));
}

} // namespace
