// The meter configuration window offscreen: what it shows for a module type and a meter, how it
// follows and changes the current meter, the copy from another meter, and the identification
// dialog.
#include "forms/FormSlct.h"
#include "tests/meter/MetrTestEnv.h"

#include "forms/SpinBtn.h"
#include "meter/frmIdntMetr.h"
#include "meter/MetrEdit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// A module type with one stream per meter hides the stream selector and words its label without a
// number, where a multi-stream type shows "Stream 1". Nothing is classified here, so the window
// shows the defaults of a new project: meter 1 disabled, a gas orifice meter, and SI units with
// one standard atmosphere, 101.325 kPa, as reference pressure.
TEST_F(MetrWndwTest, SingleStreamLayoutOnFirmware203)
{
    New(1756, 161, 0x0203);
    Open();
    EXPECT_FALSE(Shown("pnlSmSl"));
    EXPECT_FALSE(Shown("pnlStrmEnab"));
    EXPECT_EQ(C<QLabel>("lblSmSl")->text(), QStringLiteral("Stream"));
    // The identification button depends on the firmware: it is hidden at 0x0203, which reads as
    // 2.03, and shown at 0x0207.
    EXPECT_FALSE(Shown("cmdIdnt"));
    EXPECT_TRUE(Shown("cmdRkCf"));
    EXPECT_EQ(C<QLabel>("lblMtSl")->text(), QStringLiteral("Meter 1"));
    EXPECT_EQ(C<QLabel>("lblMetrEnab")->text(), QStringLiteral("Meter Disabled"));
    // A gas orifice meter: the orifice panels, no indicated-quantity frame, no pulse panels.
    EXPECT_TRUE(Shown("pnlDfme_M"));
    EXPECT_TRUE(Shown("pnlDfme_S"));
    EXPECT_FALSE(Shown("pnlKfac"));
    EXPECT_FALSE(Shown("pnlPuls_M"));
    EXPECT_FALSE(Shown("cmdSopt")) << "a single-stream differential meter has no stream options";
    EXPECT_EQ(C<QComboBox>("cboPrdG")->count(), 4);
    EXPECT_EQ(C<QLabel>("lblRefP")->text(), QStringLiteral("Reference pressure (kPaa)"));
    EXPECT_EQ(C<QLineEdit>("txtRefP")->text(), QStringLiteral("101.325"));
    EXPECT_EQ(C<QTabWidget>("tabAcFR")->currentIndex(), 0);
}

TEST_F(MetrWndwTest, PulseRolloverRowStandsFirstBefore205AndThirdFrom205)
{
    // Holds the row's height in each of the two windows, older firmware first, for the comparison
    // after the loop.
    QList<int> aY;
    for (int32_t nFirm : {0x0203, 0x0205}) {
        SCOPED_TRACE(nFirm);
        New(1756, 161, nFirm);
        // The class is set before the window opens, so the first showing already has the pulse
        // panels.
        MetrClssSet(1, 0x01, 2);  // linear, pulse count
        Open();
        EXPECT_EQ(C<QGroupBox>("pnlPuls_M")->title(), QStringLiteral("Linear Meter ( Pulse Count )"));
        EXPECT_TRUE(Shown("pnlPlrv"));
        EXPECT_TRUE(Shown("cmdSopt")) << "a linear meter uses stream option bits 7 and 8";
        // Rows take their final places only once the layout has run, so the window is resized and
        // events are handled before any y is read.
        m_pForm->adjustSize();
        QCoreApplication::processEvents();
        const int yPlrv = C("pnlPlrv")->y();
        if (nFirm < 0x0205) {
            EXPECT_FALSE(Shown("pnlFqft"));
            EXPECT_FALSE(Shown("pnlFqat"));
        } else {
            EXPECT_TRUE(Shown("pnlFqft"));
            EXPECT_LT(C("pnlFqft")->y(), C("pnlFqat")->y());
            EXPECT_LT(C("pnlFqat")->y(), yPlrv);
        }
        aY.append(yPlrv);
        // The window must go before the next pass makes a project of another firmware, as the row
        // order is checked on a freshly opened window.
        Close();
    }
    EXPECT_LT(aY[0], aY[1]);
}

TEST_F(MetrWndwTest, FluidPanelsFollowTheProductGroup)
{
    New(1756, 164, 0x0207);
    Open();
    // The expected panels for each product group: groups 0 and 1 are gas, the others liquid.
    // Groups 4 and 6 add pnlPsBd and pnlPsSf, group 8 adds pnlPsAf, and the analysis button
    // belongs to group 0 alone.
    struct Case {
        int16_t g;
        bool bGas, bBdSf, bAf;
    };
    for (const Case &k : {Case{0, true, false, false}, Case{1, true, false, false}, Case{2, false, false, false},
                          Case{4, false, true, false}, Case{6, false, true, false}, Case{8, false, false, true}}) {
        SCOPED_TRACE(k.g);
        MetrClssSet(1, 0x00, k.g);
        // The class was changed directly in the project, which the open window does not notice.
        // Selecting the meter that is already current, with true, makes the window show it afresh.
        MetrSlct(1, true);
        EXPECT_EQ(Shown("pnlGass_S"), k.bGas);
        EXPECT_EQ(Shown("pnlLiqd_S"), !k.bGas);
        EXPECT_EQ(Shown("pnlDnsU"), !k.bGas);
        EXPECT_EQ(Shown("cmdDmtr"), !k.bGas);
        EXPECT_EQ(Shown("pnlPsBd"), k.bBdSf);
        EXPECT_EQ(Shown("pnlPsSf"), k.bBdSf);
        EXPECT_EQ(Shown("pnlPsAf"), k.bAf);
        EXPECT_EQ(Shown("cmdAnlz"), k.g == 0);
        // Group 1 has no list item: nothing is selected and the meter stays as it was.
        const int nPosn = C<QComboBox>("cboPrdG")->currentIndex();
        // The list position is not the group number, so the group is read from the item's data. An
        // index of -1 is how a combo box says that nothing is selected.
        if (k.g == 1)
            EXPECT_EQ(nPosn, -1);
        else
            EXPECT_EQ(C<QComboBox>("cboPrdG")->itemData(nPosn).toInt(), k.g);
        // Filling the controls must not write back: an empty selection for group 1 would otherwise
        // replace the stored group.
        EXPECT_EQ(MetrCnfg[0].Clss.PrdGrup, k.g);
    }
    EXPECT_FALSE(PjctChngFlag) << "showing stored values changes nothing";
}

TEST_F(MetrWndwTest, EnergyTabOnlyForGasFrom201)
{
    New(1756, 164, 0x0200);
    Open();
    auto *tab = C<QTabWidget>("tabAcFR");
    EXPECT_FALSE(tab->isTabEnabled(AcfrTab(1)));
    // Whether the tab is available is checked once per firmware, each time on a new window, so the
    // tab pointer has to be fetched again after the second opening.
    Close();

    New(1756, 164, 0x0201);
    Open();
    tab = C<QTabWidget>("tabAcFR");
    EXPECT_TRUE(tab->isTabEnabled(AcfrTab(1)));
    tab->setCurrentIndex(AcfrTab(1));
    EXPECT_TRUE(C("pnlAc_P(1)")->isEnabled());
    EXPECT_FALSE(C("pnlAc_P(0)")->isEnabled());
    // The meter turns from gas to liquid while the energy tab is in front. A disabled tab cannot
    // stay current, so the window moves to AcfrTab(2) and the enabled panel changes from
    // pnlAc_P(1) to pnlAc_P(0).
    MetrClssSet(1, 0x00, 2);
    MetrSlct(1, true);
    EXPECT_FALSE(tab->isTabEnabled(AcfrTab(1)));
    EXPECT_EQ(tab->currentIndex(), AcfrTab(2));
    EXPECT_TRUE(C("pnlAc_P(0)")->isEnabled());
}

TEST_F(MetrWndwTest, LinearMeterWordsItsFactorByStreamOptionBit8)
{
    New(1756, 164, 0x0207);
    MetrClssSet(1, 0x01, 0);
    Open();
    EXPECT_EQ(C<QLabel>("lblPsKf")->text(), QStringLiteral("K-factor (pul/m3)"));
    EXPECT_EQ(C<QPushButton>("cmdCrvg")->text(), QStringLiteral("&Meter Factors"));
    EXPECT_EQ(C<QGroupBox>("pnlKfac")->title(), QStringLiteral("K-factor Characteristics"));
    // Bit 8 counted from zero is 0x100, here in the options of the first stream. It is set
    // directly, so KfacCapt must be called to reword the captions. The label and the curve button
    // swap roles: a K-factor meter offers a curve of meter factors, and a meter-factor meter a
    // curve of K-factors.
    MetrCnfg[0].Strm[0].Opts |= 0x100;
    m_pForm->KfacCapt();
    EXPECT_EQ(C<QLabel>("lblPsKf")->text(), QStringLiteral("Meter factor"));
    EXPECT_EQ(C<QPushButton>("cmdCrvg")->text(), QStringLiteral("&K-Factors"));
}

TEST_F(MetrWndwTest, SelectorRefusesOutOfRangeAndSpinsFromTheTypedMeter)
{
    New(1756, 84, 0x0205);
    MetrProbe probe;
    // The probe must not become the active window, since the focus checks below need the meter
    // window to be active.
    probe.setAttribute(Qt::WA_ShowWithoutActivating);
    probe.show();
    QCoreApplication::processEvents();
    Open();
    auto *txtMetr = C<QLineEdit>("txtMetr");
    auto *txtMtag = C<QLineEdit>("txtMtag");
    // The texts cover one above the count of 8, zero, a non-number and an empty box. 65537 is
    // there because it would become 1 if it were cut to 16 bits before the range check, and so
    // would pass as a valid meter.
    for (const char *s : {"9", "65537", "0", "x", ""}) {
        SCOPED_TRACE(s);
        m_box.calls.clear();
        Type(txtMetr, QLatin1String(s));
        // Moving the focus away is what makes the box check its text. A refusal shows the message,
        // brings the focus back and leaves the current meter alone.
        txtMtag->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        EXPECT_EQ(m_box.Prompts(), QStringList{QStringLiteral("Value must lie between 1 and 8.")});
        EXPECT_EQ(QApplication::focusWidget(), txtMetr);
        EXPECT_EQ(CurrMetr, 1);
    }
    m_box.calls.clear();
    Type(txtMetr, QStringLiteral("2"));
    // The typed 2 is taken first and the arrow then steps from it, so the meter goes 1, 2, 3.
    // Stepping from the old meter 1 would end at 2. The probe's list also proves that neither the
    // opening nor the refused texts announced a meter.
    QTest::mouseClick(C<SpinBtn>("spnMetr")->UpBtn(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_box.calls.isEmpty());
    EXPECT_EQ(CurrMetr, 3);
    EXPECT_EQ(probe.aSeen, (QList<int>{2, 3}));
    EXPECT_EQ(txtMetr->text(), QStringLiteral("3"));
    EXPECT_EQ(C<QLabel>("lblMtSl")->text(), QStringLiteral("Meter 3"));
    EXPECT_EQ(C<QLabel>("lblSmSl")->text(), QStringLiteral("Stream 1"));
}

TEST_F(MetrWndwTest, ArrowKeysStepWithinTheCount)
{
    New(1756, 84, 0x0205);
    CurrMetr = 8;
    Open();
    auto *txtMetr = C<QLineEdit>("txtMetr");
    txtMetr->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(txtMetr, Qt::Key_Up);
    // Up at the last meter stays at 8 instead of wrapping round to 1.
    EXPECT_EQ(CurrMetr, 8);
    QTest::keyClick(txtMetr, Qt::Key_Down);
    EXPECT_EQ(CurrMetr, 7);
    // The copy source follows its own arrows; "Co&py" is enabled only for another meter.
    auto *txtCpMt = C<QLineEdit>("txtCpMt");
    // The copy source was 8 when the window opened and does not move with the current meter, now
    // 7. The two differ, so copying is possible until meter 8 is selected again.
    EXPECT_EQ(txtCpMt->text(), QStringLiteral("8"));
    EXPECT_TRUE(C<QPushButton>("cmdCpMt")->isEnabled());
    MetrSlct(8, false);
    EXPECT_FALSE(C<QPushButton>("cmdCpMt")->isEnabled());
    txtCpMt->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(txtCpMt, Qt::Key_Down);
    EXPECT_EQ(m_pForm->CpMtNmbr, 7);
    EXPECT_EQ(CurrMetr, 8);
    EXPECT_TRUE(C<QPushButton>("cmdCpMt")->isEnabled());
    QTest::keyClick(txtCpMt, Qt::Key_Escape);
    EXPECT_EQ(txtCpMt->text(), QStringLiteral("8")) << "Esc shows the current meter";
}

TEST_F(MetrWndwTest, CopyOntoEnabledMeterOfAnotherGroupIsRefused)
{
    New(1756, 164, 0x0207);
    // Meter 1 becomes liquid while meter 2 stays gas and gets its enable bit, 0x8000. A copy would
    // therefore change the product group of an enabled meter.
    MetrClssSet(1, 0x00, 2);
    MetrCnfg[1].CtrlOpts |= 0x8000;
    CurrMetr = 2;
    Open();
    Type(C<QLineEdit>("txtCpMt"), QStringLiteral("1"));
    const MetrCnfgRec keep = MetrCnfg[1];
    QTest::mouseClick(C<QPushButton>("cmdCpMt"), Qt::LeftButton);
    // The refusal is the only message: it comes before the question whether to continue, so no
    // answer has to be prepared.
    EXPECT_EQ(m_box.Prompts(), QStringList{QStringLiteral(
                                   "Cannot change gross characterization for an enabled meter.  Please disable the "
                                   "target meter first.")});
    EXPECT_EQ(MetrCnfg[1].Clss, keep.Clss);
    EXPECT_FALSE(PjctChngFlag);
    // The same classification passes.
    EXPECT_TRUE(CpMtAlow(2, 3));
}

TEST_F(MetrWndwTest, CopyOntoDisabledMeterKeepsTagAddressesAndEnableBit)
{
    New(1756, 164, 0x0207);
    MetrClssSet(1, 0x1B, 2);  // US liquid linear, API gravity
    // The source is enabled and the target is not. The target keeps its own enable bit and takes
    // the other bits from the source, so 0x8400 arrives as 0x0400.
    MetrCnfg[0].CtrlOpts = 0x8400;
    MetrCnfg[0].RefTemp = 61.5f;
    MetrCnfg[0].Strm[2].PrdDesc = QStringLiteral("Crude");
    MetrCnfg[1].Tag = QStringLiteral("FT-202");
    MetrCnfg[1].PlcAddr = {400001, 400101, 0, 0, 400501};
    CurrMetr = 2;
    Open();
    Type(C<QLineEdit>("txtCpMt"), QStringLiteral("1"));
    // The answer has to be ready before the click, because the question is asked while the click
    // is being handled.
    m_box.Answer(vbYes);
    QTest::mouseClick(C<QPushButton>("cmdCpMt"), Qt::LeftButton);
    EXPECT_EQ(m_box.Prompts(),
              QStringList{QStringLiteral("Copying entire configuration from Meter 1 to Meter 2.\r\n\r\nContinue ?")});
    const MetrCnfgRec &t = MetrCnfg[1];
    EXPECT_EQ(t.Tag, QStringLiteral("FT-202"));
    EXPECT_EQ(t.PlcAddr, (std::array<int32_t, 5>{400001, 400101, 0, 0, 400501}));
    EXPECT_EQ(t.CtrlOpts, 0x0400);
    EXPECT_EQ(t.Clss, MetrCnfg[0].Clss);
    EXPECT_EQ(t.RefTemp, 61.5f);
    EXPECT_EQ(t.Strm[2].PrdDesc, QStringLiteral("Crude"));
    EXPECT_TRUE(PjctChngFlag);
    EXPECT_TRUE(MainWndw()->windowTitle().endsWith(QStringLiteral(" (changed)")));
    EXPECT_EQ(C<QLineEdit>("txtRefT")->text(), QStringLiteral("61.5"));

    // No at the question copies nothing.
    MetrCnfg[0].RefTemp = 70.0f;
    m_box.Answer(vbNo);
    QTest::mouseClick(C<QPushButton>("cmdCpMt"), Qt::LeftButton);
    EXPECT_EQ(MetrCnfg[1].RefTemp, 61.5f);
}

TEST_F(MetrWndwTest, OpeningAndClosingTwiceLeavesTheLocksAsTheyWere)
{
    New(1756, 164, 0x0207);
    // All the lock counters are noted, not just the one checked while the window is open. Two
    // rounds make a lock that is not given back add up.
    const std::vector<int16_t> aBfor(std::begin(MenuLockCntr), std::end(MenuLockCntr));
    for (int i = 0; i < 2; ++i) {
        Open();
        EXPECT_EQ(MenuLockCntr[MenuLockNewPItem], aBfor[MenuLockNewPItem] + 1);
        QTest::mouseClick(C<QPushButton>("cmdDone"), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(m_pForm.isNull());
    }
    EXPECT_EQ(std::vector<int16_t>(std::begin(MenuLockCntr), std::end(MenuLockCntr)), aBfor);
    EXPECT_EQ(BusyCnt, 0);
}

TEST_F(MetrWndwTest, DoneStaysWhileAFieldRefuses)
{
    New(1756, 164, 0x0207);
    Open();
    // The count for this module type is 16, so 17 is the first meter refused. The click on Done
    // takes the focus from the box, whose refusal must then keep the window open.
    Type(C<QLineEdit>("txtMetr"), QStringLiteral("17"));
    QTest::mouseClick(C<QPushButton>("cmdDone"), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_FALSE(m_pForm.isNull());
    EXPECT_EQ(m_box.Prompts(), QStringList{QStringLiteral("Value must lie between 1 and 16.")});
    EXPECT_EQ(QApplication::focusWidget(), C("txtMetr"));
}

TEST_F(MetrWndwTest, IdentificationButtonOpensTheDialogFor207)
{
    New(1756, 164, 0x0207);
    CurrMetr = 4;
    Open();
    ASSERT_TRUE(Shown("cmdIdnt"));
    QString sTitle;
    // The dialog is modal and holds up the click until it closes, so the function that reads its
    // title and closes it must be set up first.
    ModalDo([&sTitle](QWidget *w) {
        sTitle = w->windowTitle();
        w->close();
    });
    QTest::mouseClick(C<QPushButton>("cmdIdnt"), Qt::LeftButton);
    EXPECT_EQ(sTitle, QStringLiteral("Meter 4 Identification"));
}

TEST_F(MetrWndwTest, IdentificationTextsAreTrimmedAndLimited)
{
    New(1756, 84, 0x0207);
    MetrCnfg[0].Dvid.Makr = QStringLiteral("Acme");
    frmIdntMetr dlg;
    dlg.show();
    QCoreApplication::processEvents();
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(Ctl(&dlg, QStringLiteral("pnlPdsc(%1)").arg(n))->isVisibleTo(&dlg));
    auto *txtMakr = Ctl<QLineEdit>(&dlg, QStringLiteral("txtMakr"));
    auto *txtModl = Ctl<QLineEdit>(&dlg, QStringLiteral("txtModl"));
    auto *cmdDone = Ctl<QPushButton>(&dlg, QStringLiteral("cmdDone"));
    EXPECT_EQ(txtMakr->text(), QStringLiteral("Acme"));

    // One character more than the limit of 20, so the text is refused and the stored name stays.
    Type(txtMakr, QString(21, QLatin1Char('a')));
    txtModl->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_box.Prompts(), QStringList{QStringLiteral("Length must not exceed 20.")});
    EXPECT_EQ(QApplication::focusWidget(), txtMakr);
    EXPECT_EQ(MetrCnfg[0].Dvid.Makr, QStringLiteral("Acme"));

    // The text is trimmed before it is compared with the stored one, so added blanks do not mark
    // the project as changed.
    Type(txtMakr, QStringLiteral("  Acme  "));
    txtModl->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    EXPECT_FALSE(PjctChngFlag) << "blanks alone change nothing";
    EXPECT_EQ(txtMakr->text(), QStringLiteral("Acme"));

    Type(txtMakr, QStringLiteral("ACME"));
    // Done is clicked straight from the edited box, so the last text must be taken before the
    // dialog closes.
    QTest::mouseClick(cmdDone, Qt::LeftButton);
    EXPECT_TRUE(PjctChngFlag) << "a change of case is a change";
    EXPECT_EQ(MetrCnfg[0].Dvid.Makr, QStringLiteral("ACME"));
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(MetrWndwTest, IdentificationShowsOneProductRowPerStream)
{
    New(1756, 161, 0x0207);
    MetrCnfg[0].Strm[3].PrdDesc = QStringLiteral("kept");
    frmIdntMetr dlg;
    dlg.show();
    EXPECT_TRUE(Ctl(&dlg, QStringLiteral("pnlPdsc(1)"))->isVisibleTo(&dlg));
    EXPECT_FALSE(Ctl(&dlg, QStringLiteral("pnlPdsc(2)"))->isVisibleTo(&dlg));
    // The row for stream 4 is loaded with its stored text even though this module type has a
    // single stream and shows only the first row.
    EXPECT_EQ(Ctl<QLineEdit>(&dlg, QStringLiteral("txtPdsc(4)"))->text(), QStringLiteral("kept"));
}

} // namespace

