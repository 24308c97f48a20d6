// The child-window framework: common set-up, placement, colour presets and the two wording helpers.
#include "model/DomnText.h"
#include "start/ApplInit.h"
#include "tests/support/ShellTestEnv.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <cstdlib>

namespace {
QColor Back(QWidget *p) { return p->palette().color(QPalette::Base); }
QColor Fore(QWidget *p) { return p->palette().color(QPalette::Text); }
} // namespace

TEST(ShellForm, WinColrIsBlueGreenRed)
{
    EXPECT_EQ(WinColr(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(WinColr(0xE0FFFF), QColor(255, 255, 224));
    EXPECT_EQ(WinColr(0x004080), QColor(128, 64, 0));
}

TEST(ShellForm, StylIdntColoursTheMeterTag)
{
    QLineEdit ctl;
    struct Case { bool tag; int32_t opts, alrm; uint32_t back, fore; } cases[] = {
        {true, 0x8000, 0, 0x008000, 0xFFFFFF}, // enabled, no alarm: green
        {true, 0x8000, 4, 0x0000FF, 0xFFFFFF}, // alarmed: red
        {true, 0x0000, 4, 0x000000, 0xFFFFFF}, // disabled: black whatever the alarms
        {false, 0x8000, 4, 0xE0FFFF, 0x004080},
    };
    for (const Case &c : cases) {
        StylIdnt(&ctl, c.tag, c.opts, c.alrm);
        EXPECT_EQ(Back(&ctl), WinColr(c.back)) << c.opts << " " << c.alrm;
        EXPECT_EQ(Fore(&ctl), WinColr(c.fore));
        EXPECT_TRUE(ctl.font().bold());
    }
}

TEST(ShellForm, PresetsLockAndTabStop)
{
    QLineEdit ctl;
    StylDspl(&ctl, false, true);
    EXPECT_TRUE(ctl.isReadOnly());
    EXPECT_FALSE(ctl.focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(Fore(&ctl), WinColr(0x0000FF));
    StylDspl(&ctl, true, true);
    EXPECT_TRUE(ctl.focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(Back(&ctl), WinColr(0x0000FF));
    EXPECT_EQ(Fore(&ctl), WinColr(0x00FFFF));
    StylEdit(&ctl, true);
    EXPECT_EQ(Fore(&ctl), WinColr(0x0000FF));
    StylEdit(&ctl, false);
    EXPECT_EQ(Fore(&ctl), WinColr(0xFF0000));
    // A label has no read-only property: the preset leaves it alone.
    QLabel lbl;
    StylIndc(&lbl);
    EXPECT_EQ(lbl.palette().color(QPalette::Window), WinColr(0x000000));
    StylIndc(nullptr);
}

TEST(ShellForm, WordingHelpers)
{
    EXPECT_EQ(PrmIName(0, 1, true), QStringLiteral("Flow rate"));
    EXPECT_EQ(PrmIName(1, 1, false), QStringLiteral("pulse frequency"));
    EXPECT_EQ(PrmIName(0, 0, false), QStringLiteral("differential pressure"));
    Appl.UsEnglish = true;
    EXPECT_EQ(QStringLiteral("Vapo") + VapoSpel() + QStringLiteral("r"), QStringLiteral("Vapor"));
    Appl.UsEnglish = false;
    EXPECT_EQ(QStringLiteral("Vapo") + VapoSpel() + QStringLiteral("r"), QStringLiteral("Vapour"));
    Appl.UsEnglish = true;
}

// A child window that places itself in its load handler, as every window does.
class PlacedForm : public QWidget {
public:
    PlacedForm(QSize sz, int16_t x, int16_t y)
    {
        resize(sz);
        FormInit(this);
        FormPlace(this, x, y);
    }
};

TEST_F(ShellTest, FormInitTakesIconAndLabelLook)
{
    QWidget bare;
    FormInit(&bare); // no optional labels: only the icon
    EXPECT_EQ(bare.windowIcon().cacheKey(), Main()->windowIcon().cacheKey());
    QWidget form;
    auto *pStat = new QLabel(&form);
    pStat->setObjectName(QStringLiteral("lblMbusStat"));
    auto *pNote = new QLabel(&form);
    pNote->setObjectName(QStringLiteral("lblNote"));
    FormInit(&form);
    EXPECT_EQ(pStat->palette().color(QPalette::Window), WinColr(0x80FF80));
    EXPECT_EQ(pStat->palette().color(QPalette::WindowText), WinColr(0xFF0000));
    EXPECT_TRUE(pStat->font().bold());
    EXPECT_EQ(pNote->palette().color(QPalette::Window), WinColr(0xE0FFFF));
    EXPECT_TRUE(pNote->font().bold());
}

TEST_F(ShellTest, FormPlaceInsideTheClientArea)
{
    Main()->resize(1000, 700);
    QCoreApplication::processEvents();
    QWidget *pView = Main()->MdiArea()->viewport();
    const QSize area = pView->size();

    // A child window as large as the client area sits at 0, 0.
    FormMakerSet(QStringLiteral("frmCnfgSite"), [] { return new PlacedForm(QSize(100, 100), 0, 0); });
    m_forms.append(QStringLiteral("frmCnfgSite"));
    QWidget *pForm = FormOpen(QStringLiteral("frmCnfgSite"));
    ASSERT_NE(pForm, nullptr);
    auto *pSub = qobject_cast<QMdiSubWindow *>(pForm->parentWidget());
    ASSERT_NE(pSub, nullptr);
    pSub->resize(area);
    FormPlace(pForm, 0, 0);
    EXPECT_EQ(pSub->pos(), QPoint(0, 0));
    // Right and bottom edges.
    pSub->resize(200, 100);
    FormPlace(pForm, 10, 10);
    EXPECT_EQ(pSub->pos(), QPoint(area.width() - 200, area.height() - 100));
    // Larger than the client area: centred would put its title bar out of reach; it keeps the
    // top-left corner instead.
    pSub->resize(area.width() + 300, area.height() + 200);
    FormPlace(pForm, 0, 0);
    EXPECT_EQ(pSub->pos(), QPoint(0, 0));

    // A window that is not a child: right edge, top, relative to the client area on the screen.
    QDialog dlg;
    dlg.resize(200, 100);
    FormPlace(&dlg, 10, -10);
    const QPoint org = pView->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(dlg.frameGeometry().topLeft(), QPoint(org.x() + area.width() - dlg.frameGeometry().width(), org.y()));
}

// A dialog that places itself in its load handler, before its layout has given it its size.
class PlacedDlg : public QDialog {
public:
    PlacedDlg()
    {
        auto *pLayo = new QVBoxLayout(this);
        for (int i = 0; i < 3; ++i)
            pLayo->addWidget(new QLabel(QStringLiteral("A line of some length, number %1").arg(i), this));
        FormInit(this);
        FormPlace(this, 0, 0);
    }
};

TEST_F(ShellTest, DialogOpensCentredOnTheMainWindowAtItsRealSize)
{
    Main()->showNormal();
    Main()->setGeometry(100, 80, 1000, 700);
    QCoreApplication::processEvents();
    QWidget *pView = Main()->MdiArea()->viewport();
    const QRect rArea(pView->mapToGlobal(QPoint(0, 0)), pView->size());
    PlacedDlg dlg;
    dlg.show();
    QCoreApplication::processEvents();
    const QRect r = dlg.frameGeometry();
    EXPECT_LT(r.width(), rArea.width() / 2); // its own size, not a default one
    EXPECT_LE(std::abs(r.center().x() - rArea.center().x()), 1) << r.x() << " in " << rArea.x();
    EXPECT_LE(std::abs(r.center().y() - rArea.center().y()), 1) << r.y() << " in " << rArea.y();
}
