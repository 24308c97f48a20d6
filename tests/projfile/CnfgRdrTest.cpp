// Reader mechanics: finders, tokens, typed readers and the load error log, over small texts.
#include "projfile/CnfgRead.h"
#include "projfile/CnfgText.h"

#include "model/ApplGlob.h"
#include "platform/FileSave.h"
#include "tests/projfile/QtPrint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Expects bare LF in the input; text that already had CR LF would end up with CR CR LF. It also
// builds the expected logs, whose lines end in CR LF.
QByteArray Crlf(const char *p) { return QByteArray(p).replace("\n", "\r\n"); }

// Runs one read against a text with the log in a scratch folder and hands back the log.
struct LogScope {
    // Declared before the reader so that it is destroyed after it: members go in reverse order,
    // and the folder is removed with this object.
    QTemporaryDir dir;
    QString sLog;
    CnfgRdr rdr;
    explicit LogScope(const QByteArray &bText)
    {
        sLog = dir.filePath(QStringLiteral("t.log"));
        rdr.LoadLogPathSet(sLog);
        rdr.LoadOpenText(bText);
    }
    // Closing the read is what writes the log, so call this after the last read of the test.
    // Returns an empty string when there is no log file to open. LoadRslt can still be asked
    // afterwards.
    QString Log()
    {
        rdr.LoadClos();
        QFile f(sLog);
        return f.open(QIODevice::ReadOnly) ? CnfgDecode(f.readAll()) : QString();
    }
};

// Swaps the program-wide decimal and thousands marks for one scope. The member initializers save
// the old marks before the constructor body replaces them, and the destructor puts them back even
// when a failed ASSERT leaves the test early.
struct DcmlPin {
    QString sDcml = Appl.DcmlSymb, sThou = Appl.ThouSep;
    DcmlPin(const char *d, const char *t)
    {
        Appl.DcmlSymb = QString::fromLatin1(d);
        Appl.ThouSep = QString::fromLatin1(t);
    }
    ~DcmlPin()
    {
        Appl.DcmlSymb = sDcml;
        Appl.ThouSep = sThou;
    }
};
} // namespace

// Missing keys are compared with QString(), which equals any empty string in Qt, so these checks
// do not tell an absent key from one with an empty value.
TEST(CnfgRdr, FindersFollowSectionsAndStopAtRmap)
{
    CnfgRdr rdr;
    rdr.LoadOpenText(Crlf("; c\n"
                          "[site]\n"
                          "  TAG=  first  \n"
                          " TAG=second\n"
                          " ZZ=1\n"
                          "[METER01]\n"
                          " VLMT=A 1\n"
                          " X=0\n"
                          " VLMT=B 2\n"
                          "[RMAP]\n"
                          "MAP= 100 1 INRG NOWENB d\n"
                          "[PROVER]\n"
                          " TAG=hidden\n"));
    // Three rules in one check: the header matches in either case, the first of two equal keys
    // wins, and the blanks around the value are dropped.
    EXPECT_EQ(rdr.SectFind(QStringLiteral("SITE"), QStringLiteral("TAG=")), QStringLiteral("first"));
    EXPECT_EQ(rdr.LoadLineNmbr(), 3);
    EXPECT_EQ(rdr.SectFind(QStringLiteral("SITE"), QStringLiteral("VLMT=")), QString()); // ends at the next header
    EXPECT_EQ(rdr.SectFind(QStringLiteral("METER01"), QStringLiteral("VLMT=")), QStringLiteral("A 1"));
    // Goes on from the line of the last hit, passes over X=0 and finds the second VLMT. The next
    // call meets [RMAP] and comes back empty.
    EXPECT_EQ(rdr.KeyNext(QStringLiteral("VLMT=")), QStringLiteral("B 2"));
    EXPECT_EQ(rdr.KeyNext(QStringLiteral("VLMT=")), QString());
    EXPECT_EQ(rdr.SectFind(QStringLiteral("PROVER"), QStringLiteral("TAG=")), QString()); // after [RMAP]: never found
    // The failed search for [PROVER] does not spoil this one: [RMAP] itself can be found, only
    // what follows it cannot.
    EXPECT_EQ(rdr.SectFind(QStringLiteral("RMAP"), QStringLiteral("MAP=")), QStringLiteral("100 1 INRG NOWENB d"));
    // Lines ended by LF or CR alone are lines too.
    rdr.LoadOpenText("[SITE]\n TAG=a\r NAME=b");
    EXPECT_EQ(rdr.SectFind(QStringLiteral("SITE"), QStringLiteral("NAME=")), QStringLiteral("b"));
}

TEST(CnfgRdr, TokensKeepTheirCaseForTheLog)
{
    CnfgRdr rdr;
    QString s = QStringLiteral("  ab  Cd e");
    s = s.trimmed();
    // TokNext cuts the token off the front of s and returns it in upper case. The rest keeps its
    // own case and loses its leading blanks, which is why s is "e" after two calls. An exhausted
    // string gives an empty token.
    EXPECT_EQ(rdr.TokNext(s), QStringLiteral("AB"));
    EXPECT_EQ(rdr.TokNext(s), QStringLiteral("CD"));
    EXPECT_EQ(s, QStringLiteral("e"));
    EXPECT_EQ(rdr.TokNext(s), QStringLiteral("E"));
    EXPECT_EQ(rdr.TokNext(s), QString());
}

TEST(CnfgRdr, NumberConversions)
{
    // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. 40000 fails because it
    // exceeds 32767; blanks inside the token, hex notation and infinity fail too.
    struct Case { const char *tok; bool ok; int16_t n; } shrt[] = {
        {"12", true, 12}, {"-5", true, -5}, {"2.5", true, 2}, {"3.5", true, 4}, {"40000", false, 0},
        {"-32768", true, -32768}, {"x", false, 0}, {"1 2", false, 0}, {"inf", false, 0}, {"0x10", false, 0},
    };
    for (const Case &c : shrt) {
        int16_t n = 0;
        EXPECT_EQ(TextToShrt(QString::fromLatin1(c.tok), n), c.ok) << c.tok;
        // The result is compared only after success; the zeros in the failing rows say nothing
        // about what n holds then.
        if (c.ok) {
            EXPECT_EQ(n, c.n) << c.tok;
        }
    }
    int32_t l = 0;
    EXPECT_TRUE(TextToLong(QStringLiteral("465537"), l));
    EXPECT_EQ(l, 465537);
    EXPECT_FALSE(TextToLong(QStringLiteral("2147483648"), l));
    float f = 0;
    EXPECT_FALSE(TextToFlot(QStringLiteral("1E+39"), f)); // beyond a single
    EXPECT_FALSE(TextToFlot(QStringLiteral("nan"), f));
    {
        // The braces end the swap before the checks further down, which need the point as decimal
        // mark again.
        DcmlPin pin(",", ".");
        EXPECT_EQ(FlotText(101.325f), QStringLiteral("101,325"));
        ASSERT_TRUE(TextToFlot(QStringLiteral("101,325"), f));
        EXPECT_EQ(f, 101.325f);
        ASSERT_TRUE(TextToFlot(QStringLiteral("1.5"), f)); // the point is a thousands mark here
        EXPECT_EQ(f, 15.0f);
    }
    // The thousands mark is simply dropped, without a check that it splits groups of three: this
    // becomes 101325, just as "1.5" became 15 above.
    ASSERT_TRUE(TextToFlot(QStringLiteral("101,325"), f)); // a comma file under a decimal point
    EXPECT_EQ(f, 101325.0f);
    ASSERT_TRUE(TextToFlot(QStringLiteral("1.234568E+07"), f));
    EXPECT_EQ(f, 1.234568E+07f);
    // A number appended in place reads as the number's own text.
    for (int64_t n : {int64_t(0), int64_t(-1), int64_t(-32768), int64_t(465537), int64_t(INT32_MIN), INT64_MAX,
                      INT64_MIN}) {
        QString s = QStringLiteral("K=");
        // INT64_MIN is the hard case: it has no positive counterpart, so code that negated the
        // number before taking its digits would overflow.
        IntTextAdd(s, n);
        EXPECT_EQ(s, QStringLiteral("K=") + IntText(n));
    }
}

TEST(CnfgRdr, BitListsBothWays)
{
    EXPECT_EQ(BitsText(0), QStringLiteral("0"));
    // The list opens with 0 even for an empty mask, and bits are then numbered from 1: 9 is 8 + 1,
    // bits 3 and 0, hence "1 4" after the zero.
    EXPECT_EQ(BitsText(9), QStringLiteral("0 1 4"));
    EXPECT_EQ(BitsText(int32_t(0x80000001u)), QStringLiteral("0 1 32"));

    LogScope scope(Crlf("[SITE]\n OPTIONS=0 3 40\n"));
    CnfgRdr &rdr = scope.rdr;
    bool bVald = true;
    int32_t n = 0x7F;
    // The list replaces the old value and is not merged into it: 0x7F becomes 4, which is bit
    // number 3 alone. The bad 40 does not discard the good 3, but it is logged twice, first as out
    // of range and then as no valid bit.
    rdr.ReadBits(bVald, n, 0xFF, rdr.SectFind(QStringLiteral("SITE"), QStringLiteral("OPTIONS=")));
    EXPECT_EQ(n, 4);
    EXPECT_FALSE(bVald);
    EXPECT_EQ(scope.Log(), QString::fromLatin1(Crlf(
                               "Line     2: OPTIONS=0 3 40\n"
                               "  (Section [SITE]) Short integer value out of range high: \"40\"\n"
                               "Line     2: OPTIONS=0 3 40\n"
                               "  (Section [SITE]) Invalid bit number: \"40\"\n")));
    EXPECT_EQ(rdr.LoadRslt(), CnfgReadErrs);
}

TEST(CnfgRdr, TypedReadersLogReplaceAndKeep)
{
    LogScope scope(Crlf("[SITE]\n"
                        " A=40000 30\n"
                        " B=5 6\n"
                        " C=-1 300 0 abc 2E+01\n"
                        " T=  ab\tc  \n"));
    CnfgRdr &rdr = scope.rdr;
    bool bVald = true;
    // Starting values differ from what a replacement would give, so a kept value can be told from
    // a replaced one.
    int16_t a = 7, b = 1, c = 2;
    QString sA = rdr.SectFind(QStringLiteral("SITE"), QStringLiteral("A="));
    // 40000 does not fit an int16_t, so it is malformed and a stays 7, whereas 300 further down
    // fits and is pulled to its bound. The token is used up either way, so the next read gets 30.
    rdr.ReadShrt(bVald, a, 0, 1439, rdr.TokNext(sA));
    rdr.ReadShrt(bVald, b, 0, 59, rdr.TokNext(sA));
    EXPECT_EQ(a, 7);  // malformed: kept
    EXPECT_EQ(b, 30);
    // The whole value as one token: both numbers in the entry.
    const QString sB = rdr.SectFind(QStringLiteral("SITE"), QStringLiteral("B="));
    // No TokNext call has picked out this token, so the reader is told what to quote; the log then
    // shows "5 6" as one value.
    rdr.ToknSet(sB);
    rdr.ReadShrt(bVald, c, 0, 255, sB);
    EXPECT_EQ(c, 2);
    QString sC = rdr.SectFind(QStringLiteral("SITE"), QStringLiteral("C="));
    int16_t lo = 0, hi = 0;
    int32_t nz = 5;
    float f1 = 1, f2 = 1;
    // A readable number outside the range is replaced by the nearer bound and logged: -1 becomes
    // 0, and 300 becomes 255.
    rdr.ReadShrt(bVald, lo, 0, 255, rdr.TokNext(sC));
    rdr.ReadShrt(bVald, hi, 0, 255, rdr.TokNext(sC));
    rdr.ReadLongNz(bVald, nz, 100, 200, rdr.TokNext(sC));
    // TokNext returns this token in upper case, yet the log below quotes "abc" as it was written
    // in the file.
    rdr.ReadFlot(bVald, f1, 0, 1, rdr.TokNext(sC));
    rdr.ReadFlotNneg(bVald, f2, rdr.TokNext(sC));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 255);
    EXPECT_EQ(nz, 0); // 0 is kept by the non-zero check
    EXPECT_EQ(f1, 1.0f);
    EXPECT_EQ(f2, 20.0f);
    QString sT = QStringLiteral("x");
    // The tab turns into a blank, giving four characters, and the limit of 3 cuts that to "ab ";
    // the trailing blank stays.
    rdr.ReadText(bVald, sT, 3, rdr.SectFind(QStringLiteral("SITE"), QStringLiteral("T=")));
    EXPECT_EQ(sT, QStringLiteral("ab "));
    EXPECT_FALSE(bVald);
    EXPECT_EQ(scope.Log(), QString::fromLatin1(Crlf(
                               "Line     2: A=40000 30\n"
                               "  (Section [SITE]) Short integer value malformed: \"40000\"\n"
                               "Line     3: B=5 6\n"
                               "  (Section [SITE]) Short integer value malformed: \"5 6\"\n"
                               "Line     4: C=-1 300 0 abc 2E+01\n"
                               "  (Section [SITE]) Short integer value out of range low: \"-1\"\n"
                               "Line     4: C=-1 300 0 abc 2E+01\n"
                               "  (Section [SITE]) Short integer value out of range high: \"300\"\n"
                               "Line     4: C=-1 300 0 abc 2E+01\n"
                               "  (Section [SITE]) Float value malformed: \"abc\"\n"
                               "Line     5: T=  ab c\n"
                               "  (Section [SITE]) String value malformed: \"ab c\"\n")));
}

TEST(CnfgRdr, FloatChecksTable)
{
    CnfgRdr rdr;
    const float fNan = std::numeric_limits<float>::quiet_NaN();
    // The kind picks the check in the loop below; lo and hi matter only for kinds 0 and 1. Kind 1
    // lets 0 through although it lies below 0.1, and kind 2 replaces 0 by the fallback its caller
    // passes. The last column is the return value: true when the number was left alone.
    struct Case { int kind; float in, lo, hi, out; bool kept; } cases[] = {
        {0, 5, 0, 10, 5, true}, {0, -1, 0, 10, 0, false}, {0, 11, 0, 10, 10, false},
        {0, fNan, 0, 10, 0, false},          // not a number counts as low
        {0, 5, 6, 4, 4, false},              // raised to the low bound, then still above the high one
        {1, 0, 0.1f, 1e8f, 0, true}, {1, 0.05f, 0.1f, 1e8f, 0.1f, false},
        {2, 0, 0, 0, 999.016f, false}, {2, 3, 0, 0, 3, true},
        {3, -0.5f, 0, 0, 0, false}, {3, 0, 0, 0, 0, true},
    };
    for (const Case &c : cases) {
        bool bVald = true;
        float f = c.in;
        bool bKept = c.kind == 0 ? rdr.ChekFlotRang(bVald, f, c.lo, c.hi)
                     : c.kind == 1 ? rdr.ChekFlotRnNz(bVald, f, c.lo, c.hi)
                     : c.kind == 2 ? rdr.ChekFlotPstv(bVald, f, 999.016f)
                                   : rdr.ChekFlotNneg(bVald, f);
        EXPECT_EQ(bKept, c.kept) << c.kind << " " << c.in;
        EXPECT_EQ(bVald, c.kept);
        // An exact comparison is right, as a replaced value is a copy of the bound or fallback. It
        // would also catch a NaN left in place, since NaN equals nothing.
        EXPECT_EQ(f, c.out) << c.kind << " " << c.in;
    }
}

// An error log that cannot be written on a full disk leaves the old log whole and gives the reason.
TEST(CnfgRdr, LogOnAFullDiskKeepsTheOldLogAndSaysWhy)
{
    CnfgRdr rdr;
    QTemporaryDir dir;
    const QString sLog = dir.filePath(QStringLiteral("old.log"));
    {
        QFile f(sLog);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("previous");
    }
    rdr.LoadLogPathSet(sLog);
    rdr.LoadOpenText(Crlf("[SITE]\n EOPD= 10 99999\n"));
    bool bVald = true;
    int16_t n = 0;
    // The value is "10 99999", so mid(3) leaves "99999", which is too big for an int16_t and gives
    // the log its entry.
    rdr.ReadShrt(bVald, n, 0, 1439, rdr.SectFind(QStringLiteral("SITE"), QStringLiteral("EOPD=")).mid(3));
    // The limit is shared by the whole program, so it surrounds only LoadClos, where the log is
    // written, and is lifted before any check can end the test.
    FileRoomSet(10);
    rdr.LoadClos();
    FileRoomSet(-1);
    // The result speaks of the data read; the failure to write the log is reported apart from it,
    // through LoadLogErr.
    EXPECT_EQ(rdr.LoadRslt(), CnfgReadErrs);
    EXPECT_EQ(rdr.LoadLogErr(), QStringLiteral("No space left on device"));
    QFile f(sLog);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("previous"));
    // Hidden files are listed too, so that a temporary file left behind under a dotted name would
    // be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.log")});
}

TEST(CnfgRdr, LogLineNumberAlignsAndCleanReadWritesNoLog)
{
    CnfgRdr rdr;
    QTemporaryDir dir;
    const QString sLog = dir.filePath(QStringLiteral("old.log"));
    {
        QFile f(sLog);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("previous");
    }
    rdr.LoadLogPathSet(sLog);
    rdr.LoadOpenText(Crlf("[SITE]\n EOPD= 10 20\n"));
    bool bVald = true;
    int16_t n = 0;
    // left(2) takes the valid "10" alone, so nothing is logged.
    rdr.ReadShrt(bVald, n, 0, 1439, rdr.SectFind(QStringLiteral("SITE"), QStringLiteral("EOPD=")).left(2));
    rdr.LoadClos();
    EXPECT_EQ(rdr.LoadRslt(), CnfgReadOk);
    QFile f(sLog);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("previous")); // a clean read leaves an old log alone
}

TEST(CnfgText, CodePageAndScrub)
{
    const QString s = QStringLiteral("a\u20AC\u00E9\u4E2D");
    // The last character has no place in the code page and becomes a question mark, so encoding
    // can lose text.
    EXPECT_EQ(CnfgEncode(s), QByteArray("a\x80\xE9?"));
    // Byte 0x81 has no character assigned; it decodes to the code point of the same number and is
    // not dropped.
    EXPECT_EQ(CnfgDecode(QByteArray("\x80\xE9\x81")), QStringLiteral("\u20AC\u00E9\u0081"));
    // Each control character becomes one blank, so the length stays the same: CR LF gives two
    // blanks, and U+0081 counts as a control character as well.
    EXPECT_EQ(CnfgScrub(QStringLiteral("a\r\nb\tc\u0081")), QStringLiteral("a  b c "));
}
