// The about box itself: default texts, beta colours and the stacking layout.
#include "about/CAboutDialog.h"
#include "tests/about/AboutTestUtil.h"
#include "tests/support/WdgtUtil.h"

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>

namespace {

QWidget *Ctl(QDialog &d, const char *pName) { return ::Ctl(&d, QLatin1String(pName)); }
QString Text(QDialog &d, const char *pName) { return static_cast<QLabel *>(Ctl(d, pName))->text(); }
int Bottom(QWidget *p) { return p->y() + p->height(); }

TEST(AboutDialog, CallersTextsReplaceDefaultsOnlyWhenGiven)
{
    struct Case { const char *pCmpy, *pLgal, *pYear; QString sCmpy, sLgal; };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, CAboutDialog::DfltCmpy(), CAboutDialog::DfltLgal(CAboutDialog::DfltYear())},
        {"", "", "", CAboutDialog::DfltCmpy(), CAboutDialog::DfltLgal(CAboutDialog::DfltYear())},
        {nullptr, nullptr, "2010", CAboutDialog::DfltCmpy(), CAboutDialog::DfltLgal(QStringLiteral("2010"))},
        {"Acme\n", "Mine alone", "2010", QStringLiteral("Acme\n"), QStringLiteral("Mine alone")},
    };
    for (const Case &c : cases) {
        TvAboutInfo info{};
        info.Cmpy = c.pCmpy;
        info.Lgal = c.pLgal;
        info.Year = c.pYear;
        CAboutDialog d;
        d.m_pInfo = &info;
        d.OnInitDialog();
        EXPECT_EQ(Text(d, "3005"), c.sCmpy);
        EXPECT_EQ(Text(d, "3004"), c.sLgal);
        // Null texts show empty lines.
        EXPECT_EQ(Text(d, "3007"), QString());
        EXPECT_EQ(Text(d, "3001"), QString());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("About "));
    }
}

TEST(AboutDialog, DefaultTextsKeepTheirShape)
{
    // Eight lines, each ended by a line feed; all but the empty fourth start with one space.
    const QStringList lines = CAboutDialog::DfltCmpy().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines.last(), QString());
    for (int i = 0; i < 8; ++i) {
        if (i == 3) {
            EXPECT_EQ(lines[i], QString());
        } else {
            EXPECT_TRUE(lines[i].startsWith(QLatin1Char(' ')) && !lines[i].startsWith(QLatin1String("  "))) << i;
        }
        if (i >= 4) {
            EXPECT_TRUE(lines[i].contains(QLatin1Char('\t'))) << i;
        }
    }
    // One line with the years, then the warning paragraph indented by four spaces.
    const QString sLgal = CAboutDialog::DfltLgal(QStringLiteral("YEARS"));
    const qsizetype i = sLgal.indexOf(QLatin1Char('\n'));
    EXPECT_TRUE(sLgal.left(i).contains(QLatin1String("YEARS")));
    EXPECT_TRUE(sLgal.mid(i + 1).startsWith(QLatin1String("    ")) && sLgal.mid(i + 1, 5).trimmed().size() == 1);
}

TEST(AboutDialog, BetaMarksTheVersionAndPaintsWhiteOnRed)
{
    struct Case { const char *pVrsn; QString sShown; };
    const Case cases[] = {{"Version 2.7.0", QStringLiteral("Version 2.7.0  ** BETA ** ")},
                          {"", QStringLiteral("  ** BETA ** ")},
                          {nullptr, QStringLiteral("  ** BETA ** ")}};
    for (const Case &c : cases) {
        TvAboutInfo info{};
        info.Beta = 1;
        info.Vrsn = c.pVrsn;
        const TvAboutLink link{"Site", "https://www.tavrel.example"};
        CAboutDialog d;
        d.m_pInfo = &info;
        d.m_pLink = &link;
        d.OnInitDialog();
        EXPECT_EQ(Text(d, "3001"), c.sShown);
        EXPECT_EQ(d.palette().color(QPalette::Window), QColor(255, 0, 0));
        for (const char *pName : {"3001", "3002", "3004", "3005", "3007", "3008"})
            EXPECT_EQ(Ctl(d, pName)->palette().color(QPalette::WindowText), QColor(255, 255, 255)) << pName;
    }
}

TEST(AboutDialog, WidthFollowsTheBannerAndTheTitleIsHalfAgainAsLarge)
{
    CAboutDialog d;
    d.OnInitDialog();
    EXPECT_EQ(Ctl(d, "3201")->width(), 480);
    EXPECT_EQ(d.width(), 480);
    const int nDlg = QFontInfo(d.font()).pixelSize();
    EXPECT_EQ(Ctl(d, "3007")->font().pixelSize(), (nDlg * 3 + 1) / 2);
}

TEST(AboutDialog, LinkLineMovesEverythingBelowItDown)
{
    TvAboutInfo info{};
    info.Titl = "Prog";
    info.Vrsn = "Version 1";
    const TvAboutLink link{"Our site", "https://www.tavrel.example"};
    const TvAboutLink halfLink{"Our site", nullptr};

    CAboutDialog plain;
    plain.m_pInfo = &info;
    plain.OnInitDialog();
    CAboutDialog linked;
    linked.m_pInfo = &info;
    linked.m_pLink = &link;
    linked.OnInitDialog();
    CAboutDialog half;
    half.m_pInfo = &info;
    half.m_pLink = &halfLink;
    half.OnInitDialog();

    // The gap is a third of the legal box's left margin.
    const int g = Ctl(plain, "3004")->x() / 3;
    ASSERT_GT(g, 0);

    // Without a link the OK button sits level with the second line and the company box follows
    // the third line.
    EXPECT_EQ(Ctl(plain, "1")->y(), Ctl(plain, "3002")->y());
    EXPECT_EQ(Ctl(plain, "3005")->y(), Bottom(Ctl(plain, "3003")) + g);
    EXPECT_EQ(Ctl(plain, "3004")->y(), Bottom(Ctl(plain, "3005")) + g);
    EXPECT_EQ(Ctl(plain, "3000")->y(), Bottom(Ctl(plain, "3004")) + g);
    EXPECT_EQ(plain.height(), Bottom(Ctl(plain, "3000")) + 2 * g);
    // Right edges at the same margin as the legal box's left one.
    const int R = plain.width() - Ctl(plain, "3004")->x();
    for (const char *pName : {"1", "3000", "3004", "3005"})
        EXPECT_EQ(Ctl(plain, pName)->x() + Ctl(plain, pName)->width(), R) << pName;

    // With a complete link: OK level with the third line, the link under it, the rest one link
    // line and one gap lower.
    QWidget *pLink = Ctl(linked, "3008");
    EXPECT_TRUE(!pLink->isHidden());
    EXPECT_EQ(Ctl(linked, "1")->y(), Ctl(linked, "3003")->y());
    EXPECT_EQ(pLink->y(), Bottom(Ctl(linked, "3003")) + g);
    const int nDown = pLink->height() + g;
    for (const char *pName : {"3005", "3004", "3000"})
        EXPECT_EQ(Ctl(linked, pName)->y(), Ctl(plain, pName)->y() + nDown) << pName;
    EXPECT_EQ(linked.height(), plain.height() + nDown);

    // A link record missing its target moves nothing.
    for (const char *pName : {"1", "3005", "3004", "3000"})
        EXPECT_EQ(Ctl(half, pName)->y(), Ctl(plain, pName)->y()) << pName;
    EXPECT_EQ(half.height(), plain.height());
}

TEST(AboutDialog, OkAndEscBothEndTheBox)
{
    for (bool bEsc : {false, true}) {
        CAboutDialog d;
        ModalRun([&] { d.exec(); },
                 [&](QDialog *p) {
                     EXPECT_EQ(p->focusWidget(), Ctl(d, "1")); // the window's focus, whether or not it is active yet
                     if (bEsc)
                         QTest::keyClick(p, Qt::Key_Escape);
                     else
                         static_cast<QPushButton *>(Ctl(d, "1"))->click();
                     EXPECT_FALSE(p->isVisible());
                 });
    }
}

} // namespace
