// A value box of fixed width that must widen for its value takes the boxes of its column along, in
// its own window only: the column and the captions beside it stay straight.
#include "forms/CtrlFit.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

constexpr int BoxW = 40;
const QString Long = QStringLiteral("5.607996E-42");

// Two columns of three rows, each row a frame holding its value box and caption, as the detail
// windows lay their values out.
struct Colms {
    QWidget *pForm = nullptr;
    std::array<std::array<QLineEdit *, 3>, 2> aBox{};
    std::array<std::array<QLabel *, 3>, 2> aCptn{};
};

Colms Make(QWidget *pParent = nullptr)
{
    Colms k;
    k.pForm = new QWidget(pParent);
    auto *g = new QGridLayout(k.pForm);
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 3; ++r) {
            auto *pRow = new QWidget(k.pForm);
            auto *h = new QHBoxLayout(pRow);
            h->setContentsMargins(0, 0, 0, 0);
            k.aBox[c][r] = new QLineEdit(QStringLiteral("0"), pRow);
            k.aBox[c][r]->setFixedWidth(BoxW);
            k.aCptn[c][r] = new QLabel(QStringLiteral("Temperature"), pRow);
            h->addWidget(k.aBox[c][r]);
            h->addWidget(k.aCptn[c][r], 1);
            g->addWidget(pRow, r, c);
        }
    CtrlFitWatch(k.pForm);
    return k;
}

void Settle(QWidget *w)
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        if (w->layout())
            w->layout()->activate();
    }
}

int Left(const QWidget *p, const QWidget *pForm) { return p->mapTo(pForm, QPoint(0, 0)).x(); }

} // namespace

// The value comes while the window shows, or before it first shows (where a box stands is known
// only then).
TEST(CtrlFit, AWidenedBoxTakesItsColumnAlongAndTheCaptionsStayStraight)
{
    for (const bool bBefore : {false, true}) {
        SCOPED_TRACE(bBefore ? "before the show" : "while shown");
        Colms k = Make();
        std::unique_ptr<QWidget> own(k.pForm);
        if (bBefore)
            k.aBox[0][1]->setText(Long);
        k.pForm->show();
        // As the framework's own watch does at a window's first show.
        CtrlFitWatch(k.pForm);
        Settle(k.pForm);
        if (!bBefore)
            k.aBox[0][1]->setText(Long);
        Settle(k.pForm);
        const int n = k.aBox[0][1]->width();
        EXPECT_GE(n, BoxWdth(k.aBox[0][1], Long));
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(k.aBox[0][r]->width(), n) << "row " << r;
            EXPECT_EQ(Left(k.aCptn[0][r], k.pForm), Left(k.aCptn[0][1], k.pForm)) << "row " << r;
            // The other column keeps its width.
            EXPECT_EQ(k.aBox[1][r]->width(), BoxW) << "row " << r;
        }
    }
}

// Two child windows of one main window lie at the same place: a box of the one leaves the other's
// column alone.
TEST(CtrlFit, TheColumnEndsWithItsWindow)
{
    QMdiArea area;
    area.resize(1200, 800);
    Colms a = Make(), b = Make();
    QMdiSubWindow *pa = area.addSubWindow(a.pForm), *pb = area.addSubWindow(b.pForm);
    area.show();
    pa->move(0, 0);
    pb->move(0, 0);
    pa->show();
    pb->show();
    Settle(a.pForm);
    Settle(b.pForm);
    ASSERT_EQ(a.aBox[0][0]->mapTo(&area, QPoint(0, 0)), b.aBox[0][0]->mapTo(&area, QPoint(0, 0)));
    a.aBox[0][2]->setText(Long);
    Settle(a.pForm);
    EXPECT_GT(a.aBox[0][0]->width(), BoxW);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(b.aBox[0][r]->width(), BoxW) << "row " << r;
}
