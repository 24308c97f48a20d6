// The orifice and meter tube dialog and the resettable accumulator dialog, opened from the meter
// window's button row.
#include "tests/meter/MetrTestEnv.h"

#include "forms/FormName.h"
#include "meter/frmDfme.h"
#include "meter/frmRaSl.h"
#include "meter/MetrFld.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Adds one helper to the meter window fixture, so that a test can enter a value in a dialog's box
// and see which messages the entry raised.
class MetrDlg : public MetrWndwTest {
protected:
    // The recorded calls are cleared first, so the prompts returned belong to this one entry; an
    // empty list means it was taken without a message.
    QStringList Leave(QWidget *pDlg, const char *sBox, const QString &sText)
    {
        m_box.calls.clear();
        auto *p = Ctl<QLineEdit>(pDlg, QLatin1String(sBox));
        Type(p, sText);
        // The focus moves to the button without a click: leaving the box has its entry checked,
        // while the dialog stays open and its closing check does not run.
        Ctl(pDlg, QStringLiteral("cmdDone"))->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        return m_box.Prompts();
    }
};

TEST_F(MetrDlg, OrificeFieldsStoreAndTheCloseChecksTheDiameters)
{
    New(1756, 164, 0x0201);
    // A 6 mm orifice in a 12 mm tube has the harmless ratio 0.5, so the tube's own width is what
    // the closing check objects to.
    MetrCnfg[0].OrfcDiam = 6.0f;
    MetrCnfg[0].TubeDiam = 12.0f;
    Open();
    ASSERT_TRUE(Shown("cmdDfme"));
    bool bOpen = false;
    QString sFocus;
    // Set up before the click that opens the dialog, because that click does not return until the
    // dialog has closed. What the action finds is kept in captured variables and checked
    // afterwards.
    ModalDo([&](QWidget *w) {
        bOpen = w->objectName() == QStringLiteral("frmDfme");
        EXPECT_EQ(Ctl<QLabel>(w, QStringLiteral("lblOrfc"))->text(), QStringLiteral("Orifice"));
        EXPECT_EQ(Ctl<QLabel>(w, QStringLiteral("lblDfmA"))->text(), QStringLiteral("Thermal expansion coefficient (/°C e-6)"));
        EXPECT_EQ(Ctl<QLineEdit>(w, QStringLiteral("txtOrfA"))->text(), QStringLiteral("16.7"));
        EXPECT_EQ(Leave(w, "txtOrfA", QStringLiteral("91")),
                  QStringList{QStringLiteral("Value must lie between 0 and 90 millionths per °C.")});
        // Escape drops the refused 91; otherwise the next entry would start from a box that still
        // holds a bad value.
        QTest::keyClick(Ctl(w, QStringLiteral("txtOrfA")), Qt::Key_Escape);
        // Cleared here so that the next two entries can be told apart: one repeats the stored
        // value, the other changes it.
        PjctChngFlag = false;
        EXPECT_TRUE(Leave(w, "txtOrfA", QStringLiteral("16.7")).isEmpty());
        EXPECT_FALSE(PjctChngFlag) << "the shown value again";
        EXPECT_TRUE(Leave(w, "txtTubA", QStringLiteral("16.7")).isEmpty());
        // The box counts in millionths and the record does not: 16.7 is stored as 0.0000167. The
        // test makes the same float division, so an exact comparison holds.
        EXPECT_EQ(MetrCnfg[0].TubeCoef, 16.7f / 1000000.0f);
        EXPECT_TRUE(PjctChngFlag);
        // Done: the tube is too narrow; Yes goes back to it.
        m_box.calls.clear();
        // The answer has to be in place before the click, since the message comes up while the
        // click is being handled.
        m_box.Answer(vbYes);
        QTest::mouseClick(Ctl(w, QStringLiteral("cmdDone")), Qt::LeftButton);
        EXPECT_TRUE(w->isVisible());
        // The name is copied while the dialog is still up, because the focus is elsewhere once it
        // has closed.
        sFocus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        ASSERT_EQ(m_box.calls.size(), 1);
        EXPECT_EQ(m_box.calls[0].sPrompt,
                  QStringLiteral("Meter tube narrower than 12.7 mm will cause a measurement alarm.\r\nReturn to correct diameter ?"));
        EXPECT_EQ(m_box.calls[0].sTitle, QStringLiteral("Improbable Diameters"));
        // No lets the dialog close with the diameters as they are; another Yes would keep it open
        // and the opening click would not return.
        m_box.Answer(vbNo);
        w->close();
    });
    QTest::mouseClick(C<QPushButton>("cmdDfme"), Qt::LeftButton);
    EXPECT_TRUE(bOpen);
    EXPECT_EQ(sFocus, QStringLiteral("txtTubD"));
    EXPECT_EQ(MetrCnfg[0].TubeDiam, 12.0f) << "the check changes nothing";
}

TEST_F(MetrDlg, ClosingCheckTable)
{
    // DfmeChek is called directly here, without a dialog, so each row needs no more than the
    // meter's class, options and diameters.
    New(1756, 164, 0x0201);
    struct Case {
        int16_t nWord;
        int32_t nCalc;
        float d, D;
        const char *sText;
        // The box to go back to: 0 for the orifice, 1 for the tube. It is compared only where a
        // message is expected.
        int nFld;
    };
    // Ratios by row: 30/100 = 0.3 is under 0.3479853, 0.04/2 = 0.02 under 0.025, and 1.9/2 = 0.95
    // over 0.9375, while 1/2 passes. In the last row the tube is exactly 12.7, which shows that
    // the minimum itself is accepted.
    const Case aCase[] = {
        {0x00, 0, 0.0f, 0.0f, "Diameters of zero", 0},
        {0x00, 0, 10.0f, 0.0f, "Diameters of zero", 1},
        {0x00, 0, 50.0f, 50.0f, "Orifice not narrower than meter tube", 0},
        {0x00, 0x10, 30.0f, 100.0f, "A \"beta\" ratio less than 0.3479853", 0},
        {0x02, 0, 0.04f, 2.0f, "A \"beta\" ratio less than 0.025", 0},
        {0x02, 0, 1.9f, 2.0f, "A \"beta\" ratio greater than 0.9375", 0},
        {0x02, 0, 1.0f, 2.0f, "", 0},
        {0x00, 0, 6.0f, 12.0f, "Meter tube narrower than 12.7 mm", 1},
        {0x00, 0, 6.35f, 12.7f, "", 0},
    };
    for (const Case &k : aCase) {
        SCOPED_TRACE(k.sText);
        MetrClssSet(1, k.nWord, 0);
        MetrCnfg[0].CalcOpts = k.nCalc;
        MetrCnfg[0].OrfcDiam = k.d;
        MetrCnfg[0].TubeDiam = k.D;
        const DfmeProb p = DfmeChek(1);
        EXPECT_EQ(p.sText, QString::fromLatin1(k.sText));
        if (!p.sText.isEmpty()) {
            EXPECT_EQ(p.nFld, k.nFld);
        }
    }
    // The last row left the meter in SI units, so the minimum is given in millimetres.
    EXPECT_FLOAT_EQ(DfmeTubeMin(1), 12.7f);
}

TEST_F(MetrDlg, ResettableAccumulatorsOfAnEmulsionMeter)
{
    New(1756, 164, 0x0207);
    MetrClssSet(1, 0x00, 6);
    MetrCnfg[0].RaslSlct[3] = 9;  // only an upload brings such a word
    CurrMetr = 1;
    frmRaSl dlg;
    dlg.show();
    QCoreApplication::processEvents();
    auto *cbo = Ctl<QComboBox>(&dlg, QStringLiteral("cboCval(2)"));
    EXPECT_EQ(cbo->itemText(5), QStringLiteral("Gross clean oil"));
    EXPECT_EQ(Ctl<QLabel>(&dlg, QStringLiteral("lblUnit(2)"))->text(), QStringLiteral("Gross clean oil volume (m3)"));
    // A stored word outside the list selects nothing and leaves the unit label empty. Opening the
    // dialog must not replace the word either, so the 9 is still there.
    EXPECT_EQ(Ctl<QComboBox>(&dlg, QStringLiteral("cboCval(3)"))->currentIndex(), -1);
    EXPECT_TRUE(Ctl<QLabel>(&dlg, QStringLiteral("lblUnit(3)"))->text().isEmpty());
    EXPECT_EQ(MetrCnfg[0].RaslSlct[3], 9);

    auto *cbo0 = Ctl<QComboBox>(&dlg, QStringLiteral("cboCval(0)"));
    cbo0->setFocus();
    // A key press stands for the user's choice; setting the index from code would not send the
    // combo box's activated signal.
    QTest::keyClick(cbo0, Qt::Key_Home);  // "[none]"
    EXPECT_EQ(MetrCnfg[0].RaslSlct[0], 0);
    EXPECT_EQ(Ctl<QLabel>(&dlg, QStringLiteral("lblUnit(0)"))->text(), QStringLiteral("[no accumulation]"));
    EXPECT_TRUE(PjctChngFlag);
}

TEST_F(MetrDlg, GasMetersThirdAccumulatorIsGrey)
{
    New(1756, 164, 0x0207);
    frmRaSl dlg;
    dlg.show();
    // Reads the text colour from the label's own palette, so greying is tested by what is drawn
    // and not by the enabled state.
    const auto Colr = [&dlg](int k) {
        return Ctl<QLabel>(&dlg, QStringLiteral("lblUnit(%1)").arg(k))->palette().color(QPalette::WindowText);
    };
    EXPECT_EQ(Colr(2), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(Colr(0), QColor(Qt::black));
    EXPECT_EQ(Ctl<QLabel>(&dlg, QStringLiteral("lblUnit(0)"))->text(), QStringLiteral("Net volume (m3)"));
}

} // namespace
