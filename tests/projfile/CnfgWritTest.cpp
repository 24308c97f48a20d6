// The writer against golden files, byte for byte, and the round trip write, read, write.
#include "project/PjctOper.h"
#include "projfile/CnfgSect.h"
#include "tests/projfile/CnfgEdit.h"
#include "tests/projfile/CnfgTestEnv.h"

#include "model/RmapTabl.h"
#include "tests/support/SeamRec.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {
struct Snap {
    SiteCnfgRec s;
    std::array<MetrCnfgRec, MetrMax> m;
    PrvrCnfgRec p;
    QList<std::pair<int, RmapEntr>> r;
    static Snap Take()
    {
        Snap x{SiteCnfg, {}, PrvrCnfg, {}};
        for (int i = 0; i < MetrMax; ++i)
            x.m[i] = MetrCnfg[i];
        for (int a = RmapAddrFrst; a <= RmapAddrLast; ++a)
            if (RmapGet(a) != RmapEntr())
                x.r.append({a, RmapGet(a)});
        return x;
    }
};

// The records as the file keeps them: whether a record was read is the reader's word, and a
// stream's register 1 never goes into the file.
Snap Kept(Snap x)
{
    x.s.Vald = false;
    x.p.Vald = false;
    for (MetrCnfgRec &m : x.m) {
        m.Vald = false;
        for (StrmCnfg &s : m.Strm) {
            s.Vald = false;
            s.CvalWord = 0;
        }
        for (AnlzSlot &a : m.Anlz)
            a.Vald = false;
    }
    return x;
}

void ExpectSame(const Snap &x0, const Snap &y0)
{
    const Snap x = Kept(x0), y = Kept(y0);
    EXPECT_TRUE(x.s == y.s) << "site";
    for (int i = 0; i < MetrMax; ++i) {
        for (int s = 0; s < StrmMax; ++s) {
            EXPECT_TRUE(x.m[i].Strm[s] == y.m[i].Strm[s]) << "meter " << i + 1 << " stream " << s + 1;
            EXPECT_TRUE(x.m[i].Anlz[s] == y.m[i].Anlz[s]) << "meter " << i + 1 << " slot " << s + 1;
        }
        EXPECT_TRUE(x.m[i] == y.m[i]) << "meter " << i + 1;
    }
    EXPECT_TRUE(x.p == y.p) << "prover";
    EXPECT_TRUE(x.r == y.r) << "remap table";
}

class CnfgWriter : public CnfgTest {
protected:
    // Compares with a golden file; QMX_FIXTURE_WRITE=1 writes it instead (review the diff!).
    void Golden(const char *pName)
    {
        const QString sGold = QStringLiteral(QMX_FIXTURES "/") + QLatin1String(pName);
        const QByteArray b = Text();
        if (qEnvironmentVariableIsSet("QMX_FIXTURE_WRITE")) {
            ASSERT_TRUE(FileWrit(sGold, b));
            GTEST_SKIP() << "wrote " << pName;
        }
        const QByteArray g = FileBytes(sGold);
        ASSERT_FALSE(g.isEmpty()) << pName;
        EXPECT_EQ(b, g) << pName;
    }

    // Write, read, write: the same bytes and the same records.
    void RoundTrip(const char *pWhat)
    {
        const Snap before = Snap::Take();
        const QByteArray b1 = Text();
        ASSERT_EQ(ReadBytes(b1), CnfgReadOk) << pWhat << "\n" << Log().toStdString();
        EXPECT_EQ(Text(), b1) << pWhat;
        ExpectSame(before, Snap::Take());
        EXPECT_TRUE(SiteCnfg.Vald) << pWhat;
        for (int m = 0; m < MdlTCurr.Mtrs; ++m) {
            EXPECT_TRUE(MetrCnfg[m].Vald) << pWhat << " meter " << m + 1;
            for (int s = 0; s < MdlTCurr.Strs; ++s)
                EXPECT_TRUE(MetrCnfg[m].Strm[s].Vald && MetrCnfg[m].Anlz[s].Vald) << pWhat;
        }
    }
};
} // namespace

TEST_F(CnfgWriter, DefaultProjectsMatchGoldenFiles)
{
    struct Case { int16_t c1, c2; int32_t fw; const char *file; } cases[] = {
        {1746, 81, 0x200, "Dflt200.qmx"},
        {1756, 84, 0x205, "Dflt205.qmx"},
        {3100, 164, 0x207, "Dflt207.qmx"},
    };
    for (const Case &c : cases) {
        PjctNew(TypeOf(c.c1, c.c2, c.fw));
        Golden(c.file);
    }
}

TEST_F(CnfgWriter, EditedProjectMatchesGoldenFile)
{
    PjctNew(TypeOf(3100, 164, 0x207));
    EditAll();
    Golden("Edited.qmx");
}

TEST_F(CnfgWriter, LinesAsTheFormatGivesThem)
{
    PjctNew(TypeOf(1756, 84, 0x205));
    SiteCnfg.Port[0] = {5, 2, 0, 0, 0, 10, 2, 3, 0, 0, 0, 0, 1, 0, 2};
    MetrCnfg[0].CmptSlct = 9;
    MetrCnfg[1].CmptSlct = 0;
    const QString s = CnfgDecode(Text());
    EXPECT_TRUE(s.contains(
        QStringLiteral("\r\n PORT1= 9600 EVEN 8 1 RTU SLAVE ENABSLAVE NOSWAPBYTE SWAPWORD ENABPASS-THRU PWRW 10 2 3\r\n")));
    EXPECT_TRUE(s.contains(QStringLiteral("[METER01]")));
    const qsizetype n1 = s.indexOf(QStringLiteral("[METER01]")), n2 = s.indexOf(QStringLiteral("[METER02]"));
    EXPECT_TRUE(s.mid(n1, n2 - n1).contains(QStringLiteral("\r\n COMPONENTS=0 1 4\r\n")));
    EXPECT_TRUE(s.mid(n2).contains(QStringLiteral("\r\n COMPONENTS=0\r\n")));
    // Below 2.06: analyses in the stream sections, no slot sections, no prover, no event-log line.
    EXPECT_TRUE(s.contains(QStringLiteral("[MTR01STRM2]\r\n OPTIONS=0\r\n ANALYSIS= 0 0\r\n")));
    EXPECT_FALSE(s.contains(QStringLiteral("ANLZ")));
    EXPECT_FALSE(s.contains(QStringLiteral("[PROVER]")));
    EXPECT_FALSE(s.contains(QStringLiteral("ELDW=")));
    EXPECT_FALSE(s.contains(QStringLiteral("ZPSA=")));
    // An empty remap table still has its header, and the file ends with the closing lines.
    EXPECT_TRUE(s.endsWith(QStringLiteral("[RMAP]\r\n\r\n; ========== End of Configuration ==========\r\n\r\n; End\r\n")));
}

TEST_F(CnfgWriter, TextsCannotBreakTheirLine)
{
    PjctNew(TypeOf(3100, 164, 0x207));
    MetrCnfg[0].Tag = QStringLiteral("A\r\n[PROVER]\tB");
    SiteCnfg.SiteName = QStringLiteral("Plant \u4E2D\u0000x");
    RmapSet(500, {1, false, false, QStringLiteral("  two\nlines  ")});
    const QByteArray b = Text();
    EXPECT_TRUE(b.contains("\r\n TAG=A  [PROVER] B\r\n"));
    EXPECT_TRUE(b.contains("\r\n NAME=Plant ? x\r\n"));
    EXPECT_TRUE(b.contains("\r\nMAP= 500 1 NOINRG NOWENB two lines\r\n"));
    EXPECT_EQ(b.count("[PROVER]\r\n"), 1);
    EXPECT_EQ(b.count('\n'), b.count("\r\n"));
    // Read back: the texts as written, nothing else disturbed.
    ASSERT_EQ(ReadBytes(b), CnfgReadOk) << Log().toStdString();
    EXPECT_EQ(MetrCnfg[0].Tag, QStringLiteral("A  [PROVER] B"));
    EXPECT_EQ(PrvrCnfg.Tag, QStringLiteral("Prover"));
    EXPECT_EQ(RmapGet(500).Desc, QStringLiteral("two lines"));
}

TEST_F(CnfgWriter, RoundTripEveryModuleType)
{
    for (int16_t t = 1; t < MdlTCnt; ++t) {
        PjctNew(t);
        RoundTrip(MdlTInfo[t].Desc.toStdString().c_str());
    }
}

TEST_F(CnfgWriter, RoundTripEditedProject)
{
    PjctNew(TypeOf(3100, 164, 0x207));
    EditAll();
    RoundTrip("edited");
    // The same project under a decimal comma: another file, the same records.
    Appl.DcmlSymb = QStringLiteral(",");
    Appl.ThouSep = QStringLiteral(".");
    const QByteArray b = Text();
    EXPECT_TRUE(b.contains("\r\n PMBRPS= 14,5\r\n"));
    RoundTrip("edited, decimal comma");
}

namespace {
// Writes beyond a small size fail for this process, whatever its rights.
struct FsizLimit {
    rlimit old{};
    explicit FsizLimit(rlim_t n)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit r = old;
        r.rlim_cur = n;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~FsizLimit() { setrlimit(RLIMIT_FSIZE, &old); }
};
} // namespace

TEST_F(CnfgWriter, SaveFailureKeepsThePreviousFile)
{
    PjctNew(TypeOf(3100, 164, 0x207));
    const QString sPath = Scratch(QStringLiteral("keep"));
    MsgBoxRec box;
    ASSERT_TRUE(CnfgSave(sPath));
    const QByteArray bOld = FileBytes(sPath + QStringLiteral(".qmx"));
    ASSERT_GT(bOld.size(), 4096);
    PjctChng();
    SiteCnfg.SiteName = QStringLiteral("changed");
    {
        FsizLimit lim(4096); // the new file cannot be written whole
        EXPECT_FALSE(CnfgSave(sPath));
    }
    ASSERT_EQ(box.calls.size(), 1);
    EXPECT_TRUE(box.calls[0].sPrompt.startsWith(QStringLiteral("Unable to save file.")));
    EXPECT_TRUE(box.calls[0].sPrompt.endsWith(QStringLiteral("The previous file is unchanged.")));
    // The system's own reason, not a reason lost with the closed file.
    EXPECT_TRUE(box.calls[0].sPrompt.contains(QStringLiteral("File too large"))) << box.calls[0].sPrompt.toStdString();
    EXPECT_EQ(FileBytes(sPath + QStringLiteral(".qmx")), bOld);
    EXPECT_TRUE(PjctChngFlag); // still to be saved
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.qmx")}); // no leftovers

    // A folder without write permission (only meaningful without the rights to ignore it).
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    const bool bLocked = !QFileInfo(dir.path()).isWritable();
    const bool bSaved = CnfgSave(sPath);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (bLocked) {
        EXPECT_FALSE(bSaved);
        EXPECT_EQ(FileBytes(sPath + QStringLiteral(".qmx")), bOld);
    }

    // A project the user made read-only stays as it is, for root too.
    const QString sFile = sPath + QStringLiteral(".qmx");
    ASSERT_TRUE(QFile::setPermissions(sFile, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray bRdon = FileBytes(sFile);
    const auto nPerm = QFile::permissions(sFile);
    box.calls.clear();
    EXPECT_FALSE(CnfgSave(sPath));
    ASSERT_EQ(box.calls.size(), 1);
    EXPECT_EQ(box.calls[0].sPrompt, QStringLiteral("Unable to save file.\n\n") + sFile +
                                        QStringLiteral("\nPermission denied\n\nThe previous file is unchanged."));
    EXPECT_EQ(FileBytes(sFile), bRdon);
    EXPECT_EQ(QFile::permissions(sFile), nPerm);

    // A project name that leads to a named pipe: the pipe stays, nothing takes its place.
    const QByteArray sFifo = QFile::encodeName(Scratch(QStringLiteral("fifo")));
    ASSERT_EQ(::mkfifo(sFifo.constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(Scratch(QStringLiteral("fifo")), Scratch(QStringLiteral("piped.qmx"))));
    box.calls.clear();
    EXPECT_FALSE(CnfgSave(Scratch(QStringLiteral("piped"))));
    ASSERT_EQ(box.calls.size(), 1);
    EXPECT_TRUE(box.calls[0].sPrompt.contains(QStringLiteral("\nNot a plain file: it is a named pipe.\n")))
        << box.calls[0].sPrompt.toStdString();
    struct stat st{};
    ASSERT_EQ(::stat(sFifo.constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(CnfgWriter, MasterMeterProverWritesItsFewKeys)
{
    PjctNew(TypeOf(3100, 164, 0x207));
    PrvrCnfg.Type = 4;
    PrvrCnfg.MstrMetr = 3;
    PrvrDflt();
    PrvrCnfg.Vlmt[22] = 0.0005f; // equal to its default: not written
    PrvrCnfg.Vlmt[17] = 1e+12f;
    const QString s = CnfgDecode(Text());
    const qsizetype n = s.indexOf(QStringLiteral("[PROVER]"));
    const QString sSect = s.mid(n, s.indexOf(QStringLiteral("\r\n\r\n"), n) - n);
    EXPECT_EQ(sSect, QStringLiteral("[PROVER]\r\n CLASS= METER 3 SI KGM3\r\n PLCFILES=0 0\r\n OPTIONS=0 3 9 10\r\n"
                                    " RUNS=8 8 0 10 0\r\n IFMT=1 1\r\n PARMPC=0.0001\r\n VLMT=MFRT 1E+12"));
    ASSERT_EQ(ReadBytes(Text()), CnfgReadOk);
    EXPECT_EQ(PrvrCnfg.MstrMetr, 3);
    EXPECT_EQ(PrvrCnfg.Vlmt[17], 1e+12f);
}

TEST(PathSplt, LastExtensionOnly)
{
    struct Case { const char *file, *fldr, *name, *extn, *path; } cases[] = {
        {"/p/unit.a.qmx", "/p/", "unit.a", ".qmx", "/p/unit.a"},
        {"/p/plant.txt", "/p/", "plant", ".txt", "/p/plant"},
        {"/p/.h.qmx", "/p/", ".h", ".qmx", "/p/.h"},
        {"/p/.hidden", "/p/", "", "", ""},     // a leading dot belongs to the name
        {"/p.d/plant", "/p.d/", "", "", ""},   // a dot in the folder is no extension
        {"plant.", "", "plant", ".", "plant"},
    };
    for (const Case &c : cases) {
        QString d, f, n, e;
        PathSplt(QString::fromLatin1(c.file), d, f, n, e);
        EXPECT_TRUE(d.isEmpty());
        EXPECT_EQ(f, QLatin1String(c.fldr)) << c.file;
        EXPECT_EQ(n, QLatin1String(c.name)) << c.file;
        EXPECT_EQ(e, QLatin1String(c.extn)) << c.file;
        EXPECT_EQ(PathNoExtn(QString::fromLatin1(c.file)), QLatin1String(c.path)) << c.file;
    }
}

TEST_F(CnfgWriter, IntegratingMeterBelow201KeepsItsClassOnTheWayBack)
{
    // The reader takes an integrating meter whatever the firmware, and the meter's limits follow
    // it: a save that dropped the token would refuse the meter's own values at the next load.
    PjctNew(TypeOf(1746, 81, 0x200));
    ASSERT_EQ(ReadBytes(Crlf("[SITE]\n FIRMWARE=1746 81 512\n[METER02]\n CLASS= 0 ORFC SI KGM3 INTG\n PMDPFT= 1E+12\n")),
              CnfgReadOk)
        << Log().toStdString();
    const QByteArray b = Text();
    EXPECT_TRUE(b.contains("[METER01]\r\n TAG=M01\r\n CLASS= 0 ORFC SI KGM3\r\n")); // others as before
    EXPECT_TRUE(b.contains(" CLASS= 0 ORFC SI KGM3 INTG\r\n"));
    ASSERT_EQ(ReadBytes(b, QStringLiteral("t2")), CnfgReadOk) << Log(QStringLiteral("t2")).toStdString();
    EXPECT_EQ(Text(), b);
}
