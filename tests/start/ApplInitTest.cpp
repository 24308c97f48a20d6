/*
 * Checks the start-up values taken from the system's locale, the nested busy level and its
 * pointer, the menu lock counts and the small text routines. The busy level and the locks are
 * global counters, so the tests about them set a known start and then follow each call's effect.
 * Locale answers are replaced through an override that must be in place before ApplInit reads
 * them.
 */
#include "model/ApplGlob.h"
#include "model/ApplNtfy.h"
#include "platform/LoclFacts.h"
#include "start/ApplInit.h"
#include "tests/support/SeamRec.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {
// Holds a locale override for one scope. The destructor clears it even when a failed ASSERT leaves
// the test early.
struct LoclPin {
    explicit LoclPin(const LoclOverride &o) { LoclOverrideSet(o); }
    ~LoclPin() { LoclOverrideClr(); }
};
} // namespace

TEST(ApplInit, LocaleFactsAndDefaults)
{
    struct Case { LoclOverride o; const char *list, *dcml, *thou; bool us; } cases[] = {
        {{",", ".", ",", 1033}, ",", ".", ",", true},
        {{";", ",", ".", 1031}, ";", ",", ".", false},
        {{"", "", "", 2057}, ",", ".", ",", false},              // empty answers take the defaults
        {{QString(QChar(0)), "", "", 1033}, ",", ".", ",", true}, // an answer cut at NUL is empty too
    };
    for (const Case &c : cases) {
        LoclPin pin(c.o);
        ASSERT_TRUE(ApplInit());
        EXPECT_EQ(Appl.ListSep, QString::fromLatin1(c.list));
        EXPECT_EQ(Appl.DcmlSymb, QString::fromLatin1(c.dcml));
        EXPECT_EQ(Appl.ThouSep, QString::fromLatin1(c.thou));
        EXPECT_EQ(Appl.UsEnglish, c.us);
    }
    // 519 is 0x0207, the same version that the text gives as 2.07.
    EXPECT_EQ(Appl.AppVrsn, 519);
    EXPECT_EQ(Appl.AppVrsnText, QStringLiteral("2.07.000"));
    EXPECT_EQ(Appl.PrntRule.size(), 102);
    EXPECT_TRUE(Appl.AppFldr.endsWith(QLatin1Char('/')));
}

TEST(ApplInit, BusyLevelFollowsNonZeroNotPositive)
{
    BusyCnt = 0;
    BusyDecr();
    // One decrease too many takes the level to -1, and the busy pointer shows for any value but 0.
    // The next increase returns to 0 and removes it.
    EXPECT_EQ(BusyCnt, -1);
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    BusyIncr();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    BusyIncr();
    BusyIncr();
    MsgBoxRec rec;
    rec.Answer(vbNo);
    EXPECT_EQ(BusyMsgBox(QStringLiteral("Q?"), vbYesNo), vbNo);
    EXPECT_EQ(BusyCnt, 2); // saved and restored around the box
    BusyDecr();
    BusyDecr();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(ApplInit, MenuLockCountsAndClampsAtZero)
{
    QList<QPair<int, bool>> shown;
    QObject ctx;
    QObject::connect(ApplNtfy(), &ApplNtfyObj::MenuLockChng, &ctx, [&](int i, bool b) { shown.append({i, b}); });
    for (int16_t &c : MenuLockCntr)
        c = 0;
    MenuLock(1);
    MenuLock(1);
    MenuLock(-1);
    EXPECT_EQ(MenuLockCntr[MenuLockNewPItem], 1);
    EXPECT_FALSE(shown.last().second);
    MenuLock(-1);
    // This call finds the count already at 0 and must leave it there, not at -1.
    MenuLock(-1);
    for (int16_t c : MenuLockCntr)
        EXPECT_EQ(c, 0);
    EXPECT_TRUE(shown.last().second);
    // Each of the five calls tells the state of all five menu items, even when nothing changes.
    EXPECT_EQ(shown.size(), 5 * 5);
    EXPECT_EQ(shown.last().first, int(MenuLockMdlTItem));
}

TEST(ApplInit, TextRoutines)
{
    EXPECT_EQ(DttmText(0), QStringLiteral("1996-01-01.00:00:00"));
    // The largest 32-bit time still gives the fixed 19 characters.
    EXPECT_EQ(DttmText(0xFFFFFFFFu).size(), 19);
    QString s = QStringLiteral("AB") + QChar(0) + QStringLiteral("CD");
    EXPECT_EQ(TrimNulText(s), QStringLiteral("AB"));
    // TrimNul cuts the string in place, while TrimNulText returns the cut copy.
    TrimNul(s);
    EXPECT_EQ(s, QStringLiteral("AB"));
    EXPECT_EQ(TrimNulText(QStringLiteral("plain")), QStringLiteral("plain"));
}
