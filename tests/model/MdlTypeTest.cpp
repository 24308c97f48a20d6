/*
 * Checks the table of module types: how ProcType.dat is split into fields, which records are kept,
 * what is derived from firmware version and platform, and how a type is found and selected.
 * PtfmInit sets up the platform rows, MdlTLoad fills MdlTInfo and lists each type under its
 * platform, and MdlTSlct copies one row into MdlTCurr. The tests share these globals, so each
 * loads the table it needs. The last one runs the program's start with a missing or too short
 * file.
 */
#include "model/ApplGlob.h"
#include "model/ApplNtfy.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "start/ApplInit.h"
#include "tests/support/SeamRec.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QString Fixture(const char *name) { return QStringLiteral(QMX_FIXTURES "/ProcType/") + QString::fromLatin1(name); }

// The names in table order show both which records survived and where they ended up.
QStringList Names()
{
    QStringList l;
    for (const MdlTInfoRec &t : MdlTInfo)
        l << t.Name;
    return l;
}

// Loads the given records (one per line) from a file of their own.
bool LoadText(const QString &sText)
{
    // Static, so the folder lasts until the program ends and each call overwrites the same file.
    static QTemporaryDir dir;
    const QString sPath = dir.filePath(QStringLiteral("ProcType.dat"));
    QFile f(sPath);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(sText.toUtf8());
    // Closing writes out the buffered text before MdlTLoad opens the file by its path.
    f.close();
    PtfmInit();
    return MdlTLoad(sPath);
}

} // namespace

TEST(MdlType, RecordsAreAcceptedOrDroppedByTheRules)
{
    PtfmInit();
    ASSERT_TRUE(MdlTLoad(Fixture("Edge.dat")));
    // Dropped: the comment, version 0x208, meters 0 and 17, streams 0 and 5, lower-case "qntm",
    // text in a number field and a code too wide for 16 bits.
    EXPECT_EQ(Names(), (QStringList{"Zero", "At207", "Old200", "New201", "Dup", "Multi"}));
    EXPECT_EQ(MdlTCnt, 6);

    const MdlTInfoRec &z = MdlTInfo[0];
    EXPECT_EQ(z.PtfmIndx, 0); // the empty code joins row 0
    EXPECT_EQ(z.Desc, QStringLiteral("Generic"));
    const MdlTInfoRec &a = MdlTInfo[1];
    EXPECT_EQ(a.Desc, QStringLiteral("KDR56, four meters"));
    // A version is stored as a hexadecimal number whose digits match the text: 0x207 reads as
    // 2.07. The data files write it in decimal, 519.
    EXPECT_EQ(a.FirmVrsn, 0x207);
    EXPECT_EQ(a.VrsnText, QStringLiteral("2.07"));
    EXPECT_EQ(a.SlvAddr, 244);
    EXPECT_FALSE(a.Mult);
    // A record may run over two lines; doubled quotes stand for one.
    const MdlTInfoRec &m = MdlTInfo[5];
    EXPECT_EQ(m.PtfmIndx, 5);
    EXPECT_EQ(m.Desc, QStringLiteral("ZNL \"sixteen\" meters"));
    EXPECT_EQ(m.Mnam, QStringLiteral("ZNL-QMX"));
    EXPECT_TRUE(m.Mult);
    EXPECT_EQ(m.VrsnText, QStringLiteral("2.05"));

    // Types of one platform are listed in file order, with their positions.
    EXPECT_EQ(PtfmInfo[2].TypeList, (QList<int16_t>{1, 4}));
    EXPECT_EQ(PtfmInfo[2].TypeCnt, 2);
    // Positions count from 0 within the platform: Dup is row 4 of the table but second in its
    // platform's list.
    EXPECT_EQ(MdlTInfo[4].ListPosn, 1);
    EXPECT_EQ(PtfmInfo[1].TypeList, (QList<int16_t>{2, 3}));
    EXPECT_EQ(PtfmInfo[0].TypeList, (QList<int16_t>{0}));
    EXPECT_EQ(PtfmInfo[3].TypeCnt, 0);

    // A second load starts the lists afresh.
    ASSERT_TRUE(MdlTLoad(Fixture("Edge.dat")));
    // PtfmInit is not called in between, so the load itself must empty the lists; otherwise this
    // one would read 1, 4, 1, 4.
    EXPECT_EQ(PtfmInfo[2].TypeList, (QList<int16_t>{1, 4}));
}

TEST(MdlType, FindSkipsRowZeroAndTakesTheFirstMatch)
{
    PtfmInit();
    ASSERT_TRUE(MdlTLoad(Fixture("Edge.dat")));
    // A version of -1 accepts any. The result 0 means "not found", which is why row 0 itself can
    // never be a match.
    struct Case { int16_t c1, c2; int32_t v; int16_t row; } cases[] = {
        {1, 1, 0x207, 0},  // the codes of row 0: never a match
        {1, 1, -1, 0},
        {10, 1, 0x207, 1}, // At207 and Dup share everything: the first wins
        {10, 1, -1, 1},
        {20, 1, -1, 2},    // any version: the first row with both codes
        {20, 1, 0x201, 3},
        {20, 1, 0x202, 0}, // version must match exactly
        {20, 2, -1, 0},
        {30, 1, 0x205, 5},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MdlTFind(c.c1, c.c2, c.v), c.row) << c.c1 << "," << c.c2 << "," << c.v;
}

TEST(MdlType, DerivedValuesFollowVersionAndPlatform)
{
    struct Case {
        const char *ptfm; int32_t v; int32_t iopt; float scal, bmin, bmax, dpSi, dpUs; const char *tSi, *tUs;
    } cases[] = {
        {"1756", 0x200, 0x001F, 1.0f, 0.1f, 0.75f, 125, 500, "125", "500"},
        {"1756", 0x201, 0x001F, 0.25f, 0.025f, 0.9375f, 250, 1000, "250", "1000"},
        {"1746", 0x204, 0x001F, 0.25f, 0.025f, 0.9375f, 250, 1000, "250", "1000"},
        {"1746", 0x205, 0x103F, 0.25f, 0.025f, 0.9375f, 250, 1000, "250", "1000"},
        {"1756", 0x205, 0x303F, 0.25f, 0.025f, 0.9375f, 250, 1000, "250", "1000"},
        {"1769", 0x207, 0x303F, 0.25f, 0.025f, 0.9375f, 250, 1000, "250", "1000"},
        {"1771", 0x206, 0x103F, 0.25f, 0.025f, 0.9375f, 250, 1000, "250", "1000"},
        {"QNTM", 0x102, 0x001F, 1.0f, 0.1f, 0.75f, 125, 500, "125", "500"},
    };
    for (const Case &c : cases) {
        // The G record fills row 0, so the type under test becomes row 1; a file with a single
        // type would not load at all.
        ASSERT_TRUE(LoadText(QStringLiteral("G,1,1,519,16,4,,G,Q\nT,5,5,%1,4,2,%2,D,M\n")
                                 .arg(c.v).arg(QString::fromLatin1(c.ptfm))));
        ASSERT_EQ(MdlTCnt, 2);
        const MdlTInfoRec &t = MdlTInfo[1];
        SCOPED_TRACE(std::string(c.ptfm) + " " + std::to_string(c.v));
        EXPECT_EQ(t.Iopt, c.iopt);
        EXPECT_EQ(t.DiamScal, c.scal);
        EXPECT_EQ(t.BetaMin, c.bmin);
        EXPECT_EQ(t.BetaMax, c.bmax);
        EXPECT_EQ(t.DfPrMaxSi, c.dpSi);
        EXPECT_EQ(t.DfPrMaxUs, c.dpUs);
        EXPECT_EQ(t.DfPrMaxSiText, QString::fromLatin1(c.tSi));
        EXPECT_EQ(t.DfPrMaxUsText, QString::fromLatin1(c.tUs));
    }
}

TEST(MdlType, SelectCopiesTheTypeAndItsPlatform)
{
    // Set before MsysInit, which builds its texts with a decimal symbol; the check for "250.0"
    // relies on it.
    Appl.DcmlSymb = QStringLiteral(".");
    MsysInit();
    ASSERT_EQ(MsysInfo[0].DfPrMaxText, QStringLiteral("250.0"));
    ASSERT_TRUE(LoadText(QStringLiteral("G,1,1,519,16,4,,Gen,Q\n"
                                        "T,5,6,512,8,3,1769,\"Desc\",KDR69-QMX\n")));
    QList<int16_t> hooked;
    // The connection ends when ctx is destroyed. As ctx is declared after hooked, it goes first
    // and the lambda never outlives the list it fills.
    QObject ctx;
    QObject::connect(ApplNtfy(), &ApplNtfyObj::MdlTSlctd, &ctx, [&](int t) { hooked << int16_t(t); });
    ASSERT_TRUE(MdlTSlct(1));
    // A reference to the global record, so the checks after the later selections see its new
    // contents.
    const MdlTCurrRec &c = MdlTCurr;
    EXPECT_EQ(c.MdlTIndx, 1);
    EXPECT_EQ(c.Code1, 5);
    EXPECT_EQ(c.Code2, 6);
    // 512 in the record is 0x200, below the 0x201 threshold, hence the smaller limits of 125 and
    // 500 further down.
    EXPECT_EQ(FirmVrsn, 0x200);
    EXPECT_EQ(c.Mtrs, 8);
    EXPECT_EQ(c.Strs, 3);
    EXPECT_TRUE(c.Mult);
    EXPECT_EQ(c.PtfmIndx, 3);
    EXPECT_EQ(c.Desc, QStringLiteral("Desc"));
    EXPECT_EQ(c.Mnam, QStringLiteral("KDR69-QMX"));
    EXPECT_EQ(c.VrsnText, QStringLiteral("2.00"));
    EXPECT_EQ(c.I420Code, 5);
    EXPECT_FALSE(c.Sg16);
    EXPECT_EQ(c.PtWM, 55);
    EXPECT_EQ(c.PtWT, QStringLiteral("55"));
    EXPECT_FALSE(c.PlcI);
    EXPECT_TRUE(c.AnBp);
    EXPECT_EQ(c.Iopt, 0x001F);
    EXPECT_EQ(c.DiamScal, 1.0f);
    // The DP limits of both systems follow the type; the start-up text is gone.
    EXPECT_EQ(MsysInfo[0].DfPrMax, 125.0f);
    EXPECT_EQ(MsysInfo[0].DfPrMaxText, QStringLiteral("125"));
    EXPECT_EQ(MsysInfo[1].DfPrMax, 500.0f);
    EXPECT_EQ(MsysInfo[1].DfPrMaxText, QStringLiteral("500"));
    EXPECT_EQ(hooked, QList<int16_t>{1});

    // Row 0 and its platform row.
    ASSERT_TRUE(MdlTSlct(0));
    EXPECT_EQ(c.PtfmIndx, 0);
    EXPECT_TRUE(c.Sg16);
    EXPECT_EQ(c.PtWM, 125);
    // Row 0 has version 519, 0x207, so the limit goes back up; the text now comes from the type,
    // without the ".0" of start-up.
    EXPECT_EQ(MsysInfo[0].DfPrMaxText, QStringLiteral("250"));

    // A row outside the table changes nothing.
    EXPECT_FALSE(MdlTSlct(2));
    EXPECT_FALSE(MdlTSlct(-1));
    EXPECT_EQ(c.MdlTIndx, 0);
    // Only the two successful selections sent the signal.
    EXPECT_EQ(hooked.size(), 2);
}

TEST(MdlType, FieldsFollowCommonDelimitedReading)
{
    // The reader returns one run of fields and does not report where a line ends. That lets a
    // record span two lines, and it also means that a missing or surplus field would shift what
    // follows.
    struct Case { const char *text; QStringList fields; } cases[] = {
        {"a,b", {"a", "b"}},
        {"  a  ,\tb c ", {"a", "b c"}},                  // blanks around a field go
        {"a,\r\nb", {"a", "", "b"}},                      // a line ending in a comma ends with an empty field
        {"a,\"\"\r\nb", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {"a\r\n\r\n\r\nb", {"a", "b"}},                   // blank lines hold no field
        {"\"x, y\",\"\",\"say \"\"hi\"\"\"", {"x, y", "", "say \"hi\""}},
        {"\"two\r\nlines\",z", {"two\r\nlines", "z"}},
        {"\" 12 \"", {" 12 "}},
        {",,x", {"", "", "x"}},
    };
    for (const Case &c : cases) {
        DatFldRdr r(QString::fromLatin1(c.text));
        QStringList got;
        QString f;
        while (r.Next(f))
            got << f;
        EXPECT_EQ(got, c.fields) << c.text;
    }
    // Quoted numbers read as numbers.
    ASSERT_TRUE(LoadText(QStringLiteral("G,1,1,519,16,4,,G,Q\n\"T\",\"7\", 8 ,\"517\",4,1,\"1756\",D,M\n")));
    EXPECT_EQ(MdlTInfo[1].Code1, 7);
    EXPECT_EQ(MdlTInfo[1].Code2, 8);
    // A byte-order mark does not hide a comment.
    ASSERT_TRUE(LoadText(QChar(0xFEFF) + QStringLiteral(";c,0,0,0,0,0,,,\nG,1,1,519,16,4,,G,Q\nT,7,8,517,4,1,1756,D,M\n")));
    EXPECT_EQ(MdlTInfo[0].Name, QStringLiteral("G"));
}

TEST(MdlType, LoadFailsOnAMissingUnreadableOrThinFile)
{
    QTemporaryDir dir;
    const QString sEmpty = dir.filePath(QStringLiteral("Empty.dat"));
    QFile f(sEmpty);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString sDir = dir.filePath(QStringLiteral("Folder.dat"));
    ASSERT_TRUE(QDir().mkdir(sDir));
    // These fail for different reasons: three give no content, one has fewer than the two types
    // required, and one has a quoted field that never closes, so its record is incomplete.
    const QString paths[] = {
        dir.filePath(QStringLiteral("Missing.dat")),
        sDir,                    // cannot be read as a file
        sEmpty,
        Fixture("OneType.dat"),  // one valid type and comments
        Fixture("OpenQuote.dat"), // the second record never ends
    };
    for (const QString &p : paths) {
        // Fresh platform rows for each path, so nothing carries over from the file before.
        PtfmInit();
        EXPECT_FALSE(MdlTLoad(p)) << p.toStdString();
    }
}

TEST(MdlType, InstalledFileCoversEveryPlatformAndVersion)
{
    PtfmInit();
    ASSERT_TRUE(MdlTLoad(QStringLiteral(QMX_BIN_DIR "/ProcType.dat")));
    const MdlTInfoRec &z = MdlTInfo[0];
    EXPECT_EQ(z.PtfmCode, QString());
    EXPECT_EQ(z.FirmVrsn, 0x207);
    EXPECT_EQ(z.Mtrs, 16);
    EXPECT_EQ(z.Strs, 4);
    EXPECT_EQ(PtfmInfo[0].TypeCnt, 1); // the only row of the empty platform

    QSet<int32_t> vrsns;
    QSet<int16_t> mtrs;
    bool bSngl = false, bMult = false;
    QSet<QString> keys;
    // Starts at 1 because row 0 is checked above and MdlTFind never returns it.
    for (int i = 1; i < MdlTCnt; ++i) {
        const MdlTInfoRec &t = MdlTInfo[i];
        vrsns << t.FirmVrsn;
        mtrs << t.Mtrs;
        (t.Mult ? bMult : bSngl) = true;
        EXPECT_GE(t.Code1, 1);
        EXPECT_GE(t.Code2, 1);
        EXPECT_FALSE(t.Name.isEmpty());
        EXPECT_FALSE(t.Desc.isEmpty());
        // The project file names a type by its codes and version: each must be one type.
        const QString k = QStringLiteral("%1/%2/%3").arg(t.Code1).arg(t.Code2).arg(t.FirmVrsn);
        EXPECT_FALSE(keys.contains(k)) << k.toStdString();
        keys << k;
        // Finding the same row again shows that no earlier row hides this one, since the first
        // match wins.
        EXPECT_EQ(MdlTFind(t.Code1, t.Code2, t.FirmVrsn), i);
    }
    EXPECT_EQ(vrsns, (QSet<int32_t>{0x102, 0x103, 0x200, 0x201, 0x202, 0x203, 0x204, 0x205, 0x206, 0x207}));
    EXPECT_TRUE(mtrs.contains(1) && mtrs.contains(4) && mtrs.contains(8) && mtrs.contains(16));
    EXPECT_TRUE(bSngl && bMult);
    // Each platform needs at least one type to offer, and no more than the menu has entries for.
    for (int p = 1; p < PtfmCnt; ++p) {
        EXPECT_GE(PtfmInfo[p].TypeCnt, 1) << p;
        EXPECT_LE(PtfmInfo[p].TypeCnt, PtfmTypeMenuMax) << p;
    }
}

TEST(MdlType, StartUpEndsWithTheInstallMessageBeforeAnyWindow)
{
    // Kept so that the working folder can be put back for later tests, whatever Main does to it.
    const QString sCwd = QDir::currentPath();
    QTemporaryDir dir;
    // A null name leaves the file out altogether; the other case supplies one with too few types.
    // Both must end with the same message.
    struct Case { const char *fixture; } cases[] = {{nullptr}, {"OneType.dat"}};
    for (const Case &c : cases) {
        // QFile::copy does not overwrite an existing file, so one from an earlier pass has to go
        // first.
        QDir(dir.path()).remove(QStringLiteral("ProcType.dat"));
        if (c.fixture) {
            ASSERT_TRUE(QFile::copy(Fixture(c.fixture), dir.filePath(QStringLiteral("ProcType.dat"))));
        }
        AppFldrOvrd = dir.path() + QLatin1Char('/');
        // Created anew for each case, so exactly one message is expected every time.
        MsgBoxRec rec;
        EXPECT_FALSE(Main());
        EXPECT_EQ(rec.Prompts(), QStringList{InstErrText});
        for (QWidget *w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible());
        // The start must give up before it creates anything in the program folder.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Projects"))));
    }
    // The override is global and names a folder that is deleted when the test ends, so it must not
    // stay set.
    AppFldrOvrd.clear();
    QDir::setCurrent(sCwd);
}
