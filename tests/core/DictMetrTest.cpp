#include "ApplGlob.h"
#include "DictMetr.h"
#include "MdlType.h"
#include "RegBlk.h"
#include "SeamRec.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <iostream>

namespace {

QString Fixture(const char *name) { return QStringLiteral(QMX_FIXTURES "/DictMetr/") + QString::fromLatin1(name); }

// The module type facts the dictionary reads, restored after each test.
struct TypePin {
    MdlTCurrRec saved = MdlTCurr;
    TypePin(int32_t nFirm, int16_t nMtrs, int16_t nStrs, int16_t nPtfm)
    {
        PtfmInit();
        RegBlkInit();
        MdlTCurr.FirmVrsn = nFirm;
        MdlTCurr.Mtrs = nMtrs;
        MdlTCurr.Strs = nStrs;
        MdlTCurr.Mult = nStrs > 1;
        MdlTCurr.PtfmIndx = nPtfm;
    }
    ~TypePin() { MdlTCurr = saved; }
};

} // namespace

TEST(DictMetr, TokensSplitOnBlanksAndKeepQuotedSections)
{
    struct Case { QString line; QStringList tokens; } cases[] = {
        {QStringLiteral("  a\tb\r\nc"), {"a", "b", "c"}},
        {QStringLiteral("\"a\"\"b\" x"), {"a\"b", "x"}},                  // two quotes stand for one
        {QStringLiteral("\"two words\" \"\""), {"two words", ""}},         // blanks inside, an empty token
        {QStringLiteral("ab\"c d\"ef g"), {"abc def", "g"}},               // a quote inside a plain token
        {QStringLiteral("\"tab\there\""), {"tab here"}},                   // separators inside become blanks
        {QStringLiteral("\"open to the end"), {"open to the end"}},
    };
    for (const Case &c : cases) {
        qsizetype n = 0;
        QStringList got;
        for (int i = 0; i < c.tokens.size(); ++i)
            got << DictTokn(c.line, n);
        EXPECT_EQ(got, c.tokens) << c.line.toStdString();
        EXPECT_TRUE(DictTokn(c.line, n).isEmpty()) << "a missing token is empty";
    }
}

TEST(DictMetr, LoaderFollowsTheLineRules)
{
    ASSERT_TRUE(DictLoadFile(Fixture("Lines.dat")));
    EXPECT_EQ(DictVrsnCode, 519);
    EXPECT_EQ(DictVrsnOthr, 0);
    ASSERT_EQ(DictCnt, 5);
    ASSERT_EQ(DictList.size(), 6u);
    EXPECT_EQ(DictList[0].Reg, 0) << "element 0 stays empty";

    struct Want { int32_t reg; const char *desc; const char *detl; } want[] = {
        {10, "First entry", "detail one detail two"},
        {11, "", "detail of an entry without description"},
        {14, "Third", ""},
        {16, "Quoted \"a\" btext", ""},
        {17, "ab cd", ""},
    };
    for (int i = 0; i < 5; ++i) {
        const DictItem &e = DictList[size_t(i + 1)];
        EXPECT_EQ(e.Reg, want[i].reg) << i;
        EXPECT_EQ(e.Desc, QString::fromUtf8(want[i].desc)) << i;
        EXPECT_EQ(e.Detl, QString::fromUtf8(want[i].detl)) << i;
    }
    const DictItem &e1 = DictList[1];
    EXPECT_EQ(e1.Blok, 4);
    EXPECT_EQ(e1.FlagA, 1);
    EXPECT_EQ(e1.FlagB, 2);
    EXPECT_EQ(e1.FlagC, 0x20);
    const DictItem &e4 = DictList[4]; // hexadecimal numbers take the width's two's complement
    EXPECT_EQ(e4.Wdth, -3);
    EXPECT_EQ(e4.FlagA, -1);
    EXPECT_EQ(e4.VrsnFrst, 0x205);
    EXPECT_EQ(e4.VrsnEnd, 0x207);
    EXPECT_EQ(uint32_t(e4.OptnMask), 0x80000000u);
}

TEST(DictMetr, LoaderRefusesABrokenInstallation)
{
    struct Case { const char *file; bool ok; } cases[] = {
        {"Lines.dat", true},
        {"OneEntry.dat", false},   // a right version line and a single entry
        {"OldVersion.dat", false}, // made for another program version
        {"NoVersion.dat", false},
        {"Missing.dat", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DictLoadFile(Fixture(c.file)), c.ok) << c.file;
}

TEST(DictMetr, StartUpEndsWithTheInstallMessageBeforeAnyWindow)
{
    const QString sCwd = QDir::currentPath();
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(QStringLiteral(QMX_BIN_DIR "/ProcType.dat"), dir.filePath(QStringLiteral("ProcType.dat"))));
    struct Case { const char *fixture; } cases[] = {{nullptr}, {"OneEntry.dat"}, {"OldVersion.dat"}, {"NoVersion.dat"}};
    for (const Case &c : cases) {
        QDir(dir.path()).remove(QStringLiteral("DictMetr.dat"));
        if (c.fixture) {
            ASSERT_TRUE(QFile::copy(Fixture(c.fixture), dir.filePath(QStringLiteral("DictMetr.dat"))));
        }
        AppFldrOvrd = dir.path() + QLatin1Char('/');
        MsgBoxRec rec;
        EXPECT_FALSE(Main()) << (c.fixture ? c.fixture : "no file");
        EXPECT_EQ(rec.Prompts(), QStringList{InstErrText});
        for (QWidget *w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Projects"))));
    }
    AppFldrOvrd.clear();
    QDir::setCurrent(sCwd);
}

TEST(DictMetr, AppliesByVersionPlatformStreamsAndMarks)
{
    ASSERT_TRUE(DictLoadFile(Fixture("Applies.dat")));
    const int32_t gas = 0x11110001, oil = 0x11110004;
    const DictPrcs none{}, lowHigh{1, 2, 0, 0}, highLow{2, 0, 1, 0}, odd{3, 3, 3, 3};
    struct Case {
        int n; int32_t firm; int16_t strs; int16_t ptfm; bool grand; bool whole; int32_t mask; DictPrcs prec;
        bool want;
    } cases[] = {
        {0, 0x207, 4, 0, true, false, 0, none, false},   // no entry 0
        {16, 0x207, 4, 0, true, false, 0, none, false},  // beyond the count
        {1, 0x204, 4, 0, false, false, 0, none, false},  // below the first version
        {1, 0x205, 4, 0, false, false, 0, none, true},
        {1, 0x206, 4, 0, false, false, 0, none, true},
        {1, 0x207, 4, 0, false, false, 0, none, false},  // the end version no longer has it
        {2, 0x207, 4, 2, false, false, 0, none, true},   // 1756
        {2, 0x207, 4, 5, false, false, 0, none, true},   // ZNL
        {2, 0x207, 4, 1, false, false, 0, none, false},  // 1746
        {3, 0x207, 1, 0, false, false, 0, none, false},  // stream accumulators need several streams
        {3, 0x207, 2, 0, false, false, 0, none, true},
        {4, 0x207, 1, 0, false, false, 0, none, false},
        {4, 0x207, 4, 0, false, false, 0, none, true},
        {5, 0x207, 1, 0, false, false, 0, none, true},
        {5, 0x207, 4, 0, false, false, 0, none, false},
        {6, 0x207, 4, 0, false, false, 0, none, false},  // grandfathered only on request
        {6, 0x207, 4, 0, true, false, 0, none, true},
        {7, 0x207, 4, 0, false, true, gas, none, false}, // a bit is not a whole datum
        {7, 0x207, 4, 0, false, true, 0, none, true},    // without a mask the whole-data test is not made
        {7, 0x207, 4, 0, false, false, gas, none, true},
        {8, 0x207, 4, 0, false, true, gas, none, false}, // marked as part of a datum
        {9, 0x207, 4, 0, false, true, gas, none, true},
        {9, 0x207, 4, 0, false, true, oil, none, false}, // the option mask must hold the whole meter mask
        {10, 0x207, 4, 0, false, true, gas, none, true}, // no slot precisions: any precision
        {10, 0x207, 4, 0, false, true, gas, lowHigh, false}, // slot 2 is high precision: no integers
        {11, 0x207, 4, 0, false, true, gas, lowHigh, false}, // slot 1 is low precision: no floats
        {10, 0x207, 4, 0, false, true, gas, highLow, false}, // slot 2 unused (extension of slot 1)
        {11, 0x207, 4, 0, false, true, gas, highLow, true},
        {10, 0x207, 4, 0, false, true, gas, odd, false},     // precision 3 fits neither
        {12, 0x207, 4, 0, true, false, 0, none, false},  // a slot number outside 1..4
        {13, 0x207, 4, 0, true, false, 0, none, false},  // a block number outside the table
    };
    for (const Case &c : cases) {
        TypePin pin(c.firm, 16, c.strs, c.ptfm);
        EXPECT_EQ(DictApplies(c.n, c.grand, c.whole, c.mask, c.prec), c.want)
            << "entry " << c.n << " firmware " << std::hex << c.firm << std::dec << " streams " << c.strs
            << " platform " << c.ptfm;
    }
}

TEST(DictMetr, FindReturnsTheFirstApplicableWholeDatumOfAMeterBlock)
{
    ASSERT_TRUE(DictLoadFile(Fixture("Applies.dat")));
    const int32_t gas = 0x11110001, oil = 0x11110004;
    struct Case { int32_t addr; int16_t mtrs; int16_t strs; int32_t mask; DictPrcs prec; int16_t want; } cases[] = {
        {105, 16, 4, gas, {}, 9},          // bit and byte entries are passed over with a mask
        {105, 16, 4, 0, {}, 7},            // without one the first entry is taken, bit or not
        {105, 16, 4, oil, {}, 0},          // the site register of that number is not a meter register
        {750, 16, 4, gas, {}, 10},
        {750, 16, 4, gas, {1, 1, 0, 0}, 10},
        {750, 16, 4, gas, {2, 0, 1, 0}, 11},
        {107, 2, 4, 0, {}, 0},             // an entry of meter 3 needs three meters
        {107, 3, 4, 0, {}, 15},
        {910, 16, 1, 0, {}, 0},
        {910, 16, 4, 0, {}, 3},
        {106, 16, 4, 0, {}, 0},            // block 0 is no meter block
        {760, 16, 4, 0, {}, 0},
        {999, 16, 4, 0, {}, 0},
    };
    for (const Case &c : cases) {
        TypePin pin(0x207, c.mtrs, c.strs, 0);
        EXPECT_EQ(DictFind(c.addr, false, c.mask, c.prec), c.want) << "register " << c.addr;
    }
    TypePin pin(0x207, 16, 4, 0);
    EXPECT_TRUE(DictAddrFlip(107));
    EXPECT_FALSE(DictAddrFlip(105));
    EXPECT_FALSE(DictAddrFlip(999));
}

TEST(DictMetr, InstalledFileLoads)
{
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(DictLoadFile(QStringLiteral(QMX_BIN_DIR "/DictMetr.dat")));
    const qint64 nMs = t.elapsed();
    std::cout << "[ info ] DictMetr.dat: " << DictCnt << " entries loaded in " << nMs << " ms" << std::endl;
    EXPECT_EQ(DictVrsnCode, 519);
    EXPECT_EQ(DictVrsnOthr, 0);
    EXPECT_GT(DictCnt, 1000);
    // Every entry names a block of the table, and mode 8 entries a slot.
    RegBlkInit();
    for (int n = 1; n <= DictCnt; ++n) {
        const DictItem &e = DictList[size_t(n)];
        EXPECT_TRUE(e.Blok >= 1 && e.Blok <= RegBlkCount) << n;
        EXPECT_FALSE(e.Desc.isEmpty()) << n;
        if (e.Mode == DictModeSlot) {
            EXPECT_TRUE(e.Strm >= 1 && e.Strm <= 4) << n;
        }
        // Both readings of a two-register datum agree.
        EXPECT_EQ(bool(e.FlagC & DictFlagCDwrd), bool(e.FlagA & DictFlagATwoReg)) << n;
        // A module reads an archive item whose flags word is 0 as no item.
        if (e.Wdth == 0) {
            EXPECT_NE(e.FlagA & 0xFFFF, 0) << n;
        }
    }
}
