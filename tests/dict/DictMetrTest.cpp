/*
 * Tests the dictionary from its tokens and line rules up to the contexts that describe a meter or
 * a stream, first on small fixture files and then on the installed DictMetr.dat. Loading fills the
 * shared DictList, DictCnt and version codes, so a test that looks up entries loads the file it
 * needs first. The answers of DictApplies and DictFind also depend on the module type in MdlTCurr,
 * which TypePin sets for one scope and then restores. The context tests write straight into the
 * meter records and put them back by hand at the end.
 */
#include "dict/DictMetr.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/MetrClss.h"
#include "project/StrmData.h"
#include "regmap/RegBlk.h"
#include "start/ApplInit.h"
#include "tests/support/SeamRec.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <iostream>

namespace {

// QMX_FIXTURES has to be a string literal, because it is joined with the folder name at compile
// time.
QString Fixture(const char *name) { return QStringLiteral(QMX_FIXTURES "/DictMetr/") + QString::fromLatin1(name); }

// The module type facts the dictionary reads, restored after each test.
struct TypePin {
    // A member initializer runs before the constructor body, so this copy is taken before anything
    // below changes MdlTCurr.
    MdlTCurrRec saved = MdlTCurr;
    TypePin(int32_t nFirm, int16_t nMtrs, int16_t nStrs, int16_t nPtfm)
    {
        // The tables are set up before the fields are assigned, so the test's own values are the
        // last ones written.
        PtfmInit();
        RegBlkInit();
        MdlTCurr.FirmVrsn = nFirm;
        MdlTCurr.Mtrs = nMtrs;
        MdlTCurr.Strs = nStrs;
        // Derived from the stream count so that the two cannot disagree: 1 stream gives false, 2
        // or 4 give true.
        MdlTCurr.Mult = nStrs > 1;
        MdlTCurr.PtfmIndx = nPtfm;
    }
    // Runs on every way out of the scope, also when an ASSERT leaves the test early. Only MdlTCurr
    // is restored; the platform and block tables stay filled.
    ~TypePin() { MdlTCurr = saved; }
};

} // namespace

// DictTokn takes the line and a position that it moves past the token it returns, so repeated
// calls walk through the line.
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
        // One position per line, carried from call to call; a new line has to start again at 0.
        qsizetype n = 0;
        QStringList got;
        // Asks for exactly as many tokens as expected. The further call after the loop checks the
        // end of the line; as a quoted empty token is empty too, an empty result alone does not
        // tell a caller that the line has ended.
        for (int i = 0; i < c.tokens.size(); ++i)
            got << DictTokn(c.line, n);
        EXPECT_EQ(got, c.tokens) << c.line.toStdString();
        EXPECT_TRUE(DictTokn(c.line, n).isEmpty()) << "a missing token is empty";
    }
}

TEST(DictMetr, LoaderFollowsTheLineRules)
{
    ASSERT_TRUE(DictLoadFile(Fixture("Lines.dat")));
    // 519 is 0x207 (2 * 256 + 7), the same number that the cases below use for firmware 0x207.
    EXPECT_EQ(DictVrsnCode, 519);
    EXPECT_EQ(DictVrsnOthr, 0);
    // These two are ASSERTs because the loop below indexes elements 1 to 5. The list is one longer
    // than the count, so that entry n is found at DictList[n].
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
        // The table here counts from 0 and the dictionary from 1, hence the shift by one.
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
    // In 16-bit two's complement -3 is FFFD: 65533 - 65536 = -3.
    EXPECT_EQ(e4.Wdth, -3);
    EXPECT_EQ(e4.FlagA, -1);
    EXPECT_EQ(e4.VrsnFrst, 0x205);
    EXPECT_EQ(e4.VrsnEnd, 0x207);
    // The cast compares the bit pattern: with bit 31 set, a signed 32-bit mask reads as a negative
    // number.
    EXPECT_EQ(uint32_t(e4.OptnMask), 0x80000000u);
}

TEST(DictMetr, LoaderRefusesABrokenInstallation)
{
    // The first row has to load, so that a wrong fixture folder cannot pass for four correct
    // refusals.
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
    // Kept because the working folder is put back at the end of the test.
    const QString sCwd = QDir::currentPath();
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(QStringLiteral(QMX_BIN_DIR "/ProcType.dat"), dir.filePath(QStringLiteral("ProcType.dat"))));
    // The null fixture stands for an installation without any dictionary file.
    struct Case { const char *fixture; } cases[] = {{nullptr}, {"OneEntry.dat"}, {"OldVersion.dat"}, {"NoVersion.dat"}};
    for (const Case &c : cases) {
        // QFile::copy does not overwrite, so the file of the previous case has to go first. In the
        // first round there is none and the failed removal does no harm.
        QDir(dir.path()).remove(QStringLiteral("DictMetr.dat"));
        if (c.fixture) {
            ASSERT_TRUE(QFile::copy(Fixture(c.fixture), dir.filePath(QStringLiteral("DictMetr.dat"))));
        }
        AppFldrOvrd = dir.path() + QLatin1Char('/');
        // Created before Main runs and anew for each case, so the comparison below is against the
        // messages of this case alone: exactly one, the install message.
        MsgBoxRec rec;
        // The fixture name is replaced when null, because streaming a null character pointer is
        // undefined.
        EXPECT_FALSE(Main()) << (c.fixture ? c.fixture : "no file");
        EXPECT_EQ(rec.Prompts(), QStringList{InstErrText});
        // Widgets may exist at this point, but none may be showing.
        for (QWidget *w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible());
        // Start-up has to give up before it creates the project folder.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Projects"))));
    }
    AppFldrOvrd.clear();
    // The working folder is moved out of the temporary folder before dir is destroyed at the end
    // of the scope and deletes it.
    QDir::setCurrent(sCwd);
}

TEST(DictMetr, AppliesByVersionPlatformStreamsAndMarks)
{
    ASSERT_TRUE(DictLoadFile(Fixture("Applies.dat")));
    // The masks share 0x11110000 and differ in the lowest digit. An entry that holds all of the
    // gas mask therefore shares bits with the oil mask too, so a test for any common bit would
    // wrongly accept entry 9 for oil.
    const int32_t gas = 0x11110001, oil = 0x11110004;
    // One precision for each of the slots 1 to 4: 1 is low, 2 is high and 0 is unused. All zeros
    // mean that no precision is known and none is checked.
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
        // Made inside the loop so that each row gets its own module facts. The 16 meters are the
        // same for all rows, so no row fails for want of a meter.
        TypePin pin(c.firm, 16, c.strs, c.ptfm);
        EXPECT_EQ(DictApplies(c.n, c.grand, c.whole, c.mask, c.prec), c.want)
            << "entry " << c.n << " firmware " << std::hex << c.firm << std::dec << " streams " << c.strs
            << " platform " << c.ptfm;
    }
}

// DictFind gives the number of the first entry that applies, or 0. Register 105 shows the order:
// with the gas mask entries 7 (a bit) and 8 (part of a datum) are refused and 9 is returned, while
// with mask 0 entry 7 is already accepted.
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
        // Firmware 0x207 and platform 0 are fixed here; the rows vary only the meters and streams.
        TypePin pin(0x207, c.mtrs, c.strs, 0);
        EXPECT_EQ(DictFind(c.addr, false, c.mask, c.prec), c.want) << "register " << c.addr;
    }
    TypePin pin(0x207, 16, 4, 0);
    EXPECT_TRUE(DictAddrFlip(107));
    EXPECT_FALSE(DictAddrFlip(105));
    // A register without an entry answers false instead of failing.
    EXPECT_FALSE(DictAddrFlip(999));
}

// Compares two ways of searching the same entries: the loaded list, and an equal list in other
// storage. Both have to give the same entry number for every register and context tried.
TEST(DictMetr, FindByRegisterAnswersAsTheWholeSearch)
{
    ASSERT_TRUE(DictLoadFile(QStringLiteral(QMX_BIN_DIR "/DictMetr.dat")));
    struct Ctx { int32_t firm; int16_t strs; bool grand; int32_t mask; DictPrcs prec; } ctxs[] = {
        {0x200, 1, true, 0, {}},
        {0x207, 4, false, 0x11110001, {1, 2, 0, 0}},
        {0x205, 4, true, 0x11110004, {}},
    };
    std::vector<std::vector<int16_t>> found;
    const auto FindAll = [&] {
        found.clear();
        for (const Ctx &c : ctxs) {
            TypePin pin(c.firm, 16, c.strs, 0);
            found.emplace_back();
            // Starts below the first valid number, at -1, so missing registers are compared too.
            // That makes 2102 lookups for each context, 6306 in one pass.
            for (int32_t r = -1; r <= 2100; ++r)
                found.back().push_back(DictFind(r, c.grand, c.mask, c.prec));
        }
        // The lambda returns by value, so byReg is a copy of its own and survives the second pass,
        // which clears found.
        return found;
    };
    const auto byReg = FindAll();
    // The same entries in other storage are searched whole.
    std::vector<DictItem> copy = DictList;
    // Swapping vectors exchanges their storage: DictList now holds equal entries at another
    // address, while DictCnt stays right because the sizes are the same.
    DictList.swap(copy);
    EXPECT_EQ(FindAll(), byReg);
    // Gives DictList its original storage back.
    DictList.swap(copy);
    int nHits = 0;
    for (const auto &v : byReg)
        nHits += int(std::count_if(v.begin(), v.end(), [](int16_t n) { return n != 0; }));
    // Two passes that found nothing would also compare equal, so a fair number of hits is
    // required.
    EXPECT_GT(nHits, 1000);
}

TEST(DictMetr, InstalledFileLoads)
{
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(DictLoadFile(QStringLiteral(QMX_BIN_DIR "/DictMetr.dat")));
    // Read before anything is printed. The time is only reported; no limit is set on it.
    const qint64 nMs = t.elapsed();
    std::cout << "[ info ] DictMetr.dat: " << DictCnt << " entries loaded in " << nMs << " ms" << std::endl;
    EXPECT_EQ(DictVrsnCode, 519);
    EXPECT_EQ(DictVrsnOthr, 0);
    EXPECT_GT(DictCnt, 1000);
    // Every entry names a block of the table, and mode 8 entries a slot.
    RegBlkInit();
    // The checks do not stop at the first failure and name the entry number, so one run lists all
    // entries that break a rule.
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

// Builds the default archive layout for each combination of firmware, platform, stream count,
// class word and product group, and looks up every register in it. Each platform contributes 10 *
// 2 * 10 * 9 * 2 = 3600 layouts.
TEST(DictMetr, InstalledFileDescribesEveryDefaultArchiveLayout)
{
    ASSERT_TRUE(DictLoadFile(QStringLiteral(QMX_BIN_DIR "/DictMetr.dat")));
    const int32_t firms[] = {0x102, 0x103, 0x200, 0x201, 0x202, 0x203, 0x204, 0x205, 0x206, 0x207};
    // Device (bit 0) and primary input (bit 4), each with SI and US units and every density unit.
    const int16_t words[] = {0x00, 0x01, 0x10, 0x11, 0x02, 0x13, 0x04, 0x15, 0x0A, 0x19};
    // Counts the registers looked up, so that layouts without any register cannot let the test
    // pass.
    int nChecked = 0;
    for (int32_t firm : firms) {
        for (int16_t ptfm = 0; ptfm < PtfmCnt; ++ptfm) {
            for (int16_t strs : {int16_t(1), int16_t(4)}) {
                TypePin pin(firm, 16, strs, ptfm);
                for (int16_t word : words) {
                    for (int16_t grup = 0; grup <= 8; ++grup) {
                        MetrClss clss;
                        clss.ClssWord = word;
                        clss.PrdGrup = grup;
                        // Has to come after the word and group are set and before the layout and
                        // the search, which use the decoded class and its AplcMask.
                        ClassDcod(clss);
                        for (int file = 0; file < 2; ++file) {
                            RkivCnfg rkiv;
                            RkivDflt(file, rkiv, clss);
                            for (int w = 2; w < RkivWordCount; ++w) {
                                const int16_t reg = rkiv.Word[size_t(w)];
                                // A negative word names no register: it is free, or it is the
                                // second half of a two-register datum.
                                if (reg < 0)
                                    continue;
                                const int16_t n = DictFind(reg, false, clss.AplcMask, DictPrcsNone);
                                // Stops the test here, since n is used as an index below and
                                // element 0 is no entry.
                                ASSERT_NE(n, 0) << "register " << reg << " class " << word << "/" << grup
                                                << " firmware " << std::hex << firm;
                                // A two-register datum leaves the next record word free.
                                if (DictList[size_t(n)].FlagA & DictFlagATwoReg) {
                                    // Keeps the read of the following word inside the record when
                                    // a two-register datum stands in the last one.
                                    ASSERT_LT(w + 1, RkivWordCount);
                                    EXPECT_EQ(rkiv.Word[size_t(w + 1)], -1) << "register " << reg;
                                }
                                ++nChecked;
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(nChecked, 0);
}

TEST(DictMetr, MeterContextDescribesTheCurrentMeter)
{
    // The test overwrites shared state, so the current meter and both records of meter 2 (index 1)
    // are kept here and put back at the end.
    const int16_t nCurr = CurrMetr;
    const MetrCnfgRec local2 = MetrCnfg[1];
    const MetrOnlnRec onln2 = MetrOnln[1];
    MetrCnfg[1].CalcOpts = 0x0123;
    MetrCnfg[1].CtrlOpts = 0x8100;
    MetrCnfg[1].Clss.PrdGrup = 3;
    MetrCnfg[1].RaslSlct = {1, 2, 3, 4};
    MetrCnfg[1].Rkiv[1].Word[0] = 6;
    MetrCnfg[1].SlotPrcs = {2, 0, 1, 0};
    MetrCnfg[1].Unit.UnitText[9] = QStringLiteral("bbl");
    // The online record gets other values than the local one (0x0456 against 0x0123, group 5
    // against 3), so the result shows which record was read.
    MetrOnln[1].CalcOpts = 0x0456;
    MetrOnln[1].Clss.PrdGrup = 5;
    CurrMetr = 2;

    MetrCntx ctx;
    // Meter 5 is asked for, but the values expected are those of meter 2, the current one.
    DictMetrCntx(ctx, false, 5); // the number passed only says "a meter"
    EXPECT_EQ(ctx.CalcOpts, 0x0123);
    EXPECT_EQ(ctx.CtrlOpts, 0x8100);
    EXPECT_EQ(ctx.Clss.PrdGrup, 3);
    EXPECT_EQ(ctx.RaslSlct, (std::array<int16_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(ctx.Rkiv[1].Word[0], 6);
    EXPECT_EQ(ctx.SlotPrcs, (DictPrcs{2, 0, 1, 0}));
    EXPECT_EQ(ctx.Unit.UnitText[9], QStringLiteral("bbl"));
    DictMetrCntx(ctx, true, 1);
    EXPECT_EQ(ctx.CalcOpts, 0x0456);
    EXPECT_EQ(ctx.Clss.PrdGrup, 5);

    // No particular meter: a gas differential meter in SI with the default units and layouts.
    DictMetrCntx(ctx, false, 0);
    EXPECT_EQ(ctx.Clss.ClssWord, 0);
    EXPECT_EQ(ctx.Clss.PrdGrup, 0);
    EXPECT_EQ(ctx.Clss.AplcMask, 0x11110001);
    EXPECT_EQ(ctx.CalcOpts, 1);
    EXPECT_EQ(ctx.CtrlOpts, 0);
    EXPECT_EQ(ctx.RaslSlct, (std::array<int16_t, 4>{3, 4, 5, 1}));
    EXPECT_EQ(ctx.Unit.UnitCode[0], 3);
    EXPECT_EQ(ctx.Unit.PrmQnty, 0);
    EXPECT_EQ(ctx.Rkiv[0].Word[10], 890);
    EXPECT_EQ(ctx.Rkiv[1].Word[10], 894);
    EXPECT_EQ(ctx.Rkiv[1].Opts, 0x7);

    // This point is always reached, because the checks above are EXPECTs, which do not leave the
    // test.
    MetrCnfg[1] = local2;
    MetrOnln[1] = onln2;
    CurrMetr = nCurr;
}

TEST(DictMetr, StreamContextOfAStreamOrZeros)
{
    const MetrCnfgRec local3 = MetrCnfg[2];
    const MetrOnlnRec onln3 = MetrOnln[2];
    MetrCnfg[2].Strm[1].Opts = 0x8100;
    MetrCnfg[2].Strm[1].CvalWord = 4;
    MetrOnln[2].Strm[1].Opts = 0x0080;
    MetrOnln[2].Strm[1].CvalWord = -2;
    // Meters and streams count from 1, so 3 and 2 mean MetrCnfg[2].Strm[1]. The last four rows
    // each have one number out of range (meter 0 or 17, stream 0 or 5) and have to give zeros.
    struct Case { bool onln; int m, s; int32_t opts; int16_t cval; } cases[] = {
        {false, 3, 2, 0x8100, 4}, {true, 3, 2, 0x0080, -2},
        {false, 0, 2, 0, 0}, {true, 3, 0, 0, 0}, {false, 17, 2, 0, 0}, {false, 3, 5, 0, 0},
    };
    for (const Case &c : cases) {
        // Starts from ones, so that the expected zeros prove the context was written and not just
        // left alone.
        StrmCntx sctx{1, 1};
        DictStrmCntx(sctx, c.onln, c.m, c.s);
        EXPECT_EQ(sctx.Opts, c.opts) << c.m << "/" << c.s;
        EXPECT_EQ(sctx.CvalWord, c.cval) << c.m << "/" << c.s;
    }
    MetrCnfg[2] = local3;
    MetrOnln[2] = onln3;
}
