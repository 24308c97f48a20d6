// The configuration report: the selection window, the order of its sections, the cover and site
// pages, and a real PDF read back as text.
#include "tests/projfile/PrntTestEnv.h"
#include "tests/support/ProgLoad.h"
#include "tests/support/WdgtUtil.h"

#include "forms/frmMain_MDI.h"
#include "platform/FileSave.h"
#include "projfile/frmPrnt.h"
#include "projfile/PrntCnfg.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <sys/stat.h>
#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// A box's index is also its bit in Mask(): 0 is the cover, 1 the site page, 2 the prover, 3 the
// remapping, and m + 3 is meter m, so meter 2 is box 5 and bit 0x20. findChild gives null for a
// name that does not exist and the callers use the pointer unchecked, so i must name a real box.
QCheckBox *Box(QWidget &w, int i)
{
    return w.findChild<QCheckBox *>(QStringLiteral("ckbPrnt(%1)").arg(i));
}

// Finds the button by its object name. The leading :: picks the global helper of the same name,
// which takes the button itself.
void Click(QWidget &w, const char *pName) { ::Click(Ctl<QPushButton>(&w, QLatin1String(pName))); }

// The text of the lines, without positions and page marks, blanks collapsed.
QString Words(const QString &s)
{
    // simplified() treats line ends and form feeds as blanks too, so two texts compare equal when
    // their words come in the same order, wherever the lines and pages break.
    return s.simplified();
}

} // namespace

TEST_F(PrntTest, SelectionBoxesFollowTheModuleType)
{
    PjctOf(1769, 44, 0x205); // 4 meters, firmware 2.05: no prover
    frmPrnt w;
    // Boxes 4 to 19 stand for meters 1 to 16; on this module only boxes 4 to 7 may be enabled.
    for (int m = 1; m <= 16; ++m)
        EXPECT_EQ(Box(w, m + 3)->isEnabled(), m <= 4) << m;
    EXPECT_FALSE(Box(w, 2)->isEnabled());
    EXPECT_EQ(w.Mask(), 0);
    // Box 7 is meter 4 and box 13 is meter 10. The one-digit label carries an & for its shortcut
    // key, the two-digit label has none.
    EXPECT_EQ(Box(w, 7)->text(), QStringLiteral("&4"));
    EXPECT_EQ(Box(w, 13)->text(), QStringLiteral("10"));

    // The mask 0xFF is bits 0 to 7: cover, site, prover and remapping in the low four, meters 1 to
    // 4 in the high four.
    Click(w, "cmdSlct");
    // Meters above the count stay clear; the disabled prover box is checked all the same.
    EXPECT_EQ(w.Mask(), 0xFF);
    EXPECT_TRUE(Box(w, 2)->isChecked());
    // Box 8 is meter 5, the first one past the module's count.
    EXPECT_FALSE(Box(w, 8)->isChecked());

    // The click unchecks site box 1, which takes bit 0x02 out of the mask: 0xFF becomes 0xFD.
    Box(w, 1)->click();
    EXPECT_EQ(w.Mask(), 0xFD);
    Click(w, "cmdCler");
    EXPECT_EQ(w.Mask(), 0);
    Box(w, 5)->click();
    Click(w, "cmdDone");
    EXPECT_EQ(w.Mask(), 0x20);
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
}

TEST_F(PrntTest, SelectAllOnAFourMeterModulePrintsItsMetersAndTheProver)
{
    PjctOf(1769, 44, 0x205);
    frmPrnt w;
    Click(w, "cmdSlct");
    Click(w, "cmdDone");
    // The mask goes from the window straight to the report, as it does for a user. An empty string
    // back means that there is no error to tell.
    EXPECT_EQ(PrntCnfgRun(w.Mask()), QString());
    QStringList heads;
    // A meter's later pages repeat its heading with "continued"; these are skipped so that each
    // meter counts once. The list comparison then checks the order as well as the number.
    for (const PrntRecLine &l : m_pRec->Lines)
        if (l.Text.startsWith(QStringLiteral("    METER ")) && !l.Text.contains(QStringLiteral("continued")))
            heads << l.Text.trimmed();
    EXPECT_EQ(heads, QStringList({QStringLiteral("METER 1 CONFIGURATION"), QStringLiteral("METER 2 CONFIGURATION"),
                                  QStringLiteral("METER 3 CONFIGURATION"), QStringLiteral("METER 4 CONFIGURATION")}));
    // Each comparison adds 0 or 1. The prover heading is matched whole, indent included, so that a
    // longer line with the same words does not count.
    int nPrvr = 0, nRmap = 0;
    for (const PrntRecLine &l : m_pRec->Lines) {
        nPrvr += l.Text == QStringLiteral("    PROVER CONFIGURATION");
        nRmap += l.Text.contains(QStringLiteral("** No addresses remapped **"));
    }
    EXPECT_EQ(nPrvr, 1);
    EXPECT_EQ(nRmap, 1);
}

TEST_F(PrntTest, SelectionCancelledPrintsNothing)
{
    PjctOf(1756, 164, 0x207);
    frmPrnt w;
    Click(w, "cmdSlct");
    // Cancel must empty the mask although every available box was checked just before, because the
    // caller looks at Mask() to decide what to print.
    Click(w, "cmdCncl");
    EXPECT_EQ(w.Mask(), 0);
    frmPrnt w2;
    Box(w2, 0)->click();
    // reject() is called directly, without the Cancel button, so the mask has to be emptied on
    // this way out too.
    w2.reject(); // Esc or the close box
    EXPECT_EQ(w2.Mask(), 0);
    EXPECT_EQ(PrntCnfgRun(w2.Mask()), QString());
    EXPECT_EQ(m_nDlg, 0);
}

// The main window's File > Print Report takes the command as it is.
static_assert(std::is_assignable_v<decltype(MainCmdRec::PrntRprt) &, decltype(&PrntRprt)>);

// While the selection is up the main window shows the hourglass, the selection the plain pointer;
// the main window's pointer is the default again once it is gone.
TEST_F(PrntTest, PrintReportCommandRunsTheSelection)
{
    PjctOf(1756, 164, 0x207);
    ProgMain();
    frmMain_MDI *pMain = MainWndw();
    // Each variable starts at the opposite of what is expected below, so the test fails if the
    // timer's function never runs.
    Qt::CursorShape eMain = Qt::ArrowCursor, eDlg = Qt::WaitCursor;
    bool bOver = true;
    // The timer is set before PrntRprt() because that call does not return until the window
    // closes; the function then runs inside the window's own event loop.
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<frmPrnt *>(QApplication::activeModalWidget());
        // A failed ASSERT here leaves only the lambda, not the test.
        ASSERT_NE(w, nullptr);
        eMain = pMain->cursor().shape();
        eDlg = w->cursor().shape();
        // An application-wide override cursor would also cover the selection window, so the
        // hourglass has to be set on the main window alone.
        bOver = QGuiApplication::overrideCursor() != nullptr;
        Box(*w, 0)->click();
        Box(*w, 1)->click();
        Click(*w, "cmdDone");
    });
    // The busy count is compared with its value before the call, since the report must undo every
    // step it adds.
    const int32_t nBusy = BusyCnt;
    EXPECT_EQ(PrntRprt(), QString());
    EXPECT_EQ(eMain, Qt::WaitCursor);
    EXPECT_EQ(eDlg, Qt::ArrowCursor);
    EXPECT_FALSE(bOver);
    EXPECT_EQ(pMain->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(BusyCnt, nBusy);
    ASSERT_NE(m_pRec, nullptr);
    EXPECT_TRUE(m_pRec->Ended);
    // Cover, then the site page on the second sheet with its own page number.
    EXPECT_EQ(m_pRec->Page(), 2);
    EXPECT_TRUE(m_pRec->PageLines(2).back().Text.endsWith(QStringLiteral("Page 2")));
}

TEST_F(PrntTest, CoverAloneHasNoFooter)
{
    PjctOf(1756, 164, 0x205);
    // Mask 1 is bit 0 alone, the cover.
    PrntCnfgRun(1);
    ASSERT_NE(m_pRec, nullptr);
    EXPECT_EQ(m_pRec->Page(), 1);
    EXPECT_EQ(m_pRec->Lines.front().Y, PrntCovrTwip);
    // Footer lines stand at PrntBotmTwip or below it, so a page whose lines all lie above that has
    // no footer.
    for (const PrntRecLine &l : m_pRec->Lines)
        EXPECT_LT(l.Y, PrntBotmTwip);
    EXPECT_TRUE(m_pRec->Lines.back().Text.endsWith(QStringLiteral("File: (new file)")));
}

TEST_F(PrntTest, LongProjectPathWrapsOnTheCover)
{
    PjctOf(1756, 164, 0x205);
    // The path has seven parts, and each gets its own line on the cover, which makes the last
    // seven lines of the page the ones to check.
    PjctDspl = QStringLiteral("/HOME/ENGINEER/PROJECTS/NORTH-TERMINAL/STATION-SEVEN/CONFIGURATION-2010-03/METERS");
    PrntCnfgRun(1);
    const auto lines = m_pRec->PageLines(1);
    // Without this guard n - 7 would wrap round on a shorter page, as size_t has no negative
    // values.
    ASSERT_GE(lines.size(), 7u);
    // M is the left margin. After it "File: " takes 6 columns, and each further part of the path
    // is set 2 columns deeper: /ENGINEER at 8, and the seventh part, /METERS, at 6 + 6 * 2 = 18.
    const QString M(15, QLatin1Char(' '));
    const size_t n = lines.size();
    EXPECT_EQ(lines[n - 7].Text, M + QStringLiteral("File: /HOME"));
    EXPECT_EQ(lines[n - 6].Text, M + QString(8, QLatin1Char(' ')) + QStringLiteral("/ENGINEER"));
    EXPECT_EQ(lines[n - 1].Text, M + QString(18, QLatin1Char(' ')) + QStringLiteral("/METERS"));
}

TEST_F(PrntTest, FailedJobIsAbandonedAndTheUserTold)
{
    PjctOf(1756, 164, 0x205);
    m_nFailAt = 10;
    // A job that fails must also leave the busy count as it found it, or the program would go on
    // looking busy.
    const int32_t nBusy = BusyCnt;
    EXPECT_EQ(PrntCnfgRun(2), QStringLiteral("The report could not be printed."));
    EXPECT_EQ(BusyCnt, nBusy);
    EXPECT_TRUE(m_pRec->Killed);
    EXPECT_TRUE(m_pRec->Lines.empty());
}

// ---------------------------------------------------------------------------------------------
// Golden pages

namespace {

// A site with every part set to something visible.
void SiteFill()
{
    SiteCnfg.SlavPrim = 17;
    SiteCnfg.SlavVirt = 33;
    // 0x2005 sets bits 0, 2 and 13.
    SiteCnfg.Opts = 0x2005;
    SiteCnfg.EodMint = 420;
    SiteCnfg.EohMint = 5;
    SiteCnfg.BaroPres = 101.325f;
    SiteCnfg.PthrWndw = 125;
    SiteCnfg.PthrWordAddr = 1000;
    SiteCnfg.PthrWordSize = 200;
    SiteCnfg.PthrBitsAddr = 3000;
    SiteCnfg.PthrBitsSize = 64;
    SiteCnfg.EvlgTmot = 60;
    SiteCnfg.EvlgLocn = 5000;
    // The block addresses run 400101, 400201, 400301 and so on, all different, so a block printed
    // in the wrong row shows.
    for (int j = 0; j < SitePlcBlokCount; ++j)
        SiteCnfg.PlcAddr[size_t(j)] = 400101 + 100 * j;
    // Ports count from 0 here, so p3 is Port[2]. The three ports get different settings, which
    // makes a mix-up between them visible in the golden text.
    PortCnfg &p3 = SiteCnfg.Port[2];
    p3.Role = 1;
    p3.RcvTmot = 30;
    p3.Baud = 6;
    p3.Prty = 2;
    p3.Dbts = 1;
    p3.Sbts = 1;
    p3.Mode = 1;
    p3.SwapWord = 1;
    SiteCnfg.Port[1].HideSlav = 1;
    SiteCnfg.Port[0].CtsTmot = 4;
    SiteCnfg.Port[0].DlayCts = 2;
    SiteCnfg.Port[0].DlayRts = 1;
}

} // namespace

TEST_F(PrntTest, CoverAndSiteOfA205MultiStreamModule)
{
    PjctOf(1756, 164, 0x205);
    PjctDspl = QStringLiteral("/HOME/ENGINEER/PROJECTS/STATION7");
    SiteFill();
    // Mask 3 is bits 0 and 1, the cover and the site page.
    PrntCnfgRun(3);
    Golden(m_pRec->Text(), "CovrSite205.txt");
}

TEST_F(PrntTest, CoverAndSiteOfA207QuantumModule)
{
    PjctOf(3100, 164, 0x207);
    SiteFill();
    PrntCnfgRun(3);
    Golden(m_pRec->Text(), "CovrSite207Qntm.txt");
}

TEST_F(PrntTest, SiteOptionLabelsFollowFirmwareAndPlatform)
{
    struct Case { int16_t nCode1, nCode2; int32_t nVrsn; const char *p5, *p12, *p13; };
    // The first two rows share a firmware and differ in platform; the first and third share a
    // module and differ in firmware. Bit 13 therefore has its label on the 1746 at 2.04, but on
    // the 1756 only in the 2.05 row.
    const Case cases[] = {
        {1756, 164, 0x204, "[reserved]", "[reserved]", "[reserved]"},
        {1746, 81, 0x204, "[reserved]", "[reserved]", "Analysis is packed over backplane"},
        {1756, 164, 0x205, "Process input out of range use last-good value", "Analysis is packed in module",
         "Analysis is packed over backplane"},
    };
    for (const Case &c : cases) {
        PjctOf(c.nCode1, c.nCode2, c.nVrsn);
        SiteCnfg.Opts = 0x2005;
        // PrntSite() is called on its own between JobStart() and JobText(), so that no other
        // section's bit rows can be found by bitLine.
        PrntSinkRec &r = JobStart();
        PrntSite();
        JobText();
        // Finds an option row by its indent of 12 blanks and the bit's name. A missing row gives
        // an empty string, which then fails the length check of 85.
        const auto bitLine = [&](int n) {
            for (const PrntRecLine &l : r.Lines)
                if (l.Text.startsWith(QStringLiteral("            ") + PrntBitn(int16_t(n))))
                    return l.Text;
            return QString();
        };
        EXPECT_TRUE(bitLine(5).contains(QLatin1String(c.p5))) << c.nVrsn;
        EXPECT_TRUE(bitLine(12).contains(QLatin1String(c.p12))) << c.nVrsn;
        EXPECT_TRUE(bitLine(13).contains(QLatin1String(c.p13))) << c.nCode1;
        // Bits 0, 2 and 13 of 2005h are set; each value stands in column 85.
        for (int n = 0; n < 16; ++n) {
            const QString s = bitLine(n);
            EXPECT_EQ(s.size(), 85) << n;
            EXPECT_EQ(s.right(1), (n == 0 || n == 2 || n == 13) ? QStringLiteral("1") : QStringLiteral("0")) << n;
        }
    }
}

TEST_F(PrntTest, PdfOfTheReportReadsBackAsItsText)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sPdf = dir.filePath(QStringLiteral("report.pdf"));
    PjctOf(1756, 164, 0x205);
    SiteFill();

    // The same report twice: once recorded, once on paper (a PDF file).
    PrntCnfgRun(3);
    // The text is copied out before the hook sends the second run to the PDF file.
    const QString sRec = m_pRec->Text();
    PrntSinkHookSet([&] { return PrntSinkPdf(sPdf); });
    PrntCnfgRun(3);
    ASSERT_TRUE(QFile::exists(sPdf));

    QProcess p;
    // -layout keeps the columns of a row together on one line, and the final "-" sends the text to
    // standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), sPdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0);
    const QString sPdfText = QString::fromUtf8(p.readAllStandardOutput());

    // The recorded text has a mark line for each page and a 6-character position before each line;
    // both are taken off, as neither is on the paper.
    QString sWant;
    for (const QString &l : sRec.split(QLatin1Char('\n')))
        if (!l.startsWith(QStringLiteral("--- page")))
            sWant += l.mid(6) + QLatin1Char('\n');
    EXPECT_EQ(Words(sPdfText).toStdString(), Words(sWant).toStdString());
    // Two sheets: pdftotext separates pages with a form feed.
    EXPECT_EQ(sPdfText.count(QLatin1Char('\f')), 2);

    // The report font: Courier New, which fontconfig maps to Liberation Mono.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty()) {
        // pdffonts is optional: without it only the font check is left out, while the text
        // comparison above still counts.
        QProcess f;
        f.start(QStringLiteral("pdffonts"), {sPdf});
        ASSERT_TRUE(f.waitForFinished(30000));
        EXPECT_TRUE(QString::fromUtf8(f.readAllStandardOutput()).contains(QStringLiteral("LiberationMono")));
    }
}

TEST_F(PrntTest, PdfThatCannotBeWrittenLeavesNothingAndTellsTheUser)
{
    QTemporaryDir dir;
    // The folder "missing" is never made, so the file cannot be created, and the system's reason
    // follows the general message on a second line.
    const QString sPdf = dir.filePath(QStringLiteral("missing/report.pdf"));
    PjctOf(1756, 164, 0x205);
    PrntSinkHookSet([&] { return PrntSinkPdf(sPdf); });
    EXPECT_EQ(PrntCnfgRun(3), QStringLiteral("The report could not be printed.\r\nNo such file or directory"));
    EXPECT_FALSE(QFile::exists(sPdf));

    // A disk that fills while the PDF is written leaves the last report's file as it was.
    const QString sOld = dir.filePath(QStringLiteral("report.pdf"));
    QFile f(sOld);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("OLD PDF") == 7);
    // Closing writes the seven bytes out to disk before the report tries to replace the file.
    f.close();
    PrntSinkHookSet([&] { return PrntSinkPdf(sOld); });
    FileRoomSet(1000);
    const QString sMsg = PrntCnfgRun(3);
    // The limit is lifted before any check, so that a failing ASSERT cannot leave it in force for
    // later tests.
    FileRoomSet(-1);
    EXPECT_EQ(sMsg, QStringLiteral("The report could not be printed.\r\nNo space left on device"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("OLD PDF"));
    // Hidden files are listed too, so a half-written temporary file left in the folder would show
    // up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("report.pdf")});
    f.close();

    // A file the user made read-only is kept; under the name the program chose, a link is left
    // alone and nothing is written where it leads.
    ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::ReadGroup));
    PrntSinkHookSet([&] { return PrntSinkPdf(sOld); });
    EXPECT_EQ(PrntCnfgRun(3), QStringLiteral("The report could not be printed.\r\nPermission denied"));
    const QString sOwn = dir.filePath(QStringLiteral("plant.pdf"));
    ASSERT_TRUE(QFile::link(sOld, sOwn));
    // The target is made writable again, so that the refusal that follows can come only from the
    // link and not from the file's permissions.
    ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    PrntSinkHookSet([&] { return PrntSinkPdf(sOwn, QString(), true); });
    EXPECT_EQ(PrntCnfgRun(3), QStringLiteral("The report could not be printed.\r\nA link to ") + sOld +
                                  QStringLiteral(" is in its place and was left alone"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("OLD PDF"));
    EXPECT_TRUE(QFileInfo(sOwn).isSymLink());
    f.close();

    // A PDF file the user names through a link to a named pipe: the pipe stays a pipe.
    const QString sFifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(sFifo).constData(), 0600), 0);
    const QString sPipd = dir.filePath(QStringLiteral("piped.pdf"));
    ASSERT_TRUE(QFile::link(sFifo, sPipd));
    // Without the third argument the name counts as the user's own and the link is followed, so it
    // is the pipe that gets refused. An ordinary open for writing would wait here until someone
    // read from the pipe.
    PrntSinkHookSet([&] { return PrntSinkPdf(sPipd); });
    EXPECT_EQ(PrntCnfgRun(3), QStringLiteral("The report could not be printed.\r\nNot a plain file: it is a named pipe."));
    EXPECT_EQ(QFileInfo(sFifo).isFile(), false);
    EXPECT_EQ(QFileInfo(sPipd).symLinkTarget(), sFifo);
}
