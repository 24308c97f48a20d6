// The progress window of long operations and its cancel flag.
#include "start/ApplInit.h"
#include "tests/support/FormCheck.h"
#include "tests/support/ShellTestEnv.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

TEST_F(ShellTest, TrakShowsStepsAndEndsNormally)
{
    TrakCncl = true; // left over from an earlier operation
    TrakInit(QStringLiteral("Loading Configuration File"), QStringLiteral("Loading site configuration ..."));
    frmTrak *pTrak = TrakForm();
    ASSERT_NE(pTrak, nullptr);
    EXPECT_FALSE(TrakCncl);
    EXPECT_TRUE(pTrak->isVisible());
    EXPECT_EQ(pTrak->windowTitle(), QStringLiteral("Loading Configuration File"));
    EXPECT_EQ(pTrak->findChild<QLabel *>(QStringLiteral("lblActn"))->text(), QStringLiteral("Loading site configuration ..."));
    EXPECT_FALSE(Main()->isEnabled());
    // Outside text stays plain. Steps close together show the last one once the window's time
    // between changes is up.
    TrakActn(QStringLiteral("Meter 0"));
    TrakActn(QStringLiteral("<b>Meter 1</b>"));
    EXPECT_EQ(TrakStep(), QStringLiteral("<b>Meter 1</b>"));
    EXPECT_EQ(pTrak->lblActn->textFormat(), Qt::PlainText);
    EXPECT_TRUE(QTest::qWaitFor([pTrak] { return pTrak->lblActn->text() == TrakStep(); }, 30000));
    EXPECT_EQ(pTrak->lblActn->text(), QStringLiteral("<b>Meter 1</b>"));
    TrakTerm();
    EXPECT_EQ(TrakForm(), nullptr);
    EXPECT_FALSE(TrakCncl);
    EXPECT_TRUE(Main()->isEnabled());
    // Ending when the window is not up only enables the main window.
    Main()->setEnabled(false);
    TrakTerm();
    EXPECT_TRUE(Main()->isEnabled());
}

TEST_F(ShellTest, TrakCancelByButtonEscOrCloseBox)
{
    enum How { Button, Esc, CloseBox };
    for (How how : {Button, Esc, CloseBox}) {
        TrakInit(QStringLiteral("Going On-Line"), QStringLiteral("Polling site configuration ..."));
        frmTrak *pTrak = TrakForm();
        ASSERT_NE(pTrak, nullptr);
        if (how == Button)
            QTest::mouseClick(pTrak->findChild<QPushButton *>(QStringLiteral("cmdCncl")), Qt::LeftButton);
        else if (how == Esc)
            QTest::keyClick(pTrak, Qt::Key_Escape);
        else
            pTrak->close();
        // The main window is back at once, before the operation notices the flag.
        EXPECT_TRUE(TrakCncl) << how;
        EXPECT_TRUE(Main()->isEnabled()) << how;
        EXPECT_EQ(TrakForm(), nullptr) << how;
    }
}

TEST_F(ShellTest, TrakCancelIsSeenAtTheNextStep)
{
    // A long operation polls the flag after each step; a click queued during a step is handled by
    // the next TrakActn.
    TrakInit(QStringLiteral("Download Module Configuration"), QStringLiteral("Meter 1"));
    int nSteps = 0;
    for (int m = 1; m <= 16; ++m) {
        TrakActn(QStringLiteral("Meter %1").arg(m));
        ++nSteps;
        if (m == 3)
            QMetaObject::invokeMethod(TrakForm()->cmdCncl, "click", Qt::QueuedConnection);
        if (TrakCncl)
            break;
    }
    EXPECT_EQ(nSteps, 4);
    EXPECT_TRUE(Main()->isEnabled());
}

// A long step text widens the window rather than being cut; the form's own width stays the least.
TEST_F(ShellTest, TrakStepTextFits)
{
    TrakInit(QStringLiteral("Downloading Project"), QStringLiteral("Writing ..."));
    frmTrak *pTrak = TrakForm();
    ASSERT_NE(pTrak, nullptr);
    EXPECT_EQ(pTrak->width(), 284);
    TrakActn(QStringLiteral("Writing meter 16 stream 4 curve and analysis slot 4 configuration ..."));
    EXPECT_TRUE(QTest::qWaitFor([pTrak] { return pTrak->lblActn->text() == TrakStep(); }, 30000));
    const QStringList aText = FormTextFaults(pTrak);
    EXPECT_TRUE(aText.isEmpty()) << aText.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(pTrak->width(), 284);
    TrakTerm();
}
