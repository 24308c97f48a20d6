// The splash: its texts and timer by record, growing to a large picture, where the picture,
// title and lower text go, and what it paints.
#include "about/CSplashDialog.h"
#include "tests/about/AboutTestUtil.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>

namespace {

QPushButton *Butn(QDialog &d, const char *pName) { return d.findChild<QPushButton *>(QLatin1String(pName)); }

TEST(Splash, RecordDecidesTextsTimerAndButtons)
{
    struct Case { int32_t nBeta; const char *pVrsn; int nPrd; QString sLowr; };
    const QString sWarn =
        QStringLiteral("This is a Beta version of this program. Not for production use and without warranty.\n");
    const Case cases[] = {
        {0, "2.7.0", 3000, QStringLiteral("Version: 2.7.0")},
        {0, nullptr, 3000, QString()},
        {1, "2.7.0", 400, sWarn + QStringLiteral("Version: 2.7.0")},
        {1, nullptr, 400, sWarn},
        {0x100, "1", 3000, QStringLiteral("Version: 1")}, // only the first byte counts
    };
    for (const Case &c : cases) {
        TvSplashInfo info{};
        info.Beta = c.nBeta;
        info.Titl = "Prog";
        info.Vrsn = c.pVrsn;
        info.BackClr = 0x00332211;
        CSplashDialog d;
        d.m_pInfo = &info;
        d.OnInitDialog();
        EXPECT_EQ(d.m_nTimerPrd, c.nPrd) << c.nBeta;
        EXPECT_NE(d.m_nTimer, 0);
        EXPECT_EQ(d.m_sLowr, c.sLowr) << c.nBeta;
        EXPECT_EQ(d.m_sTitl, QStringLiteral("Prog"));
        EXPECT_EQ(d.m_clrBack, QColor(0x11, 0x22, 0x33)); // 0x00BBGGRR
        EXPECT_EQ(Butn(d, "1")->isHidden(), c.nBeta != 1);
        EXPECT_EQ(Butn(d, "2")->isHidden(), c.nBeta != 1);
    }
}

TEST(Splash, LargePictureGrowsAboutTheCentreAndMovesTheButtons)
{
    QPixmap pict(900, 700);
    pict.fill(Qt::green);
    TvSplashInfo info{};
    info.Beta = 1;
    info.Pict = &pict;
    CSplashDialog d;
    const QPoint ptCntr = d.geometry().center();
    d.m_pInfo = &info;
    d.OnInitDialog();
    EXPECT_EQ(d.size(), QSize(900, 700));
    EXPECT_LE((d.geometry().center() - ptCntr).manhattanLength(), 2);
    QPushButton *pOK = Butn(d, "1"), *pCncl = Butn(d, "2");
    const int w = pOK->width(), h = pOK->height();
    EXPECT_EQ(pOK->pos(), QPoint(h / 2, 700 - h - h / 2));
    EXPECT_EQ(pCncl->geometry(), QRect(w + 2 * (h / 2), 700 - h - h / 2, w, h));
}

TEST(Splash, SmallPictureLeavesTheSizeAndButtonsAlone)
{
    QPixmap pict(16, 16);
    pict.fill(Qt::green);
    TvSplashInfo info{};
    info.Pict = &pict;
    CSplashDialog d;
    const QRect rcOld = d.geometry();
    const QRect rcOK = Butn(d, "1")->geometry();
    d.m_pInfo = &info;
    d.OnInitDialog();
    EXPECT_EQ(d.geometry(), rcOld);
    EXPECT_EQ(Butn(d, "1")->geometry(), rcOK);
}

TEST(Splash, PictureScalesToTheSideThatLeavesLessRoom)
{
    // Picture 100 by 100: the window exceeds it more in width than in height -> full height,
    // right-aligned; otherwise (equal room included) -> full width, bottom-aligned.
    struct Case { QSize szWnd, szPict; QRect rcExp; };
    const Case cases[] = {
        {{300, 200}, {100, 100}, {100, 0, 200, 200}},
        {{200, 300}, {100, 100}, {0, 100, 200, 200}},
        {{420, 340}, {320, 240}, {0, 25, 420, 315}}, // equal room: full width
        {{400, 300}, {320, 240}, {0, 0, 400, 300}},
        {{500, 300}, {320, 240}, {100, 0, 400, 300}},
        {{330, 400}, {320, 240}, {0, 152, 330, 248}}, // 240 * 330 / 320 = 247.5 rounds to 248
    };
    for (const Case &c : cases) {
        QPixmap pict(c.szPict);
        pict.fill(Qt::green);
        TvSplashInfo info{};
        info.Pict = &pict;
        CSplashDialog d;
        d.m_pInfo = &info;
        d.OnInitDialog();
        d.resize(c.szWnd);
        EXPECT_EQ(d.PictRect(), c.rcExp) << c.szWnd.width() << "x" << c.szWnd.height();
    }
}

TEST(Splash, TextPlaces)
{
    TvSplashInfo info{};
    info.Titl = "Prog";
    info.TitlTop = 25;
    info.TitlLeft = 10;
    info.Vrsn = "2.7.0";
    CSplashDialog d;
    d.m_pInfo = &info;
    d.OnInitDialog();
    d.resize(400, 300);
    EXPECT_EQ(d.TitlRect().topLeft(), QPoint(40, 75));
    EXPECT_GT(d.TitlRect().width(), 0);
    // The record is read again when painted: a moved title moves at once.
    info.TitlTop = 50;
    EXPECT_EQ(d.TitlRect().top(), 150);
    // Lower text: from half a button height to the Cancel button's right edge, from 45 % of the
    // height (in twentieths) plus 2 down to the Cancel button's top.
    QPushButton *pCncl = Butn(d, "2");
    const QRect rc = d.LowrRect();
    EXPECT_EQ(rc.left(), pCncl->height() / 2);
    EXPECT_EQ(rc.right() + 1, pCncl->x() + pCncl->width());
    EXPECT_EQ(rc.top(), 9 * (300 / 20) + 2);
    EXPECT_EQ(rc.bottom() + 1, pCncl->y());
}

TEST(Splash, PaintsBackgroundPictureAndTexts)
{
    QPixmap pict(10, 10);
    pict.fill(QColor(0, 255, 0));
    TvSplashInfo info{};
    info.Titl = "WWWWWWWW";
    info.TitlTop = 0;
    info.TitlLeft = 0;
    info.Pict = &pict;
    info.BackClr = 0x00FF8000; // blue 255, green 128, red 0
    CSplashDialog d;
    d.m_pInfo = &info;
    d.OnInitDialog();
    d.resize(300, 200);
    QImage img(d.size(), QImage::Format_RGB32);
    d.render(&img);
    // More room across than down: the picture fills the height at the right edge.
    EXPECT_EQ(d.PictRect(), QRect(100, 0, 200, 200));
    EXPECT_EQ(QColor(img.pixel(50, 190)), QColor(0, 128, 255));
    EXPECT_EQ(QColor(img.pixel(150, 190)), QColor(0, 255, 0));
    // Some of the title's pixels are white.
    bool bWhite = false;
    const QRect rcTitl = d.TitlRect();
    for (int y = rcTitl.top(); y <= rcTitl.bottom() && !bWhite; ++y)
        for (int x = rcTitl.left(); x <= rcTitl.right() && !bWhite; ++x)
            bWhite = QColor(img.pixel(x, y)) == QColor(255, 255, 255);
    EXPECT_TRUE(bWhite);
}

TEST(Splash, WithoutRecord)
{
    CSplashDialog d;
    d.OnInitDialog();
    EXPECT_EQ(d.m_sTitl, QStringLiteral("Error No Data"));
    EXPECT_EQ(d.m_sLowr, QString());
    EXPECT_EQ(d.m_clrBack, QColor(0, 0, 0));
    EXPECT_EQ(d.m_nTimerPrd, 3000);
    // The library's own picture, 320 by 240.
    EXPECT_EQ(d.m_pict.size(), QSize(320, 240));
    EXPECT_GE(d.width(), 320);
    EXPECT_GE(d.height(), 240);
}

} // namespace
