// Message boxes and dialogs of their own are wide enough for the frame to show their whole title,
// however short their text.
#include "platform/MsgBox.h"
#include "tests/support/SeamRec.h"
#include "tests/support/WdgtUtil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The title in bold beside an icon and three frame buttons of at least 20 pixels each.
int TitlLeast(const QWidget *w)
{
    QFont f = w->font();
    f.setBold(true);
    return QFontMetrics(f).horizontalAdvance(w->windowTitle()) + 4 * 20;
}

TEST(MsgBoxWdth, AShortTextKeepsTheTitleWhole)
{
    MsgBoxHookSet(nullptr);
    int nWdth = 0, nLeast = 0;
    ModalDo([&](QWidget *w) {
        nLeast = TitlLeast(w);
        (void)QTest::qWaitFor([&] { return w->width() >= nLeast; }, 5000);
        nWdth = w->width();
        if (auto *b = qobject_cast<QMessageBox *>(w))
            b->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(MsgBox(QStringLiteral("Done."), vbOKOnly, QStringLiteral("Upload is finished for every meter")), vbOK);
    SeamDfltInstall();
    EXPECT_GE(nWdth, nLeast);
}

TEST(MsgBoxWdth, ADialogOfItsOwnGrowsToItsTitle)
{
    DlgTitlFitInstall();
    QDialog d;
    d.setWindowTitle(QStringLiteral("Archive Print Range and Format Selector"));
    d.resize(60, 40);
    d.show();
    (void)QTest::qWaitFor([&] { return d.width() >= TitlLeast(&d); }, 5000);
    EXPECT_GE(d.width(), TitlLeast(&d));
    // A dialog of fixed size is widened as well.
    QDialog f;
    f.setWindowTitle(d.windowTitle());
    f.setFixedSize(60, 40);
    f.show();
    (void)QTest::qWaitFor([&] { return f.width() >= TitlLeast(&f); }, 5000);
    EXPECT_GE(f.width(), TitlLeast(&f));
}

} // namespace
