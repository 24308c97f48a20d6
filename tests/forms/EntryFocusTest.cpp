#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "platform/MsgBox.h"
#include "tests/support/SeamRec.h"
#include "tests/support/WdgtUtil.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A dialog with one checked field (0..100, a warning from 90 on that still accepts), a second
// field that records its checks, and a default button.
struct Form : QDialog {
    QLineEdit *txtValu = new QLineEdit(this);
    QLineEdit *txtOthr = new QLineEdit(this);
    QPushButton *cmdDone = new QPushButton(QStringLiteral("Done"), this);
    int nValu = 10;
    int nOthrChecks = 0;
    int nDoneClicks = 0;
    QStringList notes;

    Form()
    {
        txtValu->setObjectName(QStringLiteral("txtValu"));
        txtOthr->setObjectName(QStringLiteral("txtOthr"));
        cmdDone->setObjectName(QStringLiteral("cmdDone"));
        cmdDone->setDefault(true);
        auto *lay = new QVBoxLayout(this);
        lay->addWidget(txtValu);
        lay->addWidget(txtOthr);
        lay->addWidget(cmdDone);
        connect(cmdDone, &QPushButton::clicked, this, [this] { ++nDoneClicks; });
        txtValu->setText(QString::number(nValu));
        txtOthr->setText(QStringLiteral("x"));
        FieldBind(txtValu, {[this] { notes << QStringLiteral("Between 0 and 100"); },
                            [this] { ValuLost(); },
                            [this] { return QString::number(nValu); }});
        FieldBind(txtOthr, {{}, [this] { ++nOthrChecks; }, [] { return QStringLiteral("x"); }});
    }

    void ValuLost()
    {
        bool ok = false;
        const int v = txtValu->text().toInt(&ok);
        if (!ok || v < 0 || v > 100) {
            MsgBox(QStringLiteral("Value must be between 0 and 100"), vbExclamation);
            FocusBack(txtValu);
            return;
        }
        nValu = v;
        if (v >= 90) {
            MsgBox(QStringLiteral("A value that high is unusual"), vbInformation);
            FocusRedo(focusWidget(), txtValu);
        }
    }

    void Up()
    {
        show();
        QApplication::setActiveWindow(this);
        ASSERT_TRUE(QTest::qWaitForWindowActive(this));
    }
};

void Type(QLineEdit *e, const char *text)
{
    e->setFocus(Qt::OtherFocusReason);
    e->selectAll();
    QTest::keyClicks(e, QString::fromLatin1(text));
}

} // namespace

TEST(EntryFocus, ButtonWaitsForAValidField)
{
    struct Case { const char *text; bool fail; int stored; int boxes; const char *focus; } cases[] = {
        {"150", true, 10, 1, "txtValu"},  // refused: one message, the field keeps the focus
        {"abc", true, 10, 1, "txtValu"},
        {"42", false, 42, 0, "cmdDone"},
        {"95", false, 95, 1, "cmdDone"},  // warned once, accepted, the button gets the focus
    };
    for (const Case &c : cases) {
        Form f;
        f.Up();
        Type(f.txtValu, c.text);
        MsgBoxRec rec;
        EXPECT_EQ(FocusTest(f.cmdDone), c.fail) << c.text;
        EXPECT_EQ(rec.calls.size(), c.boxes) << c.text;
        EXPECT_EQ(f.nValu, c.stored) << c.text;
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.focus)) << c.text;
        EXPECT_EQ(FocusFail, c.fail);
    }
}

TEST(EntryFocus, ClickOnARefusingFieldWarnsOnceAndIsDropped)
{
    Form f;
    f.Up();
    int nRun = 0;
    QObject::connect(f.cmdDone, &QPushButton::clicked, &f, [&] {
        if (!FocusTest(f.cmdDone))
            ++nRun;
    });
    Type(f.txtValu, "150");
    MsgBoxRec rec;
    QTest::mouseClick(f.cmdDone, Qt::LeftButton);
    EXPECT_EQ(rec.calls.size(), 1);
    EXPECT_EQ(nRun, 0);
    EXPECT_EQ(QApplication::focusWidget(), f.txtValu);
    // Once the entry is mended the next click goes through.
    Type(f.txtValu, "20");
    QTest::mouseClick(f.cmdDone, Qt::LeftButton);
    EXPECT_EQ(nRun, 1);
    EXPECT_EQ(f.nValu, 20);
    EXPECT_EQ(rec.calls.size(), 1);
}

TEST(EntryFocus, RefusedFieldTakesTheFocusBackFromAnotherField)
{
    Form f;
    f.Up();
    Type(f.txtValu, "-5");
    MsgBoxRec rec;
    f.txtOthr->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(rec.Prompts(), QStringList{QStringLiteral("Value must be between 0 and 100")});
    EXPECT_EQ(QApplication::focusWidget(), f.txtValu);
    // The other field never really held the focus, so it did not check anything.
    EXPECT_EQ(f.nOthrChecks, 0);
    // Once the value is fixed, leaving works and the other field checks in turn.
    Type(f.txtValu, "7");
    f.txtOthr->setFocus(Qt::MouseFocusReason);
    f.cmdDone->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(f.nValu, 7);
    EXPECT_EQ(f.nOthrChecks, 1);
    EXPECT_EQ(rec.calls.size(), 1);
}

TEST(EntryFocus, EscRestoresAndEnterCommits)
{
    Form f;
    f.Up();
    MsgBoxRec rec;
    Type(f.txtValu, "77");
    QTest::keyClick(f.txtValu, Qt::Key_Escape);
    EXPECT_EQ(f.txtValu->text(), QStringLiteral("10"));
    EXPECT_EQ(f.nValu, 10);
    EXPECT_TRUE(f.isVisible()); // Esc did not reach the dialog

    Type(f.txtValu, "55");
    f.notes.clear();
    QTest::keyClick(f.txtValu, Qt::Key_Return);
    EXPECT_EQ(f.nValu, 55);
    EXPECT_EQ(QApplication::focusWidget(), f.txtValu);
    EXPECT_EQ(f.txtValu->selectedText(), QStringLiteral("55")); // regained: all selected
    EXPECT_EQ(f.notes.size(), 1);
    EXPECT_EQ(f.nDoneClicks, 0); // the default button did not fire
    EXPECT_TRUE(rec.calls.isEmpty());

    Type(f.txtValu, "500");
    QTest::keyClick(f.txtValu, Qt::Key_Enter);
    EXPECT_EQ(rec.calls.size(), 1);
    EXPECT_EQ(f.nValu, 55);
    EXPECT_EQ(QApplication::focusWidget(), f.txtValu);
    QTest::keyClick(f.txtValu, Qt::Key_Escape);
    EXPECT_EQ(f.txtValu->text(), QStringLiteral("55"));
}

TEST(EntryFocus, ValidateBeforeAStep)
{
    struct Case { const char *text; bool fromOthr; bool fail; int stored; } cases[] = {
        {"150", false, true, 10},
        {"20", false, false, 20},
        {"30", true, false, 30}, // the field is not active: it gets the focus first
        {"300", true, true, 10},
    };
    for (const Case &c : cases) {
        Form f;
        f.Up();
        MsgBoxRec rec;
        (c.fromOthr ? f.txtOthr : f.txtValu)->setFocus(Qt::OtherFocusReason);
        f.txtValu->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(FocusValidate(f.txtValu, f.cmdDone), c.fail) << c.text;
        EXPECT_EQ(f.nValu, c.stored) << c.text;
        EXPECT_EQ(rec.calls.size(), c.fail ? 1 : 0) << c.text;
        EXPECT_EQ(QApplication::focusWidget(), f.txtValu) << c.text;
    }
}

TEST(EntryFocus, GainingFocusSelectsAll)
{
    Form f;
    f.Up();
    f.txtOthr->setText(QStringLiteral("hello"));
    f.txtOthr->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f.txtOthr->selectedText(), QStringLiteral("hello"));
    f.txtOthr->deselect();
    SelAllText(f.txtOthr);
    EXPECT_EQ(f.txtOthr->selectedText(), QStringLiteral("hello"));
    SelAllText(f.cmdDone); // not a text box: nothing happens
    SelAllText(nullptr);
}

namespace {

// A window with a checked field whose check yields to the event loop (as a check that applies a
// setting to the serial control does), and the controls a click may go to.
struct ClickForm : QWidget {
    QLineEdit *txtValu = new QLineEdit(this);
    QPushButton *cmdOkOk = new QPushButton(QStringLiteral("OK"), this);
    QPushButton *cmdCncl = new QPushButton(QStringLiteral("Cancel"), this);
    QRadioButton *optSlct = new QRadioButton(QStringLiteral("Other"), this);
    QTabWidget *tabPage = new QTabWidget(this);
    int nChecks = 0, nOk = 0, nCncl = 0;

    ClickForm()
    {
        auto *lay = new QVBoxLayout(this);
        for (QWidget *w : std::initializer_list<QWidget *>{txtValu, cmdOkOk, cmdCncl, optSlct, tabPage})
            lay->addWidget(w);
        tabPage->addTab(new QWidget, QStringLiteral("First"));
        tabPage->addTab(new QWidget, QStringLiteral("Second"));
        auto *optOthr = new QRadioButton(QStringLiteral("One"), this);
        lay->addWidget(optOthr);
        optOthr->setChecked(true);
        connect(cmdOkOk, &QPushButton::clicked, this, [this] {
            if (!FocusTest(cmdOkOk))
                ++nOk;
        });
        connect(cmdCncl, &QPushButton::clicked, this, [this] {
            if (!FocusTest(cmdCncl))
                ++nCncl;
        });
        FieldBind(txtValu, {{}, [this] {
                                ++nChecks;
                                QCoreApplication::processEvents();
                                bool bOk = false;
                                const int n = txtValu->text().toInt(&bOk);
                                if (!bOk || n > 100) {
                                    MsgBox(QStringLiteral("Value must lie between 0 and 100"), vbOKOnly);
                                    FocusBack(txtValu);
                                }
                            },
                            {}});
        FormInit(this);
    }
};

} // namespace

// A click on any control after an edit checks the field once; an accepted value lets the click
// take effect, a refused one shows its message once and keeps the focus in the field. Every click
// is a quick one: its release comes while the check still runs.
TEST(EntryFocus, ClickAfterAnEditChecksOnceAndTakesEffectWhenAccepted)
{
    enum Trgt { Ok, Cncl, Optn, Tab };
    for (Trgt t : {Ok, Cncl, Optn, Tab}) {
        for (bool bGood : {true, false}) {
            SCOPED_TRACE(std::to_string(int(t)) + (bGood ? " accepted" : " refused"));
            MsgBoxRec box;
            ClickForm f;
            f.show();
            QApplication::setActiveWindow(&f);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            f.txtValu->setFocus();
            QTest::keyClicks(f.txtValu, bGood ? QStringLiteral("42") : QStringLiteral("420"));
            switch (t) {
            case Ok: ClickQuick(f.cmdOkOk); break;
            case Cncl: ClickQuick(f.cmdCncl); break;
            case Optn: ClickQuick(f.optSlct, QPoint(6, f.optSlct->height() / 2)); break;
            case Tab: ClickQuick(f.tabPage->tabBar(), f.tabPage->tabBar()->tabRect(1).center()); break;
            }
            EXPECT_EQ(f.nChecks, 1);
            const bool bTook = t == Ok ? f.nOk == 1 : t == Cncl ? f.nCncl == 1 : t == Optn ? f.optSlct->isChecked()
                                                                                         : f.tabPage->currentIndex() == 1;
            EXPECT_EQ(bTook, bGood);
            EXPECT_EQ(f.nOk + f.nCncl, (t == Ok || t == Cncl) && bGood ? 1 : 0);
            EXPECT_EQ(box.calls.size(), bGood ? 0 : 1);
            if (!bGood) {
                EXPECT_EQ(QApplication::focusWidget(), f.txtValu);
            }
            // Nothing is left pressed.
            EXPECT_FALSE(f.cmdOkOk->isDown());
            EXPECT_FALSE(f.cmdCncl->isDown());
        }
    }
}

// A key that presses a button first moves the focus; a refused check answers once.
TEST(EntryFocus, ShortcutOnARefusedFieldWarnsOnce)
{
    MsgBoxRec box;
    ClickForm f;
    f.cmdOkOk->setText(QStringLiteral("&OK"));
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.txtValu->setFocus();
    QTest::keyClicks(f.txtValu, QStringLiteral("420"));
    // The key presses the button at once and clicks it a moment later, from a timer: the test
    // waits for the click itself (the button is up again once its handler has run).
    const auto Clicked = [&f] { return QTest::qWaitFor([&f] { return !f.cmdOkOk->isDown(); }, 30000); };
    QTest::keyClick(&f, Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(Clicked());
    EXPECT_EQ(box.calls.size(), 1);
    EXPECT_EQ(f.nOk, 0);
    EXPECT_EQ(QApplication::focusWidget(), f.txtValu);
    // Mended, the same key goes through.
    QTest::keyClick(f.txtValu, Qt::Key_Backspace);
    QTest::keyClick(&f, Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(Clicked());
    EXPECT_EQ(f.nOk, 1);
    EXPECT_EQ(box.calls.size(), 1);
}
