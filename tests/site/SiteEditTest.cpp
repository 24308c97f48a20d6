// The site record's entry rules without a window: ranges and rounding, the pass-through region
// rules, the event-log location rule, the barometric unit follow-up and the change summary.
#include "site/SiteEdit.h"
#include "tests/site/SiteTestEnv.h"

#include "editors/frmBmap.h"

#include <functional>

namespace {

// Checks the rules behind the site window by calling them directly on the shared records SiteCnfg
// and SiteImage, with no form open. New sets up a project of a given module type, and a test then
// changes the records and calls the rule. Typed text goes through SiteFldEntr, which returns
// whether it was accepted, fills in a message on refusal, and on acceptance stores the value and
// raises PjctChngFlag if it differs. The option, label and change summary functions are tested on
// the same records.
class SiteEdit : public SiteTabl {};

// One row of the entry table. A row with a message expects a refusal and leaves fnChek empty; a
// row without one must supply fnChek, because calling an empty std::function throws. fnPrep may be
// empty, as it is tested before the call.
struct EntrCase {
    const char *pName;
    std::function<void()> fnPrep;   // the record before the entry
    SiteFld eFld;
    const char *pText;
    const char *pMsg;               // null: accepted
    std::function<void()> fnChek;   // the record after an accepted entry
};

// A pass-through region may end exactly at 65536 but not beyond. A bit region of size 100 is
// accepted at address 65436 and refused at 65437; a word region of size 65436 is accepted at 100
// and refused at 101.
TEST_F(SiteEdit, EntriesAreCheckedStoredAndTiedTogether)
{
    // A reference to the global record, so the lambdas below see whatever New and the entry put
    // there later.
    SiteCnfgRec &c = SiteCnfg;
    // Numbers are rounded before the range is checked, and a half goes to the even neighbour. So
    // 58.5 is stored as 58, but 59.5 becomes 60 and is refused; likewise 247.4 is stored as 247,
    // while 247.6 becomes 248 and is refused. Text that is no number gets the same range message
    // as a number out of range.
    const EntrCase aCase[] = {
        {"name trimmed", {}, SiteFldSnam, "  North Yard  ", nullptr, [&] { EXPECT_EQ(c.SiteName, QStringLiteral("North Yard")); }},
        {"blank name", {}, SiteFldSnam, "    ", "Length must lie between 1 and 64.", {}},
        {"project too long", {}, SiteFldPjct, "123456789012345678901", "Length must lie between 1 and 20.", {}},
        {"hour half to even", {}, SiteFldEohm, "58.5", nullptr, [&] { EXPECT_EQ(c.EohMint, 58); }},
        {"hour rounds out of range", {}, SiteFldEohm, "59.5", "Value must lie between 0 and 59.", {}},
        {"slave rounds down", {}, SiteFldSlvP, "247.4", nullptr, [&] { EXPECT_EQ(c.SlavPrim, 247); }},
        {"slave rounds out", {}, SiteFldSlvP, "247.6", "Value must lie between 1 and 247.", {}},
        {"letters", {}, SiteFldSlvV, "abc", "Value must lie between 0 and 247.", {}},
        {"too wide for 16 bits", {}, SiteFldEodm, "70000", "Value must lie between 0 and 1439.", {}},
        {"word size needs a window", [&] { c.PthrWndw = 0; }, SiteFldPtWS, "10",
         "You can not set the value if Max PLC window size is 0", {}},
        {"bit size needs a window", [&] { c.PthrWndw = 0; }, SiteFldPtBS, "10",
         "You cannot set the value if Max PLC window size is 0", {}},
        {"bit region past the end", [&] { c.PthrWndw = 100; c.PthrBitsSize = 100; }, SiteFldPtBA, "65437",
         "The total value of Region Size and Region Address must be less than or equal to 65536", {}},
        {"bit region to the end", [&] { c.PthrWndw = 100; c.PthrBitsSize = 100; }, SiteFldPtBA, "65436", nullptr,
         [&] { EXPECT_EQ(c.PthrBitsAddr, 65436); }},
        {"word address needs a size", [&] { c.PthrWndw = 100; c.PthrWordSize = 0; }, SiteFldPtWA, "200",
         "You cannot set the value if either Max PLC window size and Region size is 0", {}},
        {"word region to the end", [&] { c.PthrWndw = 100; c.PthrWordSize = 65436; }, SiteFldPtWA, "100", nullptr,
         [&] { EXPECT_EQ(c.PthrWordAddr, 100); }},
        {"word region past the end", [&] { c.PthrWndw = 100; c.PthrWordSize = 65436; }, SiteFldPtWA, "101",
         "The total value of Region size and Region addres must be less equal to 65536", {}},
        {"window 0 clears the regions",
         [&] { c.PthrWndw = 100; c.PthrWordAddr = 200; c.PthrWordSize = 10; c.PthrBitsAddr = 5; c.PthrBitsSize = 7; },
         SiteFldPtPW, "0", nullptr,
         [&] {
             EXPECT_EQ(c.PthrWndw, 0);
             // The preparation made all four values non-zero, so a zero sum shows that closing the
             // window cleared both regions, addresses and sizes alike.
             EXPECT_EQ(c.PthrWordAddr + c.PthrWordSize + c.PthrBitsAddr + c.PthrBitsSize, 0);
         }},
        {"location 0 clears the bit address", [&] { c.EvlgLocn = 200; c.PthrBitsAddr = 300; }, SiteFldEdLc, "0", nullptr,
         [&] { EXPECT_EQ(c.PthrBitsAddr, 0); }},
        {"location between", {}, SiteFldEdLc, "99", "Value must equal 0 or lie between 100 and 65420.", {}},
        {"pressure", {}, SiteFldBrPs, "110.1", "Value must lie between 0 and 110.0 kPaa.", {}},
        // The window's own bounds beside the file's.
        {"timeout below", {}, SiteFldEdTo, "4", "Value must lie between 5 and 300.", {}},
        {"word address below", {}, SiteFldPtWA, "99", "Value must equal 0 or lie between 100 and 65535.", {}},
        {"word size beyond", {}, SiteFldPtWS, "65437", "Value must lie between 0 and 65436.", {}},
        {"bit size to the end", [&] { c.PthrWndw = 100; }, SiteFldPtBS, "65536", nullptr,
         [&] { EXPECT_EQ(c.PthrBitsSize, 65536); }},
        {"bit size beyond", {}, SiteFldPtBS, "65537", "Value must lie between 0 and 65536.", {}},
    };
    New(SiteMdlT("1756", 0x0207));
    for (const EntrCase &k : aCase) {
        SCOPED_TRACE(k.pName);
        // A new project for each row keeps one row's preparation and stored value out of the next,
        // and starts it with the change flag clear.
        New(SiteMdlT("1756", 0x0207));
        if (k.fnPrep)
            k.fnPrep();
        // Taken after the preparation, which writes to the record directly, so that a difference
        // found later comes from the entry alone.
        const SiteCnfgRec old = SiteCnfg;
        QString sMsg;
        const bool bOk = SiteFldEntr(k.eFld, QString::fromLatin1(k.pText), sMsg);
        EXPECT_EQ(bOk, k.pMsg == nullptr);
        if (k.pMsg) {
            EXPECT_EQ(sMsg, QString::fromLatin1(k.pMsg));
            EXPECT_TRUE(SiteSame(old, SiteCnfg)) << "a refusal stored something";
            EXPECT_FALSE(PjctChngFlag);
        } else {
            // This holds only if the row enters a value other than the one already in the record,
            // since an equal entry leaves the flag clear.
            EXPECT_TRUE(PjctChngFlag);
            k.fnChek();
        }
    }
}

TEST_F(SiteEdit, NotesSayTheFieldsRanges)
{
    New(SiteMdlT("1756", 0x0207));
    // The bit address stops at 65535 while the bit size goes up to 65536, because a region that
    // starts at 0 may fill the whole range.
    const std::pair<SiteFld, const char *> aCase[] = {
        {SiteFldSnam, "Between 1 and 64 characters."}, {SiteFldPjct, "Between 1 and 20 characters."},
        {SiteFldSlvP, "A number between 1 and 247."},  {SiteFldSlvV, "A number between 0 and 247."},
        {SiteFldEdTo, "A number between 5 and 300."},  {SiteFldPtWS, "A number between 0 and 65436."},
        {SiteFldPtBA, "A number between 0 and 65535."}, {SiteFldPtBS, "A number between 0 and 65536."},
    };
    for (const auto &[f, sNote] : aCase)
        EXPECT_EQ(SiteFldNote(f), QLatin1String(sNote)) << SiteFldCtrl(f).toStdString();
}

TEST_F(SiteEdit, TheWindowFollowsThePlatformAndAnEqualEntryMarksNothing)
{
    // The largest window depends on the platform: this type allows 55, whereas the 1756 rows above
    // work with 100. The limit shows in both the refusal and the note.
    New(SiteMdlT("1769", 0x0207, 4, 4));
    QString sMsg;
    EXPECT_FALSE(SiteFldEntr(SiteFldPtPW, QStringLiteral("56"), sMsg));
    EXPECT_EQ(sMsg, QStringLiteral("Value must lie between 0 and 55."));
    EXPECT_EQ(SiteFldNote(SiteFldPtPW), QStringLiteral("0, or a number not greater than 55."));
    EXPECT_TRUE(SiteFldEntr(SiteFldPtPW, QStringLiteral("55"), sMsg));
    // Storing 55 has just raised the flag. It is cleared so that the next entry shows that 55.0 is
    // compared as a number, not as text, and counts as no change.
    PjctChngFlag = false;
    EXPECT_TRUE(SiteFldEntr(SiteFldPtPW, QStringLiteral("55.0"), sMsg));
    EXPECT_FALSE(PjctChngFlag);
}

TEST_F(SiteEdit, PsiaOptionResetsThePressureToItsUnitsStandard)
{
    New(SiteMdlT("1756", 0x0207));
    // Neither unit's standard value, so a reset is visible whichever way the option changes.
    SiteCnfg.BaroPres = 100.0f;
    // Bit 2 selects psia. The old pressure is not converted: 100.0 is replaced by 14.696, and
    // clearing the bit brings 101.325.
    EXPECT_TRUE(SiteIoptSet(SiteCnfg.Opts | 0x0004));
    EXPECT_FLOAT_EQ(SiteCnfg.BaroPres, 14.696f);
    EXPECT_EQ(SiteBrPsLabl(), QStringLiteral("Barometric pressure (psia)"));
    EXPECT_EQ(SiteFldText(SiteFldBrPs), QStringLiteral("14.696"));
    EXPECT_TRUE(SiteIoptSet(SiteCnfg.Opts & ~0x0004));
    EXPECT_FLOAT_EQ(SiteCnfg.BaroPres, 101.325f);
    // Another bit leaves the pressure alone.
    SiteCnfg.BaroPres = 99.0f;
    // The exclusive or flips bit 0 whatever its state, so the options do change while the unit bit
    // stays as it was.
    EXPECT_TRUE(SiteIoptSet(SiteCnfg.Opts ^ 0x0001));
    EXPECT_FLOAT_EQ(SiteCnfg.BaroPres, 99.0f);
}

TEST_F(SiteEdit, OptionBitsOfferedFollowTheFirmware)
{
    BmapDefn d;
    New(SiteMdlT("1756", 0x0204));
    SiteIoptDefn(d);
    // Bits 0 to 4 are offered below the newer firmware; bit 5 is neither editable nor labelled.
    EXPECT_EQ(d.EditMask, 0x1F);
    EXPECT_TRUE(d.BitLabl[5].isEmpty());
    New(SiteMdlT("1756", 0x0207));
    SiteIoptDefn(d);
    // The mask picks out bits 5, 12 and 13, so this checks that they are offered without fixing
    // the others.
    EXPECT_EQ(d.EditMask & 0x3020, 0x3020);
    EXPECT_EQ(d.BitLabl[13], QStringLiteral("Analyses are packed over the backplane"));
    SiteImage.FirmCode = 0x0104;
    // The same definition object is filled again, so the editable bits of the option view must be
    // overwritten; a zero mask makes the status view read-only.
    SiteStatDefn(d);
    EXPECT_TRUE(d.BitLabl[1].isEmpty());
    EXPECT_EQ(d.EditMask, 0);
    // The status and sessions views draw a clear bit in the system's button-text colour.
    EXPECT_EQ(d.ClerColr[1], BmapBtnText);
    SiteEdPtDefn(d);
    EXPECT_EQ(d.ClerColr[0], BmapBtnText);
}

TEST_F(SiteEdit, ChangeSummaryCountsSiteMetersAndStreamsOfTheTypeOnly)
{
    struct Case {
        const char *pName;
        std::function<void()> fnSet;
        bool bSumm;
    };
    // Flag word 0 is the prover, word 1 the site, and meter n has word 1 + n. Stream flags are
    // indexed by stream less one, then meter less one, so [3][1] is stream 4 of meter 2. In the
    // site status only bit 5 counts, and 0xFFDF is every bit but that one.
    const Case aCase[] = {
        {"prover flag alone", [] { SiteImage.ChngFlag[0] = 0x0001; }, false},
        {"site status bit 5", [] { SiteImage.SiteStat = 0x0020; }, true},
        {"other site status bits", [] { SiteImage.SiteStat = 0xFFDF; }, false},
        {"site flag", [] { SiteImage.ChngFlag[1] = 0x0100; }, true},
        {"meter 4", [] { SiteImage.ChngFlag[1 + 4] = 0x0002; }, true},
        {"meter 5 beyond the type", [] { SiteImage.ChngFlag[1 + 5] = 0x0002; }, false},
        {"stream 4 of meter 2", [] { SiteImage.StrmChng[3][1] = 0x0004; }, true},
        {"stream 1 of meter 5", [] { SiteImage.StrmChng[0][4] = 0x0004; }, false},
    };
    for (const Case &k : aCase) {
        SCOPED_TRACE(k.pName);
        // This type has four meters, which is why flags for meter 5 must not count. Creating it
        // anew also clears the flags the previous row set.
        New(SiteMdlT("1769", 0x0207, 4, 4));
        k.fnSet();
        EXPECT_EQ(SiteChngSumm() != 0, k.bSumm);
    }
}

} // namespace
