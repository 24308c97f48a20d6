// The meter window's fields offscreen: classification choices and the reset they make, tag,
// reference conditions with their rounding question, unit pickers, thresholds and rollovers,
// stream parameters, and the orifice and resettable accumulator dialogs.
#include "forms/FormSlct.h"
#include "tests/meter/MetrTestEnv.h"

#include "editors/frmEnum.h"
#include "meter/MetrEdit.h"
#include "meter/MetrFld.h"
#include "model/MetrClss.h"
#include "regmap/RegMap.h"
#include "platform/NumText.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Works the boxes of the open meter window. A refused entry keeps the focus in its box, so a test
// calls Undo after a refusal before it turns to another box.
class MetrFld : public MetrWndwTest {
protected:
    // Types sText into the box and leaves it for the Done button; the messages it raised.
    QStringList Leave(const char *sBox, const QString &sText)
    {
        // Messages from earlier entries are dropped, so the returned list belongs to this one.
        m_box.calls.clear();
        auto *p = C<QLineEdit>(sBox);
        Type(p, sText);
        // Leaving the box is what has the entry checked and stored. The button receives the focus
        // but is not pressed, so the window stays open.
        C("cmdDone")->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        return m_box.Prompts();
    }
    // After a refusal: Esc puts the stored value back, and the box is left in peace.
    void Undo(const char *sBox)
    {
        auto *p = C<QLineEdit>(sBox);
        // Escape has to come before the focus moves; with the refused text still in place, leaving
        // would raise the same message again.
        QTest::keyClick(p, Qt::Key_Escape);
        C("cmdDone")->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }
    QString Text(const char *sBox) { return C<QLineEdit>(sBox)->text(); }
};

TEST_F(MetrFld, ClassificationChoiceResetsTheDisabledMeterOnce)
{
    New(1756, 164, 0x0207);
    // Tag and reference temperature are set away from their defaults so that the reset can be
    // seen.
    MetrCnfg[4].Tag = QStringLiteral("FT-5");
    MetrCnfg[4].RefTemp = 20.0f;
    CurrMetr = 5;
    Open();
    C<QRadioButton>("optDvce(1)")->click();
    const MetrCnfgRec &c = MetrCnfg[4];
    EXPECT_EQ(c.Clss.Devc, 1);
    // The default tag is made from the meter's number in two digits, so meter 5 becomes M05; the
    // 20 degrees likewise go back to 15.
    EXPECT_EQ(c.Tag, QStringLiteral("M05"));
    EXPECT_EQ(c.CtrlOpts, 0);
    EXPECT_EQ(c.RefTemp, 15.0f);
    EXPECT_TRUE(Shown("pnlPuls_M"));
    EXPECT_TRUE(Shown("pnlPuls_S"));
    EXPECT_EQ(Text("txtMtag"), QStringLiteral("M05"));
    EXPECT_TRUE(PjctChngFlag);

    // The tag is changed behind the window's back. If choosing the same device again ran the
    // reset, the tag would return to M05.
    PjctChngFlag = false;
    MetrCnfg[4].Tag = QStringLiteral("KEEP");
    C<QRadioButton>("optDvce(1)")->click();
    EXPECT_EQ(MetrCnfg[4].Tag, QStringLiteral("KEEP"));
    EXPECT_FALSE(PjctChngFlag);

    // An enabled meter takes no choice at all.
    MetrCnfg[4].CtrlOpts = 0x8000;
    MetrSlct(5, true);
    EXPECT_FALSE(C("pnlDvce")->isEnabled());
    EXPECT_FALSE(C("cboPrdG")->isEnabled());
    // Called directly, past the disabled controls, to show that ClssChng itself refuses an enabled
    // meter and does not rely on the window.
    for (ClssKind e : {ClssPrdG, ClssDvce, ClssMsys, ClssDnsU, ClssPrmI})
        EXPECT_FALSE(ClssChng(5, e, 1)) << e;
    EXPECT_EQ(MetrCnfg[4].Tag, QStringLiteral("KEEP"));
    EXPECT_FALSE(PjctChngFlag);
}

TEST_F(MetrFld, GasForALiquidApiMeterLeavesKgPerCubicMetre)
{
    New(1756, 164, 0x0207);
    MetrClssSet(2, 0x08, 2);
    // A guard for the starting point: without the API unit in force, the checks for 0 below would
    // prove nothing.
    ASSERT_EQ(MetrCnfg[1].Clss.DnsUnit, 2);
    CurrMetr = 2;
    Open();
    auto *cbo = C<QComboBox>("cboPrdG");
    cbo->setFocus();
    QTest::keyClick(cbo, Qt::Key_Home);  // "Gas", as the user picks it
    EXPECT_EQ(MetrCnfg[1].Clss.PrdGrup, 0);
    EXPECT_EQ(MetrCnfg[1].Clss.DnsUnit, 0);
    // The density unit stands in the decoded field and in bits 2 and 3 of the class word (0x08
    // gives 2). Both must go to 0, or the next decoding would bring the API unit back.
    EXPECT_EQ(MetrCnfg[1].Clss.ClssWord & 0x0C, 0);
    EXPECT_FALSE(Shown("pnlDnsU"));
    EXPECT_TRUE(PjctChngFlag);
}

TEST_F(MetrFld, ProductGroupListFollowsTheFirmware)
{
    // The lists are compared whole, in order. A name's position is not fixed: the refined products
    // are third up to 2.04 and fourth at 2.05, so a list index means a product only together with
    // the firmware.
    struct Case {
        int32_t nFirm;
        QStringList aName;
    };
    const Case aCase[] = {
        {0x0202, {"Gas", "Crude, NGL, LPG, JP4", "Refined products (xJP4)"}},
        {0x0204, {"Gas", "Crude, NGL, LPG, JP4", "Refined products (xJP4)", "Oil-water emulsion"}},
        {0x0205,
         {"Gas", "Crude oils, JP4", "NGLs, LPGs", "Refined products (xJP4)", "Lubricating oils", "Special applications",
          "Oil-wtr emulsions (Crd)", "Oil-wtr emulsions (NGL)"}},
    };
    for (const Case &k : aCase) {
        SCOPED_TRACE(k.nFirm);
        // The window is opened anew for each firmware, since its list has to fit the project it is
        // opened on.
        New(1756, 164, k.nFirm);
        Open();
        auto *cbo = C<QComboBox>("cboPrdG");
        QStringList a;
        for (int i = 0; i < cbo->count(); ++i)
            a << cbo->itemText(i);
        EXPECT_EQ(a, k.aName);
        Close();
    }
}

TEST_F(MetrFld, TagIsTrimmedAndNeverBlank)
{
    New(1756, 164, 0x0207);
    Open();
    // The blanks at both ends are dropped before the tag is stored, and the box is rewritten to
    // match the record.
    EXPECT_TRUE(Leave("txtMtag", QStringLiteral("  FT-101  ")).isEmpty());
    EXPECT_EQ(MetrCnfg[0].Tag, QStringLiteral("FT-101"));
    EXPECT_EQ(Text("txtMtag"), QStringLiteral("FT-101"));
    EXPECT_TRUE(PjctChngFlag);
    // Three blanks trim to length 0, which is below the minimum of 1. The refusal keeps the focus
    // in the box and the former tag in the record.
    EXPECT_EQ(Leave("txtMtag", QStringLiteral("   ")), QStringList{QStringLiteral("Length must lie between 1 and 16.")});
    EXPECT_EQ(QApplication::focusWidget(), C("txtMtag"));
    EXPECT_EQ(MetrCnfg[0].Tag, QStringLiteral("FT-101"));
    Undo("txtMtag");
}

TEST_F(MetrFld, ReferenceConditionsRoundAfterAsking)
{
    // The whole sequence runs with a decimal point and again with a comma, because entries,
    // messages and shown values all have to use the project's symbol.
    for (const QString &sDcml : {QStringLiteral("."), QStringLiteral(",")}) {
        SCOPED_TRACE(sDcml.toStdString());
        Appl.DcmlSymb = sDcml;
        // Runs after the symbol has been changed, and once more at the end of the test when the
        // point is put back for the tests that follow.
        MsysInit();
        New(1756, 164, 0x0207);
        MetrClssSet(1, 0x02, 0);  // US gas
        Open();
        // Writes a number with the symbol in force, so the expectations below serve both passes.
        const auto N = [&sDcml](const char *s) { return QString::fromLatin1(s).replace(QLatin1Char('.'), sDcml); };
        const QString sRond = QStringLiteral("Entered value will be rounded to ");
        // The rounding question comes up while the box is being left, so its answer must be
        // waiting beforehand.
        m_box.Answer(vbOK);
        // Both US entries lie halfway between tenths and end on the even one: 60.15 is 601.5
        // tenths and becomes 60.2, while 60.05 is 600.5 tenths and becomes 60.
        EXPECT_EQ(Leave("txtRefT", N("60.15")), QStringList{sRond + N("60.2") + QStringLiteral(" °F.")});
        EXPECT_EQ(MetrCnfg[0].RefTemp, 60.2f);
        EXPECT_EQ(Text("txtRefT"), N("60.2"));
        m_box.Answer(vbCancel);
        EXPECT_EQ(Leave("txtRefT", N("60.05")), QStringList{QStringLiteral("Entered value will be rounded to 60 °F.")});
        // Cancel stores nothing: record and box show 60.2 again, and the focus stays so that the
        // user can enter another value.
        EXPECT_EQ(MetrCnfg[0].RefTemp, 60.2f);
        EXPECT_EQ(Text("txtRefT"), N("60.2"));
        EXPECT_EQ(QApplication::focusWidget(), C("txtRefT"));
        Undo("txtRefT");
        // Closed here so that the SI class below is in place before the window opens again.
        Close();

        MetrClssSet(1, 0x00, 0);  // SI gas
        PjctChngFlag = false;
        Open();
        m_box.Answer(vbOK);
        // 101.3254 rounds to 101.325, which is the stored default. The question is still asked,
        // but there is no change to mark.
        EXPECT_EQ(Leave("txtRefP", N("101.3254")), QStringList{sRond + N("101.325") + QStringLiteral(" kPaa.")});
        EXPECT_EQ(MetrCnfg[0].RefPres, 101.325f);
        EXPECT_FALSE(PjctChngFlag) << "the rounded value is the stored one";
        EXPECT_EQ(Leave("txtRefP", QStringLiteral("111")), QStringList{QStringLiteral("Value must lie between 50 and 110 kPaa.")});
        Undo("txtRefP");
        // 25 is the upper limit of the SI reference temperature and fits the rounding step, so
        // neither a question nor a refusal comes up.
        EXPECT_TRUE(Leave("txtRefT", QStringLiteral("25")).isEmpty());
        EXPECT_EQ(MetrCnfg[0].RefTemp, 25.0f);
        Close();
    }
    Appl.DcmlSymb = QStringLiteral(".");
    MsysInit();
}

TEST_F(MetrFld, ThresholdsAndRollovers)
{
    New(1756, 164, 0x0201);
    Open();
    // The limit itself is a valid entry.
    EXPECT_TRUE(Leave("txtDpft", QStringLiteral("250")).isEmpty());
    EXPECT_EQ(MetrCnfg[0].FlowThrs, 250.0f);
    const QStringList aDp{QStringLiteral("Value must lie between 0 and 250 kPa.")};
    // Too high, negative, empty and not a number: all four get the same message, which states the
    // range.
    for (const char *s : {"250.1", "-1", "", "x"}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(Leave("txtDpat", QLatin1String(s)), aDp);
        Undo("txtDpat");
    }
    EXPECT_TRUE(Leave("txtVdcf", QStringLiteral("1000000")).isEmpty());
    EXPECT_EQ(Leave("txtVdcf", QStringLiteral("1000001")), QStringList{QStringLiteral("Value must lie between 0 and 1.0e+6.")});
    Undo("txtVdcf");
    PjctChngFlag = false;
    // Entries are compared by value, not by text: 250.0 over a stored 250 is no change.
    EXPECT_TRUE(Leave("txtDpft", QStringLiteral("250.0")).isEmpty());
    EXPECT_FALSE(PjctChngFlag);

    MetrClssSet(1, 0x01, 0);  // linear pulse count
    // The class was changed in the record, so the meter is selected again to make the window show
    // the pulse rollover box.
    MetrSlct(1, true);
    // 0 stands for a free-running input, 16777216 is 2 to the power of 24 for a 24-bit one, and
    // 655359999 is the point where a split one rolls over.
    for (const char *s : {"0", "16777216", "655359999"}) {
        EXPECT_TRUE(Leave("txtPlrv", QLatin1String(s)).isEmpty()) << s;
        EXPECT_EQ(MetrCnfg[0].PulsRovr, QString::fromLatin1(s).toInt());
    }
    // 4294967295 is beyond the signed 32-bit top of 2147483647 and is refused with the same
    // message as a negative or empty entry.
    for (const char *s : {"4294967295", "-1", ""}) {
        EXPECT_EQ(Leave("txtPlrv", QLatin1String(s)), QStringList{QStringLiteral("Value must be greater than or equal to 0.")})
            << s;
        Undo("txtPlrv");
    }
    // The last accepted value has survived the three refusals.
    EXPECT_EQ(MetrCnfg[0].PulsRovr, 655359999);
}

TEST_F(MetrFld, RefusedRolloverBringsItsTabBack)
{
    New(1756, 164, 0x0207);
    Open();
    auto *tab = C<QTabWidget>("tabAcFR");
    // AcfrTab turns a quantity number into its tab, so the test does not depend on the order of
    // the tabs.
    tab->setCurrentIndex(AcfrTab(0));
    auto *txtArvr = C<QLineEdit>("txtArvr(0)");
    // The bad value is typed but the box is not left yet; the click on another tab is what sets
    // off the check.
    Type(txtArvr, QStringLiteral("-1"));
    QTabBar *bar = tab->tabBar();
    // Clicks the tab itself, because setting the index from code would not take the user's way out
    // of the box.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(AcfrTab(2)).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_box.Prompts(), QStringList{QStringLiteral("Value must be greater than or equal to 0.")});
    // The refused box sits on the page being left. That page has to come back to the front, or the
    // focus would be on a box nobody can see.
    EXPECT_EQ(tab->currentIndex(), AcfrTab(0));
    EXPECT_EQ(QApplication::focusWidget(), txtArvr);
    EXPECT_EQ(MetrCnfg[0].AcumRovr[0], 100000000);
    QTest::keyClick(txtArvr, Qt::Key_Escape);
    // 0 is accepted, so the same click on the tab now goes through and the page changes.
    Type(txtArvr, QStringLiteral("0"));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(AcfrTab(2)).center());
    EXPECT_EQ(MetrCnfg[0].AcumRovr[0], 0);
    EXPECT_EQ(tab->currentIndex(), AcfrTab(2));
}

TEST_F(MetrFld, StreamParametersAcceptTheirBoundsAndRefuseBeyond)
{
    // A row names the box, the class word and product group that make it show, the two bounds, one
    // value beyond them and the refusal expected.
    struct Case {
        const char *sBox;
        int16_t nWord, nGrup;
        const char *sLo, *sHi, *sOut;
        const char *sMsg;
    };
    // The density box appears three times because its range follows the unit: kg/m3, °API or
    // Rd/60. The expansion coefficient accepts 0 besides its range, and its °F bounds are 5/9 of
    // the °C ones: 414 gives 230 and 1674 gives 930.
    const Case aCase[] = {
        {"txtPsVs", 0x00, 0, "0", "1000000", "1000001", "Value must lie between 0 and 1.0e+6 cp."},
        {"txtPsKf", 0x01, 0, "0.1", "100000000", "0", "Value must lie between 0.1 and 1.0e+8."},
        {"txtPsIk", 0x00, 0, "1.01", "5", "5.01", "Value must lie between 1.01 and 5.0."},
        {"txtPsRd", 0x00, 0, "0.04", "5", "0.03", "Value must lie between 0.04 and 5.0."},
        {"txtPsFv", 0x00, 0, "0.5", "2", "2.01", "Value must lie between 0.5 and 2.0."},
        {"txtPsEg", 0x00, 0, "0", "150", "150.1", "Value must lie between 0 and 150.0 MJ/kg."},
        {"txtPsDn", 0x00, 2, "0", "2000", "2000.1", "Value must lie between 0 and 2000 kg/m3."},
        {"txtPsDn", 0x08, 2, "-60.75", "320", "-61", "Value must lie between -60.75 and 320 °API."},
        {"txtPsDn", 0x04, 2, "0", "2", "2.01", "Value must lie between 0 and 2 Rd/60."},
        {"txtPsVp", 0x00, 2, "0", "100000", "100001", "Value must lie between 0 and 100000 kPa."},
        {"txtPsCt", 0x00, 2, "0.5", "2", "0.4", "Value must lie between 0.5 and 2.0."},
        {"txtPsCp", 0x00, 2, "0.5", "2", "2.5", "Value must lie between 0.5 and 2.0."},
        {"txtPsBd", 0x00, 4, "900", "1200", "1200.1", "Value must lie between 900.0 and 1200.0."},
        {"txtPsSf", 0x00, 6, "0", "1", "1.1", "Value must lie between 0 and 1.0."},
        {"txtPsAf", 0x00, 8, "414", "1674", "413", "Value must be 0 or between 414 and 1674 millionths per °C."},
        {"txtPsAf", 0x02, 8, "230", "930", "1000", "Value must be 0 or between 230 and 930 millionths per °F."},
    };
    New(1756, 164, 0x0207);
    Open();
    for (const Case &k : aCase) {
        SCOPED_TRACE(std::string(k.sBox) + " " + k.sOut);
        MetrClssSet(1, k.nWord, k.nGrup);
        // Selecting the meter again brings up the panels that belong to the class just set.
        MetrSlct(1, true);
        ASSERT_TRUE(Shown(k.sBox));
        // Low bound first, then high, so the high one is what remains stored for the check at the
        // end of the pass.
        for (const char *s : {k.sLo, k.sHi}) {
            EXPECT_TRUE(Leave(k.sBox, QLatin1String(s)).isEmpty()) << s;
            // After an entry is taken, the box shows the number as SnglText writes it, not as it
            // was typed.
            EXPECT_EQ(Text(k.sBox), SnglText(QString::fromLatin1(s).toFloat()));
        }
        // An empty box is refused like a value out of range; it is not read as 0, even where 0
        // would be valid.
        for (const char *s : {k.sOut, ""}) {
            EXPECT_EQ(Leave(k.sBox, QLatin1String(s)), QStringList{QString::fromUtf8(k.sMsg)}) << s;
            EXPECT_EQ(QApplication::focusWidget(), C(k.sBox));
            Undo(k.sBox);
        }
        // After two refusals the box is back at the high bound, the last value accepted.
        EXPECT_EQ(Text(k.sBox), SnglText(QString::fromLatin1(k.sHi).toFloat()));
    }
}

// Boxes bound to their register-table rows: caption, note, and their place in the focus order.
TEST_F(MetrFld, RowBoxesTakeCaptionAndNoteFromTheirRows)
{
    struct Case {
        const char *sBox, *sLabl, *sCapt;
        int16_t nGrup;
        QString sNote;
    };
    // Most notes follow one pattern: the limits, the unit if there is one, and the default. The
    // Ctl row adds a line about temperature-compensated meters.
    const Case aCase[] = {
        {"txtVdcf", "lblVdcf", "V-cone/Wedge discharge coef", 0, "A number between 0 and 1.0e+6; default is 0.0."},
        {"txtPsVs", "lblPsVs", "Viscosity (cp)", 0, "A number between 0 and 1.0e+6 cp; default is 0.010268."},
        {"txtPsIk", "lblPsIk", "Isentropic exponent", 0, "A number between 1.01 and 5.0; default is 1.319800."},
        {"txtPsRd", "lblPsRd", "Default relative density", 0, "A number between 0.04 and 5.0; default is 0.6."},
        {"txtPsFv", "lblPsFv", "Default Fpv", 0, "A number between 0.5 and 2.0; default is 1.0."},
        {"txtPsCp", "lblPsCp", "Default Cpl", 2, "A number between 0.5 and 2.0; default is 1.0."},
        {"txtPsSf", "lblPsSf", "Shrinkage factor", 6, "A number between 0 and 1.0; default is 1.0."},
        {"txtPsCt", "lblPsCt", "Default Ctl", 2,
         QStringLiteral("A number between 0.5 and 2.0; default is 1.0.\r\nFor a temperature-compensated meter, uncheck "
                        "Meter Calculation Option \"Temperature Correction\" (bit 10) and leave this value at 1.0.")},
    };
    New(1756, 164, 0x0207);
    Open();
    for (const Case &k : aCase) {
        SCOPED_TRACE(k.sBox);
        // The class word stays 0 and the product group decides which of these boxes the window
        // shows.
        MetrClssSet(1, 0x00, k.nGrup);
        MetrSlct(1, true);
        EXPECT_EQ(C<QLabel>(k.sLabl)->text(), QString::fromUtf8(k.sCapt));
        // The note belongs to the box with the focus, so the focus must arrive before lblNote is
        // read.
        C(k.sBox)->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        EXPECT_EQ(C<QLabel>("lblNote")->text(), k.sNote);
    }
    // The tag keeps as many characters as its row.
    C("txtMtag")->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(C<QLabel>("lblNote")->text(), QStringLiteral("Between 1 and 16 characters."));
    auto *pTag = C<QLineEdit>("txtMtag");
    pTag->selectAll();
    // 17 characters are typed over the selected text and 16 stay: the box cuts the entry at the
    // length its row gives.
    QTest::keyClicks(pTag, QString(17, QLatin1Char('A')));
    EXPECT_EQ(pTag->text(), QString(16, QLatin1Char('A')));
    // Made where they stand: the focus visits them in the panels' order.
    const QStringList aWant = {"txtDpft", "txtDpat", "txtVdcf", "cmdDfme", "txtPsVs", "txtPsKf", "cmdCrvg", "txtPsIk", "txtPsRd",
                               "txtPsFv", "txtPsEg", "txtPsDn", "txtPsVp", "txtPsCt", "txtPsCp", "txtPsBd", "txtPsSf",
                               "txtPsAf"};
    QStringList aGot;
    QWidget *w = m_pForm;
    // The focus chain is a ring, so the walk ends when it is back at the form. It also passes
    // hidden widgets, and so covers boxes that this class of meter does not show. A name is noted
    // once, at its first appearance.
    do {
        if (aWant.contains(w->objectName()) && !aGot.contains(w->objectName()))
            aGot << w->objectName();
        w = w->nextInFocusChain();
    } while (w != m_pForm);
    // Comparing the lists checks the order and also fails if a box is missing from the chain.
    EXPECT_EQ(aGot, aWant);
}

TEST_F(MetrFld, ThermalExpansionInMillionthsAndUnchangedEntries)
{
    New(1756, 164, 0x0207);
    // Group 8 makes the window show the thermal expansion box.
    MetrClssSet(1, 0x00, 8);
    Open();
    EXPECT_TRUE(Leave("txtPsAf", QStringLiteral("1000")).isEmpty());
    // The box is in millionths: 1000 shown is 0.001 stored.
    EXPECT_EQ(MetrCnfg[0].Strm[0].Alfa, 0.001f);
    // 0 lies below the range of 414 to 1674 but is accepted as a value of its own.
    EXPECT_TRUE(Leave("txtPsAf", QStringLiteral("0")).isEmpty());
    EXPECT_EQ(MetrCnfg[0].Strm[0].Alfa, 0.0f);
    PjctChngFlag = false;
    EXPECT_TRUE(Leave("txtPsCt", QStringLiteral("1.0")).isEmpty());
    EXPECT_FALSE(PjctChngFlag) << "1.0 over a stored 1";
    // The typed 1.0 is rewritten in the usual short form although nothing was stored.
    EXPECT_EQ(Text("txtPsCt"), QStringLiteral("1"));
}

TEST_F(MetrFld, HeatingValueIsBlankAndLockedBefore201)
{
    New(1756, 164, 0x0200);
    // Stored before the window opens: the blank box must not wipe a value that this firmware
    // cannot use.
    MetrCnfg[0].Strm[0].DfltEngy = 42.5f;
    Open();
    EXPECT_FALSE(C("txtPsEg")->isEnabled());
    EXPECT_TRUE(Text("txtPsEg").isEmpty());
    EXPECT_FALSE(C("lblPsEg")->isEnabled());
    EXPECT_EQ(MetrCnfg[0].Strm[0].DfltEngy, 42.5f);
}

TEST_F(MetrFld, UnitPickersStoreTheChoiceAndTellEveryWindow)
{
    New(1756, 164, 0x0207);
    // 0x12 is 0x02 for US units together with 0x10 for the flow-rate input.
    MetrClssSet(1, 0x12, 0);  // US differential, flow-rate input
    MetrProbe probe;
    // The second window stands by to record the change notices; it must not take the activation
    // from the meter window, whose boxes need the focus.
    probe.setAttribute(Qt::WA_ShowWithoutActivating);
    probe.show();
    QCoreApplication::processEvents();
    Open();
    ASSERT_TRUE(Shown("txtKfMq"));
    // -1 is no result the chooser could give here, so an action that did not run would show up in
    // the checks.
    int nLast = -1;
    int32_t nDsbl = -1;
    // The chooser and its caller share EnumWork: the action reads the last choice and the disabled
    // ones from it, writes a selection as a user's pick would, and closes the dialog.
    ModalDo([&](QWidget *w) {
        nLast = EnumWork.LastValu;
        nDsbl = EnumWork.DsblMask[0];
        EnumWork.SlctValu[0] = 2;
        w->close();
    });
    QTest::mouseClick(C("txtKfMq"), Qt::LeftButton);
    EXPECT_EQ(nLast, 2);
    EXPECT_EQ(nDsbl, 0) << "a gas meter may measure energy";
    EXPECT_EQ(MetrCnfg[0].Unit.PrmQnty, 2);
    // The quantity changes to gross volume, so a mass unit would no longer fit; the unit moves
    // with it to code 10, 1000 cubic feet.
    EXPECT_EQ(MetrCnfg[0].Unit.UnitCode[0], 10);
    EXPECT_EQ(Text("txtKfUn"), QStringLiteral("1000 cu feet"));
    EXPECT_EQ(Text("txtKfMq"), QStringLiteral("Gross volume"));
    EXPECT_TRUE(probe.aSeen.contains(1));
    EXPECT_TRUE(PjctChngFlag);

    // The volume unit chooser: 28 items in two columns.
    int nItem = 0;
    ModalDo([&](QWidget *w) {
        nLast = EnumWork.LastValu;
        // Counts the radio buttons that are visible within the dialog, because the form may hold
        // more than this list uses. Choices run from 0, so a last value of 27 means 28 items.
        for (QRadioButton *p : w->findChildren<QRadioButton *>())
            nItem += p->isVisibleTo(w) ? 1 : 0;
        w->close();
    });
    QTest::mouseClick(C("txtKfUn"), Qt::LeftButton);
    EXPECT_EQ(nLast, 27);
    EXPECT_EQ(nItem, 28);

    // The same value again changes nothing.
    PjctChngFlag = false;
    // Emptied so that the notice of the earlier change is not counted here.
    probe.aSeen.clear();
    // Closes with the selection as it was found: no store, no change mark and no notice to other
    // windows.
    ModalDo([](QWidget *w) { w->close(); });
    QTest::mouseClick(C("txtKfPd"), Qt::LeftButton);
    EXPECT_FALSE(PjctChngFlag);
    EXPECT_TRUE(probe.aSeen.isEmpty());
}

TEST_F(MetrFld, EnergyIsGreyForALiquidMeter)
{
    New(1756, 164, 0x0207);
    MetrClssSet(1, 0x01, 2);
    Open();
    int32_t nDsbl = -1;
    ModalDo([&](QWidget *w) {
        nDsbl = EnumWork.DsblMask[0];
        w->close();
    });
    QTest::mouseClick(C("txtKfMq"), Qt::LeftButton);
    // The mask has one bit for each choice. Energy is choice 1, so bit 1 is set for a liquid meter
    // and the value is 2.
    EXPECT_EQ(nDsbl, 1 << 1);
}

TEST_F(MetrFld, AccumulatorUnitPickerLeavesTheOtherQuantities)
{
    New(1756, 164, 0x0207);
    Open();
    C<QTabWidget>("tabAcFR")->setCurrentIndex(AcfrTab(0));
    // A copy, not a reference, so it still holds the units from before the dialog.
    const UnitCnfg keep = MetrCnfg[0].Unit;
    ModalDo([](QWidget *w) {
        // Choice 3 is the day, as the box shows afterwards.
        EnumWork.SlctValu[0] = 3;
        w->close();
    });
    QTest::mouseClick(C("txtUntP(0)"), Qt::LeftButton);
    EXPECT_EQ(MetrCnfg[0].Unit.UnitCode[1], 3);
    // The picker may write its own quantity's code; another quantity's code and the period of the
    // primary input stay as they were.
    EXPECT_EQ(MetrCnfg[0].Unit.UnitCode[4], keep.UnitCode[4]);
    EXPECT_EQ(MetrCnfg[0].Unit.PrmPerd, keep.PrmPerd);
    EXPECT_EQ(Text("txtUntP(0)"), QStringLiteral("day"));
    // The unit text is built again from the new choice: mass in kg per day gives kg/d.
    EXPECT_EQ(MetrCnfg[0].Unit.UnitText[2], QStringLiteral("kg/d"));
}

} // namespace


// Boxes whose words follow the meter's units and kind: caption and note in both unit systems.
TEST_F(MetrFld, UnitBoxesWordTheMetersUnits)
{
    struct Case {
        const char *sBox, *sLabl, *sCapt;
        int16_t nWord, nGrup;
        const char *sNote;
    };
    // Shared by the three accumulator boxes; the marker takes the name of the quantity.
    const char *const sAcum = "A number whose value is 1 greater than the highest value that the %1 accumulator may contain.  "
                              "Enter 0 for a free-running accumulator, which rolls over to 0 from 655359999 (split) or "
                              "4294967295 (32-bit).";
    // The class word picks the wording: 0x02 changes to US units, 0x10 to the flow-rate input and
    // 0x01 to a linear meter, so 0x12 reads lb/h. 0x11 and 0x13 both read Hz, since a frequency
    // has the same unit in either system. 0x08 and 0x06 bring °API and Rd/60.
    const Case aCase[] = {
        {"txtDpft", "lblDpft", "DP flow threshold (kPa)", 0x00, 0, "A number between 0 and 250 kPa; default is 0.0."},
        {"txtDpat", "lblDpat", "DP alarm threshold (hw)", 0x02, 0, "A number between 0 and 1000 hw; default is 0.0."},
        {"txtFrft", "lblFrft", "FR flow threshold (kg/h)", 0x10, 0, "A number between 0 and 1.0e+12 kg/h; default is 0.0."},
        {"txtFrat", "lblFrat", "FR alarm threshold (lb/h)", 0x12, 0, "A number between 0 and 1.0e+12 lb/h; default is 0.0."},
        {"txtFqft", "lblFqft", "Frequency flow threshold (Hz)", 0x11, 0, "A number between 0 and 1.0e+06 Hz; default is 0.0."},
        {"txtFqat", "lblFqat", "Frequency alarm threshold (Hz)", 0x13, 0, "A number between 0 and 1.0e+06 Hz; default is 0.0."},
        {"txtPlrv", "lblPlrv", "Pulse input rollover", 0x01, 0,
         "A number whose value is 1 greater than the highest value that the pulse input card will return.  Enter 0 for a "
         "free-running pulse input, which rolls over to 0 from 655359999 (split) or 4294967295 (32-bit).  Enter 16777216 for "
         "a 24-bit pulse input."},
        {"txtRefT", "lblRefT", "Reference temperature (°C)", 0x00, 0,
         "A number between 0 and 25 °C, rounded to the nearest 0.05 °C; default is 15."},
        {"txtRefP", "lblRefP", "Reference pressure (psia)", 0x02, 0,
         "A number between 7.3 and 16 psia, rounded to the nearest 0.001 psia; default is 14.73."},
        {"txtRefP", "lblRefP", "Reference pressure (kPaa)", 0x00, 2,
         "A number between 50 and 110 kPaa, rounded to the nearest 0.001 kPaa; default is 101.325."},
        {"txtPsEg", "lblPsEg", "Default heating value (MJ/kg)", 0x00, 0, "A number between 0 and 150.0 MJ/kg; default is 0.0."},
        {"txtPsEg", "lblPsEg", "Default heating value (MBTU/lb)", 0x02, 0,
         "A number between 0 and 64.5 MBTU/lb; default is 0.0."},
        {"txtPsDn", "lblPsDn", "Dflt reference density (°API)", 0x08, 2,
         "A number between -60.75 and 320 °API; default is 0.0."},
        {"txtPsDn", "lblPsDn", "Dflt reference density (Rd/60)", 0x06, 2, "A number between 0 and 2 Rd/60; default is 0.0."},
        {"txtPsVp", "lblPsVp", "Dflt vapor pressure (kPag)", 0x00, 2, "A number between 0 and 100000 kPag; default is 0."},
        {"txtPsVp", "lblPsVp", "Dflt vapor pressure (psig)", 0x02, 2, "A number between 0 and 14000 psig; default is 0."},
        {"txtPsBd", "lblPsBd", "Water density at 60°F (kg/m3)", 0x02, 6,
         "A number between 900.0 and 1200.0; default is 999.016."},
        {"txtPsAf", "lblPsAf", "Thermal exp'n coef (/°C e-6)", 0x00, 8,
         "0 or a number between 414 and 1674 millionths per °C;\r\ndefault is 0 which will cause a measurement alarm."},
        {"txtPsAf", "lblPsAf", "Thermal exp'n coef (/°F e-6)", 0x02, 8,
         "0 or a number between 230 and 930 millionths per °F;\r\ndefault is 0 which will cause a measurement alarm."},
    };
    New(1756, 164, 0x0207);
    Open();
    const auto Note = [this](const char *sBox) {
        // Goes to the tag box first. Several rows in a row use the same box, and setting the focus
        // where it already is would send no focus event and leave the old note standing.
        C("txtMtag")->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        C(sBox)->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        return C<QLabel>("lblNote")->text();
    };
    for (const Case &k : aCase) {
        SCOPED_TRACE(std::string(k.sBox) + " " + k.sCapt);
        MetrClssSet(1, k.nWord, k.nGrup);
        MetrSlct(1, true);
        // Stops the test here, because a hidden box cannot take the focus and the note read next
        // would belong to another box.
        ASSERT_TRUE(Shown(k.sBox));
        EXPECT_EQ(C<QLabel>(k.sLabl)->text(), QString::fromUtf8(k.sCapt));
        EXPECT_EQ(Note(k.sBox), QString::fromUtf8(k.sNote));
    }
    // Each accumulator's rollover names its quantity.
    MetrClssSet(1, 0x00, 0);
    MetrSlct(1, true);
    for (int q = 0; q < 3; ++q) {
        // The page must be in front before its box can take the focus.
        C<QTabWidget>("tabAcFR")->setCurrentIndex(AcfrTab(q));
        const char *const aBox[] = {"txtArvr(0)", "txtArvr(1)", "txtArvr(2)"};
        // The accumulators are numbered mass, energy, volume.
        const QString sName = QStringList{"mass", "energy", "volume"}[q];
        EXPECT_EQ(Note(aBox[q]), QString::fromLatin1(sAcum).arg(sName)) << q;
    }
}

namespace {

// The words of every row that follows the meter's units say the limits the entry takes and the
// default, for every kind of meter in both unit systems and all density units.
template <class Rec> int ChekUnitWords(RegTabl<Rec> t)
{
    // Counts the rows really checked; the caller needs it to tell a passing table from one without
    // such rows.
    int nSeen = 0;
    // The first six words pair the three density units (0x00, 0x04, 0x08) with SI and US (0x02).
    // The last four add the flow-rate and pulse-frequency inputs in both systems.
    for (int16_t nWord : {0x00, 0x02, 0x04, 0x06, 0x08, 0x0A, 0x10, 0x12, 0x11, 0x13}) {
        MetrCnfgRec metr;
        metr.Clss.ClssWord = nWord;
        // A liquid group, so that the density units have a meaning.
        metr.Clss.PrdGrup = 2;
        // Fills the decoded class fields from the word; it has to run before the rows are asked
        // for their words, which depend on the class.
        ClassDcod(metr.Clss);
        // The context points to this pass's own record and is valid for this pass only.
        const RegCtx x{.pMetr = &metr};
        Rec r{};
        // A meter row reads its values from the meter itself, so it gets the same record. A stream
        // row gets a blank stream and knows the meter through the context. The assignment would
        // not compile for a stream, hence the compile-time test.
        if constexpr (std::is_same_v<Rec, MetrCnfgRec>)
            r = metr;
        for (const RegFld<Rec> &f : t) {
            // Rows without a text function have fixed words that do not follow the units.
            if (!f.Show.pText)
                continue;
            ++nSeen;
            SCOPED_TRACE(testing::Message() << f.pKywd << " class word " << nWord);
            const RegText w = RegShowText(f.Show, x);
            const auto [nLo, nHi] = RegEntr(f, r, x);
            bool bLo = false, bHi = false, bDflt = false;
            // Such a row cannot use the common pattern and must bring its own note and refusal.
            if (w.sLo.isEmpty()) {
                EXPECT_FALSE(w.sNote.isEmpty() || w.sRfse.isEmpty()) << "a row without limits' words words its texts";
                continue;
            }
            // The words are read back as numbers, so a limit written as 1.0e+6 matches 1000000
            // whatever its form; comparing as float removes digits the record could not hold.
            EXPECT_EQ(w.sLo.toFloat(&bLo), float(nLo));
            EXPECT_EQ(w.sHi.toFloat(&bHi), float(nHi));
            EXPECT_TRUE(bLo && bHi);
            const float nDflt = w.sDflt.toFloat(&bDflt);
            // A default that is not written as a plain number is left out of the comparison.
            if (bDflt) {
                // The default comes from the row's function if it has one, else from its fixed
                // value, else it is 0. The scale takes it from the stored unit to the shown one
                // before the comparison.
                EXPECT_EQ(nDflt, float((f.pDflt ? f.pDflt(r, x) : f.nDflt.value_or(0.0)) * f.Show.nScal));
            }
            EXPECT_FALSE(RegShowCapt(f.Show, x).isEmpty());
            EXPECT_FALSE(RegShowLabl(f.Show, x).isEmpty());
        }
    }
    return nSeen;
}

} // namespace

TEST(MetrRowWords, UnitWordsSayTheEntrysLimitsAndTheDefault)
{
    // This test has no fixture and no window, so it makes the set-up call itself before asking for
    // words.
    MsysInit();
    // Zero rows would pass each check inside unnoticed, so both tables must yield at least one.
    EXPECT_GT(ChekUnitWords(MetrFlds()), 0);
    EXPECT_GT(ChekUnitWords(StrmFlds()), 0);
}
