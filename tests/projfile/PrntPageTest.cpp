// The report page framework: header, footer, page starts, paths, bit labels, the printer choice and
// jobs that fail.
#include "tests/projfile/PrntTestEnv.h"

#include "forms/EntryUtil.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Checks the report page layer by building headers and paths as plain strings and by running small
// print jobs whose output is read back line by line. The string tests split a header at CR LF, so
// its line ends are part of what is tested. The job tests take a recorder from JobStart, print
// through PrntPage, PrntLine and PrntFoot and finish with PrntDone. The fixture owns the recorder,
// so it can still be read once the job is over. The last two tests remove the recording hook and
// drive the real print dialog from a timer.
QStringList HeadLines(const QString &s)
{
    return s.split(QStringLiteral("\r\n"));
}

} // namespace

TEST_F(PrntTest, HeaderWidthFollowsTheWidestOfItsParts)
{
    PjctOf(1756, 164, 0x205);
    PrntDateSet();
    struct Case { int16_t nWdth; int nCol; int nRule; };
    // The rule is as long as the largest of 102, the width asked for and the column text: 80 with
    // no columns gives 102, 112 gives 112, and 80 with a 120-character column line gives 120.
    for (const Case &c : {Case{80, 0, 102}, Case{112, 0, 112}, Case{80, 120, 120}}) {
        const QString sCol = QString(c.nCol, QLatin1Char('c'));
        const QStringList l = HeadLines(PrntHead(QStringLiteral("S"), QStringLiteral("P"), QStringLiteral("T"), sCol,
                                                 QString(), c.nWdth));
        const QString sRule = QStringLiteral("    ") + QString(c.nRule, QLatin1Char('_'));
        EXPECT_TRUE(l.contains(sRule)) << c.nWdth << " " << c.nCol;
        // The title line ends where the rule ends.
        EXPECT_EQ(l[0].size(), sRule.size()) << c.nWdth;
        EXPECT_TRUE(l[0].endsWith(QStringLiteral("Date: ") + PrntJob.Date));
    }
}

TEST_F(PrntTest, HeaderLinesOfANewProject)
{
    PjctOf(1756, 164, 0x205);
    PrntDateSet();
    EXPECT_EQ(PrntJob.Date, QStringLiteral("3/15/10 2:05:09 PM"));
    const QString sTitl(200, QLatin1Char('T'));
    // The title is 200 characters so that it must be cut, and the project name has blanks on both
    // sides to show that they are trimmed. The cut counts the prefix PrntTitl adds: 4 blanks of
    // indent, 75 characters of prefixed title and 27 of date text make 106.
    const QString s = PrntHead(QString(), QStringLiteral("  Station 7  "), sTitl, QString(), QString(), 102);
    const QStringList l = HeadLines(s);
    // A long title is cut so that the date still ends in column 106.
    EXPECT_EQ(l[0], QStringLiteral("    ") + PrntTitl(sTitl).left(75) + QStringLiteral("   Date: 3/15/10 2:05:09 PM"));
    EXPECT_EQ(l[1], QStringLiteral("    Site Name: "));
    EXPECT_EQ(l[2], QStringLiteral("    Project: Station 7"));
    EXPECT_EQ(l[3], QStringLiteral("    File: (new file)"));
    EXPECT_EQ(l[4], QStringLiteral("    ") + QString(102, QLatin1Char('_')));
    // The body begins after one empty line.
    EXPECT_TRUE(s.endsWith(QStringLiteral("_\r\n\r\n")));
    // The firmware version 0x205 is shown as 2.05, its low byte as two digits.
    EXPECT_EQ(PrntTitl(QStringLiteral("X")), QStringLiteral("KDR56-QMX [2.05] X"));
}

TEST_F(PrntTest, HeaderColumnLinesFollowAnEmptyLine)
{
    PjctOf(1756, 164, 0x205);
    const QStringList l = HeadLines(PrntHead(QString(), QString(), QString(), QString(), QStringLiteral("two"), 102));
    // Without column text the rule stands at index 4, as in the test above; with it, an empty line
    // and the column line come first and the rule moves to index 6.
    EXPECT_EQ(l[4], QString());
    EXPECT_EQ(l[5], QStringLiteral("    two"));
    EXPECT_TRUE(l[6].startsWith(QStringLiteral("    ____")));
}

TEST(PrntPathTest, ShortensFromTheFrontDirectory)
{
    struct Case { const char *pPath; int16_t nWdth; const char *pWant; };
    // Leading directories give way to "..." until the rest fits. The full path is 24 characters
    // and passes at 24; at 16 the form with SITE/NAME takes 14, and at 12 only NAME is left,
    // taking 9. Texts without a root, or with no directory between root and name, come back whole
    // even when too long.
    const Case cases[] = {
        {"/DATA/PROJECTS/SITE/NAME", 24, "/DATA/PROJECTS/SITE/NAME"},
        {"/DATA/PROJECTS/SITE/NAME", 16, "/.../SITE/NAME"},
        {"/DATA/PROJECTS/SITE/NAME", 12, "/.../NAME"},
        // Longer than asked: the file name alone does not fit.
        {"/DATA/PROJECTS/SITE/NAME", 6, "/.../NAME"},
        {"NAME-WITHOUT-ANY-ROOT", 5, "NAME-WITHOUT-ANY-ROOT"},
        {"/A-LONG-NAME", 5, "/A-LONG-NAME"},
        {"relative/dir/name", 5, "relative/dir/name"},
        {"(new file)", 4, "(new file)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PrntPath(QLatin1String(c.pPath), c.nWdth), QLatin1String(c.pWant)) << c.pPath << " " << c.nWdth;
    EXPECT_EQ(PathRoot(QStringLiteral("/X")), 1);
    EXPECT_EQ(PathRoot(QStringLiteral("X/Y")), 0);
    EXPECT_EQ(PathRoot(QString()), 0);
}

TEST(PrntPathTest, WrapsOneDirectoryALine)
{
    // The label counts towards the width: the path alone has 6 characters, but with "File: " it
    // has 12 and does not fit in 10. The first directory stays beside the label, and each later
    // part is indented two columns further than the one before.
    EXPECT_EQ(PrntPathWrap(QStringLiteral("/A/B/C"), 10, QStringLiteral("File: ")),
              QStringLiteral("File: /A\r\n        /B\r\n          /C"));
    // Label and path are exactly 10 characters here, so the limit itself still counts as fitting.
    EXPECT_EQ(PrntPathWrap(QStringLiteral("/A/B"), 10, QStringLiteral("File: ")), QStringLiteral("File: /A/B"));
    EXPECT_EQ(PrntPathWrap(QStringLiteral("(new file)"), 3, QStringLiteral("File: ")),
              QStringLiteral("File: (new file)"));
}

TEST(PrntBitnTest, BitNumberRightJustified)
{
    // The number fills two columns, so the text behind it lines up for one-digit and two-digit
    // bits.
    EXPECT_EQ(PrntBitn(0), QStringLiteral("bit  0  "));
    EXPECT_EQ(PrntBitn(15), QStringLiteral("bit 15  "));
}

TEST_F(PrntTest, PagesFootersAndTheFont)
{
    PjctOf(1756, 164, 0x205);
    PrntSinkRec &r = JobStart();
    EXPECT_EQ(r.FontName, QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(r.FontSize, 8.25);
    PrntPage(QStringLiteral("HEAD\r\n"));
    PrntLine(QStringLiteral("one"));
    PrntFoot();
    PrntPage(QStringLiteral("HEAD\r\n"));
    // A blank line is recorded like a printed one, which is why page 2 also has five entries:
    // header, blank and three footer lines.
    PrntBlnk();
    PrntFoot();
    JobText();
    // The first page does not eject an empty sheet; the second is sheet 2.
    const auto p1 = r.PageLines(1), p2 = r.PageLines(2);
    ASSERT_EQ(p1.size(), 5u);
    EXPECT_EQ(p1[0].Y, 600);
    EXPECT_EQ(p1[0].Text, QStringLiteral("HEAD"));
    EXPECT_EQ(p1[1].Text, QStringLiteral("    one"));
    EXPECT_EQ(p1[2].Y, 14240);
    EXPECT_EQ(p1[2].Text, QStringLiteral("    ") + QString(102, QLatin1Char('_')));
    // The two fields of 62 and 40 columns fill the 102 columns of the rule above them; a negative
    // width right-justifies the text.
    EXPECT_EQ(p1[3].Text, QStringLiteral("    ") + FldPad(PrntMakr.Name, 62) + FldPad(PrntMakr.Web, -40));
    EXPECT_EQ(p1[4].Text, QStringLiteral("    ") + FldPad(QStringLiteral("Page 1"), -102));
    ASSERT_EQ(p2.size(), 5u);
    EXPECT_TRUE(p2[4].Text.endsWith(QStringLiteral("Page 2")));
    EXPECT_TRUE(r.Ended);
}

TEST_F(PrntTest, AFullPageCarriesOnUnderItsHeaderAboveTheFooter)
{
    PjctOf(1756, 164, 0x205);
    PrntSinkRec &r = JobStart();
    PrntPage(QStringLiteral("HEAD\r\n"));
    // A hundred lines need a second page. PrntLine has to close the first page and repeat the
    // header by itself, since the test calls PrntFoot just once, for the last page.
    for (int i = 0; i < 100; ++i)
        PrntLine(QString::number(i));
    PrntFoot();
    JobText();
    ASSERT_EQ(r.Page(), 2);
    for (int p = 1; p <= 2; ++p) {
        const auto lines = r.PageLines(p);
        EXPECT_EQ(lines.front().Text, QStringLiteral("HEAD"));
        int nFoot = 0;
        for (const PrntRecLine &l : lines) {
            // Position tells footer from body: lines starting at PrntBotmTwip or lower are the
            // rule, the maker line and the page number, while a body line must also end, one line
            // height further down, no lower than that limit.
            if (l.Y >= PrntBotmTwip)
                ++nFoot;
            else
                EXPECT_LE(l.Y + PrntLineTwip, PrntBotmTwip) << l.Text.toStdString();
        }
        EXPECT_EQ(nFoot, 3) << p;
    }
    EXPECT_TRUE(r.PageLines(1).back().Text.endsWith(QStringLiteral("Page 1")));
}

TEST_F(PrntTest, CancelledPrinterChoiceTellsTheUserWhenAsked)
{
    m_bCncl = true;
    // An argument of 0 keeps a cancelled choice silent, while -1 reports it in a message box. Both
    // return false.
    EXPECT_FALSE(PrntSlct(0));
    EXPECT_TRUE(m_vMsg.empty());
    EXPECT_FALSE(PrntSlct(-1));
    ASSERT_EQ(m_vMsg.size(), 1u);
    EXPECT_EQ(m_vMsg[0].sPrompt, QStringLiteral("No printer selected."));
    EXPECT_EQ(m_vMsg[0].nStyle, int(vbExclamation));
    EXPECT_EQ(m_vMsg[0].sTitle, ApplName);
    EXPECT_FALSE(PrntOpen());
    // Nothing to print on: the routines do nothing.
    PrntPage(QStringLiteral("H"));
    PrntLine(QStringLiteral("x"));
    PrntFoot();
    EXPECT_FALSE(PrntDone());
}

TEST_F(PrntTest, AFailingJobIsAbandonedWhole)
{
    PjctOf(1756, 164, 0x205);
    // Must be set before JobStart, because the hook copies it into the recorder when the sink is
    // created.
    m_nFailAt = 3;
    PrntSinkRec &r = JobStart();
    PrntPage(QStringLiteral("HEAD\r\n"));
    // The loop runs on well past the failing call, as a report would. The error is kept by the job
    // and asked for afterwards, so the print routines must tolerate calls after it.
    for (int i = 0; i < 10; ++i)
        PrntLine(QString::number(i));
    EXPECT_TRUE(PrntFail());
    EXPECT_FALSE(PrntDone());
    EXPECT_TRUE(r.Killed);
    EXPECT_FALSE(r.Ended);
    // Lines recorded before the failure are dropped too, so no partial report remains.
    EXPECT_TRUE(r.Lines.empty());
}

// The real print dialog: a PDF named after the project is offered in the project's folder, and the
// PDF written carries the project's name as its title.
TEST_F(PrntTest, PdfIsOfferedBesideTheProjectAndTitledAfterIt)
{
    QTemporaryDir dir;
    PjctOf(1756, 164, 0x205);
    PjctPath = dir.filePath(QStringLiteral("Plant North"));
    // Removes the recording hook set by the fixture, so that PrntSlct opens the real dialog.
    PrntSinkHookSet(nullptr);
    QString sOfrd;
    bool bSeen = false;
    // PrntSlct does not return while the dialog is open, so the dialog is operated from a timer
    // that fires in its event loop. The offered name is read before the printer is changed, and
    // bSeen records that a print dialog really was the active window.
    QTimer::singleShot(0, [&] {
        auto *pDlg = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!pDlg)
            return;
        bSeen = true;
        if (auto *pName = pDlg->findChild<QLineEdit *>(QStringLiteral("filename")))
            sOfrd = pName->text();
        // Print to File (PDF) is the last entry of the printers.
        if (auto *pList = pDlg->findChild<QComboBox *>(QStringLiteral("printers")))
            pList->setCurrentIndex(pList->count() - 1);
        pDlg->accept();
    });
    const bool bSlct = PrntSlct(0);
    // Cleared ahead of the first ASSERT, which leaves the test on failure and would skip it. The
    // title expected in the PDF therefore has to be taken from the path during PrntSlct, before
    // printing starts.
    PjctPath.clear();
    ASSERT_TRUE(bSeen);
    const QString sPdf = dir.filePath(QStringLiteral("Plant North.pdf"));
    EXPECT_EQ(sOfrd, sPdf);
    ASSERT_TRUE(bSlct);
    PrntPage(QStringLiteral("HEAD\r\n"));
    PrntLine(QStringLiteral("line"));
    PrntFoot();
    ASSERT_TRUE(PrntDone());
    ASSERT_TRUE(QFile::exists(sPdf));
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {sPdf});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("QMX Manager - Plant North")));
}

// Each report offers its own PDF file, and the file chosen for one report is offered again for that
// report only: printing the event log to a file of the user's naming leaves the audit's and the
// configuration report's suggestions as they were.
TEST_F(PrntTest, EachReportOffersItsOwnPdf)
{
    QTemporaryDir dir;
    PjctOf(1756, 164, 0x205);
    PjctPath = dir.filePath(QStringLiteral("Plant North"));
    PrntSinkHookSet(nullptr);
    const QString sMine = dir.filePath(QStringLiteral("mine.pdf"));
    enum Act { Print, PrintMine, Cancel };
    // The order carries the test: the event log is first sent to mine.pdf, the next two reports
    // must still offer names built from the project, and the last step returns to the event log,
    // which must now offer mine.pdf. An empty report name gives the plain project name.
    struct Step { const char *rprt; const char *offered; Act act; } steps[] = {
        {"Event Log", "Plant North Event Log.pdf", PrintMine},
        {"Meter Audit Scan", "Plant North Meter Audit Scan.pdf", Print},
        {"", "Plant North.pdf", Print},
        {"Event Log", "mine.pdf", Cancel},
    };
    for (const Step &st : steps) {
        QString sOfrd;
        QTimer::singleShot(0, [&] {
            auto *pDlg = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            if (!pDlg)
                return;
            auto *pName = pDlg->findChild<QLineEdit *>(QStringLiteral("filename"));
            if (pName)
                sOfrd = pName->text();
            if (auto *pList = pDlg->findChild<QComboBox *>(QStringLiteral("printers")))
                pList->setCurrentIndex(pList->count() - 1);
            if (pName && st.act == PrintMine)
                pName->setText(sMine);
            if (st.act == Cancel)
                pDlg->reject();
            else
                pDlg->accept();
        });
        const bool bSlct = PrntSlct(0, QString::fromLatin1(st.rprt));
        EXPECT_EQ(sOfrd, dir.filePath(QString::fromLatin1(st.offered))) << st.rprt;
        // The cancelled step starts no job, so there is nothing to print or finish.
        if (bSlct) {
            PrntPage(QStringLiteral("HEAD\r\n"));
            EXPECT_TRUE(PrntDone());
        }
    }
    PjctPath.clear();
    // A size above zero shows that the three accepted steps wrote real files under the names
    // offered or typed.
    for (const char *name : {"mine.pdf", "Plant North Meter Audit Scan.pdf", "Plant North.pdf"})
        EXPECT_GT(QFileInfo(dir.filePath(QString::fromLatin1(name))).size(), 0) << name;
}
