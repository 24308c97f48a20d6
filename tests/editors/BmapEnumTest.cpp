/*
 * Drives the bit-map editor and the enumeration chooser with simulated mouse and key events and
 * checks the values they hand back. Bit-map tests build a record with Editable, pass it to
 * ShowDefn or BmapEdit, and read the result from Defn, the SetVal signal or the record itself.
 * Enumeration tests pass everything through the global EnumWork, which has to be filled before a
 * frmEnum is built or EnumShow is called. Calls that block until their window closes are operated
 * by an action queued beforehand with WhenShown.
 */
#include "editors/frmBmap.h"
#include "editors/frmEnum.h"
#include "tests/support/WdgtUtil.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {
QCheckBox *Box(QWidget *w, int n) { return Ctl<QCheckBox>(w, QStringLiteral("ckbBitv(%1)").arg(n)); }
QLabel *Labl(QWidget *w, int n) { return Ctl<QLabel>(w, QStringLiteral("lblBitv(%1)").arg(n)); }

// An edit mask of -1 has all 32 bits set, so every box starts out editable; tests then narrow the
// record down or add interlocks and colours before showing it.
BmapDefn Editable(int32_t nValu)
{
    BmapDefn d;
    BmapDefnInit(d);
    d.Cptn = QStringLiteral("Options");
    for (int g = 0; g < 4; ++g)
        d.GrupCptn[g] = QStringLiteral("Group %1").arg(g);
    for (int n = 0; n < 32; ++n)
        d.BitLabl[n] = QStringLiteral("Bit label %1").arg(n);
    d.EditMask = -1;
    d.OkStyl = true;
    d.Valu = nValu;
    return d;
}

// Runs fAct on the first visible top-level window named sName as soon as it shows; the window
// may show only after its load handler has yielded to the event loop.
void WhenShown(const QString &sName, std::function<void(QWidget *)> fAct, int nTries = 200)
{
    // The count 200 marks the first look, taken as soon as the event loop runs; later looks come 5
    // ms apart, so giving up takes at least 200 * 5 ms = 1 s. Name and action are copied because
    // this function has returned when the lambda fires; whatever the action captures by reference
    // must still be alive then.
    QTimer::singleShot(nTries == 200 ? 0 : 5, [=] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == sName && w->isVisible()) {
                fAct(w);
                return;
            }
        if (nTries > 0) {
            WhenShown(sName, fAct, nTries - 1);
            return;
        }
        // Windows of that name are closed even if hidden, so that a caller blocked on one of them
        // can get back to its test.
        ADD_FAILURE() << "no window " << sName.toStdString();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == sName)
                w->close();
    });
}
} // namespace

TEST(frmBmap, InterlocksApplyToTheInitialValueAndToClicks)
{
    // From 0x3, bit 0 clears bit 1, which leaves 0x1; the now clear bit 1 adds 0x10 and the clear
    // bit 2 adds 0x8, giving 0x19.
    BmapDefn d = Editable(0x1 | 0x2);
    d.ClerMask[0] = 0x2;  // bit 0 set clears bit 1
    d.SetMask[2] = 0x8;   // bit 2 clear sets bit 3
    d.SetMask[1] = 0x10;  // bit 1 clear sets bit 4 (must not run inside another interlock)
    d.SetColr[0] = 0x0000FF;
    d.ClerColr[0] = 0x00FF00;
    frmBmap ed;
    ed.ShowDefn(d);
    // Shown in bit order: bit 0 clears bit 1 under the guard, so bit 1's own rule sees it clear
    // and, with the guard off again, sets bit 4.
    EXPECT_FALSE(Box(&ed, 1)->isChecked());
    EXPECT_TRUE(Box(&ed, 3)->isChecked());
    EXPECT_EQ(ed.Defn().Valu, 0x1 | 0x8 | 0x10);

    // Clicking bit 0 off then on: on again clears bit 1 once more.
    BmapDefn e = Editable(0x2);
    e.ClerMask[0] = 0x2;
    e.SetMask[1] = 0x10;
    e.SetColr[0] = 0x0000FF;
    e.ClerColr[0] = 0x00FF00;
    frmBmap ed2;
    ed2.ShowDefn(e);
    ASSERT_TRUE(Box(&ed2, 1)->isChecked());
    // Bit 0 starts clear, so this one click sets it. The point (4, 4) aims at the box itself,
    // since the widget's centre may miss a check box's clickable area.
    QTest::mouseClick(Box(&ed2, 0), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(Box(&ed2, 0)->isChecked());
    EXPECT_FALSE(Box(&ed2, 1)->isChecked());
    EXPECT_FALSE(Labl(&ed2, 1)->font().bold());
    EXPECT_TRUE(Labl(&ed2, 0)->font().bold());
    // Colours in the record hold red in the low byte: 0x0000FF appears as QColor(255, 0, 0).
    EXPECT_EQ(Labl(&ed2, 1)->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    EXPECT_EQ(Labl(&ed2, 0)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(ed2.Defn().Valu, 0x1); // bit 1's SetMask is not applied in the same step
    // A label click toggles an enabled box.
    QTest::mouseClick(Labl(&ed2, 5), Qt::LeftButton);
    EXPECT_EQ(ed2.Defn().Valu, 0x1 | 0x20);
    ed2.close();
    ed.close();
}

TEST(frmBmap, ViewOnlyShowsCloseAndEscStillHandsBackTheValue)
{
    BmapDefn d = Editable(0x5);
    d.EditMask = 0;
    // The grey of the group has to win over the set colour, although bit 0 is set in 0x5.
    d.GreyGrup[0] = true;
    d.SetColr[0] = 0x0000FF;
    frmBmap ed;
    QList<int32_t> got;
    QObject::connect(&ed, &frmBmap::SetVal, [&](int32_t v) { got << v; });
    ed.ShowDefn(d);
    for (int n = 0; n < 32; ++n)
        EXPECT_FALSE(Box(&ed, n)->isEnabled());
    auto *ok = Ctl<QPushButton>(&ed, QStringLiteral("cmdOkOk"));
    EXPECT_EQ(ok->text(), QStringLiteral("&Close"));
    EXPECT_FALSE(Ctl<QPushButton>(&ed, QStringLiteral("cmdCncl"))->isVisible());
    EXPECT_EQ(Labl(&ed, 0)->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
    QTest::mouseClick(Labl(&ed, 1), Qt::LeftButton); // not editable: nothing changes
    QTest::keyClick(&ed, Qt::Key_Escape);
    // Exactly one SetVal is expected; had the label click toggled bit 1, the value would be 0x7.
    EXPECT_EQ(got, QList<int32_t>{0x5});
}

TEST(frmBmap, DoneStyleIgnoresEscAndCloseBoxCancels)
{
    BmapDefn d = Editable(0);
    d.OkStyl = false;
    // Created on the heap because closing is expected to delete this editor; the QPointer turns
    // null when that happens.
    auto *ed = new frmBmap;
    QPointer<frmBmap> guard(ed);
    int nSet = 0, nUnld = 0;
    QObject::connect(ed, &frmBmap::SetVal, [&](int32_t) { ++nSet; });
    QObject::connect(ed, &frmBmap::Unloaded, [&] { ++nUnld; });
    ed->ShowDefn(d);
    EXPECT_EQ(Ctl<QPushButton>(ed, QStringLiteral("cmdOkOk"))->text(), QStringLiteral("&Done"));
    QTest::keyClick(ed, Qt::Key_Escape);
    EXPECT_TRUE(ed->isVisible());
    ed->close();
    EXPECT_EQ(nSet, 0);
    EXPECT_EQ(nUnld, 1);
    // A deferred deletion waits for an event loop, and the test runs none here, so it is delivered
    // by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST(frmBmap, LayoutHidesUncaptionedGroupsAndTakesOwnersHelp)
{
    QWidget owner;
    owner.setProperty("HelpCntx", 4711);
    BmapDefn d = Editable(0);
    // A single space keeps a group visible with an empty title, while an empty string hides the
    // group.
    d.GrupCptn = {QStringLiteral(" "), QStringLiteral(" "), QString(), QString()};
    d.Ownr = &owner;
    frmBmap ed;
    ed.ShowDefn(d);
    EXPECT_TRUE(Ctl<QGroupBox>(&ed, QStringLiteral("fraByte(0)"))->isVisible());
    EXPECT_TRUE(Ctl<QGroupBox>(&ed, QStringLiteral("fraByte(1)"))->isVisible());
    EXPECT_FALSE(Ctl<QGroupBox>(&ed, QStringLiteral("fraByte(2)"))->isVisible());
    EXPECT_FALSE(Ctl<QGroupBox>(&ed, QStringLiteral("fraByte(3)"))->isVisible());
    EXPECT_TRUE(Ctl<QGroupBox>(&ed, QStringLiteral("fraByte(0)"))->title().isEmpty());
    const int nFrame = Ctl<QGroupBox>(&ed, QStringLiteral("fraByte(0)"))->width();
    EXPECT_EQ(ed.width(), nFrame + 240 / 15);
    EXPECT_EQ(ed.HelpCntx(), 4711);

    // A second record on a loaded editor shows only after Form_Rfsh.
    BmapDefn e = d;
    e.Valu = 0x1;
    ed.ShowDefn(e);
    EXPECT_FALSE(Box(&ed, 0)->isChecked());
    ed.Form_Rfsh(false);
    EXPECT_TRUE(Box(&ed, 0)->isChecked());
    ed.close();
}

// A clear bit named by the system's button-text colour follows the scheme the user has, whatever
// it is; a set bit keeps its own colour.
TEST(frmBmap, ClearBitsTakeTheSystemsButtonTextColour)
{
    // The palette is shared by the whole application, so it is put back at the end; otherwise
    // later tests would inherit the changed colour.
    const QPalette old = QApplication::palette();
    QPalette pal = old;
    pal.setColor(QPalette::ButtonText, QColor(10, 20, 30));
    QApplication::setPalette(pal);
    BmapDefn d = Editable(0x1);
    d.ClerColr.fill(BmapBtnText);
    d.SetColr.fill(0x0000FF);
    frmBmap ed;
    ed.ShowDefn(d);
    EXPECT_EQ(Labl(&ed, 1)->palette().color(QPalette::WindowText), QColor(10, 20, 30));
    EXPECT_EQ(Labl(&ed, 0)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    ed.close();
    QApplication::setPalette(old);
}

TEST(frmBmap, ModalEditDisablesOwnerAndStoresOnlyOnOk)
{
    // Both window kinds go through the same three edits, and d carries over between them: the 0x14
    // stored by the first is the start value of the other two.
    for (bool bMod : {false, true}) {
        QWidget owner;
        owner.show();
        const QString sName = bMod ? QStringLiteral("frmBmap_Mod") : QStringLiteral("frmBmap");
        BmapDefn d = Editable(0x10);
        d.Ownr = &owner;
        bool bOwnerWasDisabled = false;
        // Queued first because BmapEdit returns only when the editor is done, which also keeps the
        // captured locals alive. Toggling bit 2 turns 0x10 into 0x14.
        WhenShown(sName, [&](QWidget *w) {
            bOwnerWasDisabled = !owner.isEnabled();
            QTest::mouseClick(Box(w, 2), Qt::LeftButton, {}, QPoint(4, 4));
            QTest::mouseClick(Ctl<QPushButton>(w, QStringLiteral("cmdOkOk")), Qt::LeftButton);
        });
        EXPECT_TRUE(BmapEdit(d, bMod));
        EXPECT_EQ(d.Valu, 0x14);
        EXPECT_TRUE(bOwnerWasDisabled);
        EXPECT_TRUE(owner.isEnabled());

        // Bit 3 is toggled in the editor, but Cancel drops it, so the call returns false and d
        // keeps 0x14.
        WhenShown(sName, [&](QWidget *w) {
            QTest::mouseClick(Box(w, 3), Qt::LeftButton, {}, QPoint(4, 4));
            QTest::mouseClick(Ctl<QPushButton>(w, QStringLiteral("cmdCncl")), Qt::LeftButton);
        });
        EXPECT_FALSE(BmapEdit(d, bMod));
        EXPECT_EQ(d.Valu, 0x14);

        WhenShown(sName, [&](QWidget *w) {
            QTest::mouseClick(Ctl<QPushButton>(w, QStringLiteral("cmdOkOk")), Qt::LeftButton);
        });
        EXPECT_FALSE(BmapEdit(d, bMod)); // OK without a change is no change
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

namespace {
// Resets EnumWork and describes its panel 0. Labels and the bits of nDsbl go by item, counted from
// 0, whereas nSlct is a value: with nFrst 2, item 2 stands for value 4.
void EnumFill(int16_t nFrst, int16_t nLast, int16_t nSlct, int32_t nDsbl = 0)
{
    EnumWork = EnumDefn();
    EnumWork.Cptn = QStringLiteral("Volume Unit");
    EnumWork.FrstValu = nFrst;
    EnumWork.LastValu = nLast;
    EnumWork.PnlCptn[0] = QStringLiteral(" ");
    for (int k = 0; k <= nLast - nFrst; ++k)
        EnumWork.ItemLabl[0][k] = QStringLiteral("Item %1").arg(k);
    EnumWork.NormColr[0] = EnumNormColr;
    EnumWork.SlctColr[0] = EnumSlctColr;
    EnumWork.DsblMask[0] = nDsbl;
    EnumWork.SlctValu[0] = nSlct;
}
} // namespace

TEST(frmEnum, LayoutByRange)
{
    // Expected sizes are divided by 15 to get pixels: four items need 300 * 4 + 390 = 1590, or 106
    // pixels. Widths are lower limits.
    struct Case { int16_t last; bool twoCols; int pnlH; int minW; } cases[] = {
        {3, false, 1590, 1800}, {13, false, 300 * 14 + 390, 1800}, {14, true, 300 + 390, 3600},
        {27, true, 4590, 3600},
    };
    for (const Case &c : cases) {
        EnumFill(0, c.last, 0);
        frmEnum f;
        auto *pnl = Ctl<QGroupBox>(&f, QStringLiteral("pnlItmv(0)"));
        EXPECT_EQ(pnl->height(), c.pnlH / 15) << c.last;
        EXPECT_GE(pnl->width(), c.minW / 15) << c.last;
        // The form is not shown in this test, so isVisible would be false throughout; isVisibleTo
        // tells whether the control would appear with the form.
        EXPECT_FALSE(Ctl<QGroupBox>(&f, QStringLiteral("pnlItmv(1)"))->isVisibleTo(&f));
        auto *b0 = Ctl<QRadioButton>(&f, QStringLiteral("rdbBitv(0)"));
        if (c.last >= 14) {
            auto *b14 = Ctl<QRadioButton>(&f, QStringLiteral("rdbBitv(14)"));
            EXPECT_EQ(b14->y(), b0->y()) << "second column starts at the top";
            EXPECT_GT(b14->x(), b0->x());
        }
        // The button just past the last item must be hidden; the case with 28 items is left out
        // because it fills both columns of 14.
        if (c.last < 27) {
            EXPECT_FALSE(Ctl<QRadioButton>(&f, QStringLiteral("rdbBitv(%1)").arg(c.last + 1))->isVisibleTo(&f));
        }
        EXPECT_TRUE(b0->isChecked());
    }
}

TEST(frmEnum, ChoosesSkipsDisabledAndCloseBoxKeepsTheValue)
{
    EnumFill(2, 8, 3, 1 << 2); // item 2 (value 4) disabled
    WhenShown(QStringLiteral("frmEnum"), [](QWidget *w) {
        QTest::mouseClick(Labl(w, 2), Qt::LeftButton); // disabled: nothing
        EXPECT_EQ(EnumWork.SlctValu[0], 3);
        QTest::mouseClick(Labl(w, 5), Qt::LeftButton);
        EXPECT_TRUE(Ctl<QRadioButton>(w, QStringLiteral("rdbBitv(5)"))->isChecked());
        EXPECT_FALSE(Ctl<QRadioButton>(w, QStringLiteral("rdbBitv(1)"))->isChecked());
        EXPECT_TRUE(Labl(w, 5)->font().bold());
        EXPECT_FALSE(Labl(w, 1)->font().bold());
        w->close();
    });
    EnumShow();
    // Label 5 stands for value 2 + 5 = 7, and closing the window without the Done button keeps
    // that choice.
    EXPECT_EQ(EnumWork.SlctValu[0], 7);

    EnumFill(0, 3, 1);
    WhenShown(QStringLiteral("frmEnum"), [](QWidget *w) {
        QTest::mouseClick(Ctl<QRadioButton>(w, QStringLiteral("rdbBitv(3)")), Qt::LeftButton, {}, QPoint(4, 4));
        QTest::mouseClick(Ctl<QPushButton>(w, QStringLiteral("cmdDone")), Qt::LeftButton);
    });
    EnumShow();
    EXPECT_EQ(EnumWork.SlctValu[0], 3);
}
