// The control kit: a control of each kind comes named, with its text where the kind shows one, and
// its colours land on the roles asked for only (a frame passes them on to what it holds).
#include "forms/CtrlKit.h"

#include <QCheckBox>
#include <QColor>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <gtest/gtest.h>

TEST(CtrlKit, MakesNamedControlsWithTheirTexts)
{
    QWidget w;
    auto *l = CtrlMake<QLabel>(&w, QStringLiteral("lblTag"), QStringLiteral("<b>Tag</b>"));
    auto *b = CtrlMake<QPushButton>(&w, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    auto *o = CtrlMake<QRadioButton>(&w, QStringLiteral("optUnit"), 2, QStringLiteral("Metric"));
    auto *c = CtrlMake<QCheckBox>(&w, QStringLiteral("chkOpt"), QStringLiteral("On"));
    auto *g = CtrlMake<QGroupBox>(&w, QStringLiteral("fraMetr"), QStringLiteral(" Meter "));
    auto *e = CtrlMake<QLineEdit>(&w, QStringLiteral("txtFctr"), 1);
    auto *p = CtrlMake<QWidget>(&w, QString());
    EXPECT_EQ(l->parent(), &w);
    EXPECT_EQ(l->text(), QStringLiteral("<b>Tag</b>"));
    EXPECT_EQ(l->textFormat(), Qt::PlainText);
    EXPECT_EQ(b->text(), QStringLiteral("OK"));
    EXPECT_EQ(o->objectName(), QStringLiteral("optUnit(2)"));
    EXPECT_EQ(o->text(), QStringLiteral("Metric"));
    EXPECT_EQ(c->text(), QStringLiteral("On"));
    EXPECT_EQ(g->title(), QStringLiteral(" Meter "));
    EXPECT_EQ(e->objectName(), QStringLiteral("txtFctr(1)"));
    EXPECT_TRUE(e->text().isEmpty());
    EXPECT_TRUE(p->objectName().isEmpty());
    EXPECT_EQ(w.findChild<QLineEdit *>(QStringLiteral("txtFctr(1)")), e);
    EXPECT_EQ(CtrlIndx(QStringLiteral("pnlRmap"), 0), QStringLiteral("pnlRmap(0)"));
}

TEST(CtrlKit, ColoursLandOnTheRolesAskedFor)
{
    QWidget w;
    auto *pPanl = CtrlMake<QWidget>(&w, QStringLiteral("pnlRow"));
    auto *pBox = CtrlMake<QLineEdit>(pPanl, QStringLiteral("txtRow"));
    const QColor cBase = pBox->palette().color(QPalette::Base);
    const QColor cGren(0xC0, 0xFF, 0xC0), cBlue(0, 0, 255);

    // A frame's window colour only: the box in it keeps its own background.
    CtrlBack(pPanl, cGren, {QPalette::Window});
    EXPECT_EQ(pPanl->palette().color(QPalette::Window), cGren);
    EXPECT_TRUE(pPanl->autoFillBackground());
    EXPECT_EQ(pBox->palette().color(QPalette::Base), cBase);

    // All roles by default; a box's base without a fill.
    auto *l = CtrlMake<QLabel>(&w, QStringLiteral("lblStat"));
    CtrlFore(l, cBlue);
    CtrlBack(l, cGren);
    for (const auto r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        EXPECT_EQ(l->palette().color(r), cBlue);
    for (const auto r : {QPalette::Window, QPalette::Base, QPalette::Button})
        EXPECT_EQ(l->palette().color(r), cGren);
    CtrlBack(pBox, cBlue, {QPalette::Base}, false);
    EXPECT_EQ(pBox->palette().color(QPalette::Base), cBlue);
    EXPECT_FALSE(pBox->autoFillBackground());
    CtrlFore(nullptr, cBlue);
    CtrlBack(nullptr, cBlue);
    CtrlBold(l);
    EXPECT_TRUE(l->font().bold());
}
