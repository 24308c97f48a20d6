/*
 * Drives the component selection and molar analysis dialogs with clicks and typed text, and checks
 * what reaches the meter's record in MetrCnfg. frmCnfgAnlz edits a working copy and stores it on
 * OK, so a cancelled or refused dialog leaves the record alone, while frmAnalysis stores each
 * entry as it is made. CurrMetr and CurrStrm count from one and are set before a form is built.
 * MsgBoxRec records the message boxes and supplies their answers, which have to be queued before
 * the action that raises them. PjctChngFlag serves throughout as the sign that project data really
 * changed.
 */
#include "tests/meter/MdlgTestEnv.h"

#include "meter/AnlzCnfg.h"
#include "meter/frmAnalysis.h"
#include "meter/frmCnfgAnlz.h"
#include "model/LinkState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {
class Anlz : public MdlgTest {
protected:
    void SetUp() override
    {
        MdlgTest::SetUp();
        New(QStringLiteral("16 Meters, 4 Streams (Firmware 2.06)"));
    }
    // The connection level and the online records are globals that the module mask test alters;
    // left set, they would make later tests appear to be on line.
    void TearDown() override
    {
        PortLocl.CnctLvl = 0;
        for (MetrOnlnRec &r : MetrOnln)
            r = MetrOnlnRec();
        MdlgTest::TearDown();
    }
    // Builds either precisions by slot or slots by stream. Precision 1 is low, 2 is high, and 0
    // marks a slot that is the extension of the high one before it or is not in use; slot numbers
    // count from one.
    static std::array<int16_t, 4> A(int16_t a, int16_t b, int16_t c, int16_t d) { return {a, b, c, d}; }
};
} // namespace

TEST_F(Anlz, StreamListsAndPrecisionRules)
{
    EXPECT_EQ(StrmListText({2}), QStringLiteral("stream 2"));
    EXPECT_EQ(StrmListText({1, 4}), QStringLiteral("streams 1 and 4"));
    EXPECT_EQ(StrmListText({1, 2, 4}), QStringLiteral("streams 1, 2, and 4"));
    EXPECT_EQ(CmptDslcText({1, 3}), QStringLiteral("Some molar fractions for this component are non-zero (streams 1 "
                                                   "and 3); deselecting this component will set those molar "
                                                   "fractions to zero.\r\nContinue ?"));
    EXPECT_EQ(CmptRvewText({2}), QStringLiteral("Be sure to review the molar analysis for stream 2."));

    // A high slot occupies the next slot as its extension, and a stream assigned to that slot
    // moves to the high one: in the first case stream 2 goes from slot 2 to slot 1. Making slot 2
    // high takes away slot 1's extension, so slot 1 falls back to low and stream 3 moves to slot
    // 2. Going back to low frees the extension but does not move the streams back. With two
    // streams, a freed slot 3 stays 0 because it lies beyond the type's slots.
    struct Case { const char *what; int strs; std::array<int16_t, 4> prcs, slot; int16_t s, p; std::array<int16_t, 4> prcs2, slot2; } cases[] = {
        {"high on slot 1 of all-low", 4, A(1, 1, 1, 1), A(1, 2, 3, 4), 1, 2, A(2, 0, 1, 1), A(1, 1, 3, 4)},
        {"high on slot 2 after a high slot 1", 4, A(2, 0, 1, 1), A(1, 1, 3, 4), 2, 2, A(1, 2, 0, 1), A(1, 1, 2, 4)},
        {"low on a high slot", 4, A(2, 0, 1, 1), A(1, 1, 3, 4), 1, 1, A(1, 1, 1, 1), A(1, 1, 3, 4)},
        {"high on slot 2 of two streams", 2, A(1, 1, 0, 0), A(1, 2, 0, 0), 2, 2, A(1, 2, 0, 0), A(1, 2, 0, 0)},
        {"high on slot 1, slot 2 high, two streams", 2, A(1, 2, 0, 0), A(1, 2, 0, 0), 1, 2, A(2, 0, 0, 0), A(1, 1, 0, 0)},
        {"low on a high slot 2 of two streams", 2, A(1, 2, 0, 0), A(1, 2, 0, 0), 2, 1, A(1, 1, 0, 0), A(1, 2, 0, 0)},
        {"the same precision again", 4, A(1, 1, 1, 1), A(1, 2, 3, 4), 3, 1, A(1, 1, 1, 1), A(1, 2, 3, 4)},
    };
    for (const Case &c : cases) {
        MdlTCurr.Strs = int16_t(c.strs);
        CfAzWork w;
        w.Prcs = c.prcs;
        w.Slot = c.slot;
        ZprcClck(w, c.s, c.p);
        EXPECT_EQ(w.Prcs, c.prcs2) << c.what;
        EXPECT_EQ(w.Slot, c.slot2) << c.what;
    }
    // The cases change the stream count of the current type, so the fixture's four streams are put
    // back.
    MdlTCurr.Strs = 4;
}

TEST_F(Anlz, DeselectionClearsFractionsOnlyOnOk)
{
    CurrMetr = 2;
    MetrCnfgRec &mc = MetrCnfg[1];
    // Components 1 to 3 are selected, and component 2 is non-zero in streams 1 and 3 only, which
    // are the streams the messages must name. MolFrac counts in units of 0.0001, so 500 and 0.05
    // are the same fraction.
    mc.CmptSlct = 0x7;
    mc.Anlz[0].MolFrac[1] = 500;
    mc.Anlz[0].MolFlot[1] = 0.05f;
    mc.Anlz[2].MolFrac[1] = 300;
    mc.Anlz[2].MolFlot[1] = 0.03f;
    MsgBoxRec box;
    // Cancel has to run first: it leaves the fractions in place for the second pass, whereas OK
    // clears them.
    for (bool bOk : {false, true}) {
        box.calls.clear();
        // Two answers, because one deselection raises two boxes: the confirmation and then the
        // reminder to review the analyses.
        box.Answer(vbOK);
        box.Answer(vbOK);
        frmCnfgAnlz f;
        Up(&f);
        auto *ckb = Ctl<QCheckBox>(&f, QStringLiteral("ckbCmpt(1)"));
        EXPECT_EQ(ckb->text(), QStringLiteral(" 2"));
        ckb->click();
        ASSERT_EQ(box.calls.size(), 2);
        EXPECT_EQ(box.calls[0].sTitle, QStringLiteral("Component Selection"));
        EXPECT_EQ(box.calls[0].sPrompt, CmptDslcText({1, 3}));
        EXPECT_EQ(box.calls[0].nStyle, vbOKCancel + vbQuestion + vbDefaultButton2);
        EXPECT_EQ(box.calls[1].sPrompt, QStringLiteral("Be sure to review the molar analyses for streams 1 and 3."));
        // 0x7 without bit 1 is 0x5. The map on the form changes at once, while the meter's record
        // waits for OK.
        EXPECT_EQ(Ctl<QLineEdit>(&f, QStringLiteral("txtCmap"))->text(), QStringLiteral("000005h"));
        QTest::mouseClick(Ctl<QPushButton>(&f, bOk ? QStringLiteral("cmdOkOk") : QStringLiteral("cmdCncl")), Qt::LeftButton);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(mc.CmptSlct, bOk ? 0x5 : 0x7);
        EXPECT_EQ(mc.Anlz[0].MolFrac[1], bOk ? 0 : 500);
        EXPECT_EQ(mc.Anlz[2].MolFlot[1], bOk ? 0.0f : 0.03f);
        EXPECT_EQ(PjctChngFlag, bOk);
    }

    // A deselection taken back before OK clears nothing.
    box.calls.clear();
    box.Answer(vbOK);
    box.Answer(vbOK);
    mc.Anlz[0].MolFrac[0] = 900;
    mc.Anlz[0].MolFlot[0] = 0.09f;
    PjctChngFlag = false;
    frmCnfgAnlz f;
    Up(&f);
    auto *ckb = Ctl<QCheckBox>(&f, QStringLiteral("ckbCmpt(0)"));
    ckb->click();
    ckb->click();
    // Still two: the first click raised both boxes, and selecting the component again raised none.
    EXPECT_EQ(box.calls.size(), 2);
    QTest::mouseClick(Ctl<QPushButton>(&f, QStringLiteral("cmdOkOk")), Qt::LeftButton);
    EXPECT_EQ(mc.CmptSlct, 0x5);
    EXPECT_EQ(mc.Anlz[0].MolFrac[0], 900);
    EXPECT_FALSE(PjctChngFlag);
}

TEST_F(Anlz, SelectAllTakesTheSupportedComponentsOnly)
{
    CurrMetr = 1;
    // Bit 21 is component 22 and bit 0 is component 1. The box for 22 is checked but disabled, so
    // the user cannot clear it by clicking.
    MetrCnfg[0].CmptSlct = 0x200001;  // component 22, which no product group supports
    MsgBoxRec box;
    frmCnfgAnlz f;
    Up(&f);
    auto *ckb = Ctl<QCheckBox>(&f, QStringLiteral("ckbCmpt(21)"));
    EXPECT_TRUE(ckb->isChecked());
    EXPECT_FALSE(ckb->isEnabled());
    EXPECT_TRUE(Ctl<QCheckBox>(&f, QStringLiteral("ckbCmpt(20)"))->isEnabled());
    QTest::mouseClick(Ctl<QPushButton>(&f, QStringLiteral("cmdSlcA")), Qt::LeftButton);
    // 0x1FFFFF is bits 0 to 20, components 1 to 21. Selecting all also drops the unsupported
    // component 22, without a message.
    EXPECT_EQ(Ctl<QLineEdit>(&f, QStringLiteral("txtCmap"))->text(), QStringLiteral("1FFFFFh"));
    EXPECT_FALSE(ckb->isChecked());
    EXPECT_TRUE(box.calls.isEmpty());
    f.close();

    MetrClssSet(2, 0x00, 2);  // a liquid meter supports none
    CurrMetr = 2;
    frmCnfgAnlz g;
    Up(&g);
    for (int i = 0; i < 24; ++i)
        EXPECT_FALSE(Ctl<QCheckBox>(&g, QStringLiteral("ckbCmpt(%1)").arg(i))->isEnabled()) << i;
    g.close();
}

TEST_F(Anlz, ToleranceAndSlotChecksOnOk)
{
    CurrMetr = 1;
    MetrCnfgRec &mc = MetrCnfg[0];
    mc.CmptSlct = 0x1;
    MsgBoxRec box;
    frmCnfgAnlz f;
    Up(&f);
    auto *nmet = Ctl<QLineEdit>(&f, QStringLiteral("txtNmet"));
    // The tolerance counts in units of 0.0001: 0.00016 is 1.6 units, rounds to 2 and is shown as
    // 0.0002.
    Entr(nmet, QStringLiteral("0.00016"));
    EXPECT_EQ(f.Work().Nmet, 2);
    EXPECT_EQ(nmet->text(), QStringLiteral("0.0002"));
    // 6.5537 is 65537 units, which would wrap to 1 if cut to 16 bits before the range check.
    // 0.02555 is 255.5 units, just past the limit of 255. The last is not a number.
    for (const char *bad : {"6.5537", "0.02555", "x"}) {
        Entr(nmet, QString::fromLatin1(bad));
        ASSERT_FALSE(box.calls.isEmpty());
        EXPECT_EQ(box.calls.last().sPrompt, QStringLiteral("Value must lie between 0.0000 and 0.0255.")) << bad;
        EXPECT_EQ(f.Work().Nmet, 2);
        QTest::keyClick(nmet, Qt::Key_Escape);
    }
    Entr(nmet, QStringLiteral("0.0255"));
    EXPECT_EQ(f.Work().Nmet, 255);

    // Stream 2 onto slot 2 made an extension: OK names it and goes to the stream's list.
    auto *tab = Ctl<QTabWidget>(&f, QStringLiteral("tabCfAz"));
    tab->setCurrentIndex(1);
    // Option 11 is high precision for slot 1, as option 1 is low. The click also moves stream 2 to
    // slot 1, away from the new extension.
    Ctl<QRadioButton>(&f, QStringLiteral("optZprc(11)"))->click();
    EXPECT_EQ(f.Work().Prcs, (std::array<int16_t, 4>{2, 0, 1, 1}));
    EXPECT_EQ(f.Work().Slot[1], 1);
    // The click has just moved stream 2 off the extension, so the bad assignment is put straight
    // into the working copy.
    const_cast<CfAzWork &>(f.Work()).Slot[1] = 2;
    box.calls.clear();
    QTest::mouseClick(Ctl<QPushButton>(&f, QStringLiteral("cmdOkOk")), Qt::LeftButton);
    ASSERT_EQ(box.calls.size(), 1);
    EXPECT_EQ(box.calls[0].sPrompt, QStringLiteral("Cannot assign extension slot or unsupported slot"));
    EXPECT_EQ(box.calls[0].sTitle, QStringLiteral("Analysis precision, stream assignment"));
    EXPECT_TRUE(f.isVisible());
    // The list that takes the focus is numbered by stream, so the 2 here is stream 2 and not the
    // slot.
    EXPECT_EQ(QApplication::focusWidget(), Ctl<QComboBox>(&f, QStringLiteral("cboZslt(2)")));
    EXPECT_FALSE(PjctChngFlag);
    const_cast<CfAzWork &>(f.Work()).Slot[1] = 1;
    QTest::mouseClick(Ctl<QPushButton>(&f, QStringLiteral("cmdOkOk")), Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(mc.NormTolr, 255);
    EXPECT_EQ(mc.SlotPrcs, (std::array<int16_t, 4>{2, 0, 1, 1}));
    EXPECT_TRUE(PjctChngFlag);
}

TEST_F(Anlz, EntryNormalizationAndModuleMask)
{
    // Meter 3 and stream 2 lead to MetrCnfg[2] and, with stream 2 on slot 2, to Anlz[1].
    CurrMetr = 3;
    CurrStrm = 2;
    MetrCnfgRec &mc = MetrCnfg[2];
    mc.CmptSlct = 0x7;
    mc.Anlz[1] = AnlzSlot();
    mc.Anlz[1].MolFrac[0] = 9000;
    mc.Anlz[1].MolFlot[0] = 0.9f;
    MsgBoxRec box;
    auto *f = new frmAnalysis;
    f->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<frmAnalysis> alive(f);
    Up(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Component Analysis, Stream 2 (Slot 2)"));
    // The selection 0x7 covers fields 0 to 2, so field 3 is the first that takes no entry.
    EXPECT_FALSE(Ctl<QLineEdit>(f, QStringLiteral("txtMolf(3)"))->isEnabled());
    EXPECT_FALSE(Ctl<QPushButton>(f, QStringLiteral("cmdCpAz"))->isEnabled());
    auto *molf = Ctl<QLineEdit>(f, QStringLiteral("txtMolf(1)"));
    // At low precision the entry is kept in ten-thousandths: 1234.5 rounds to 1235, and the field
    // then shows the stored 0.1235.
    Entr(molf, QStringLiteral("0.12345"));
    EXPECT_EQ(mc.Anlz[1].MolFrac[1], 1235);
    EXPECT_EQ(molf->text(), QStringLiteral("0.1235"));
    PjctChngFlag = false;
    // 1234.8 also rounds to 1235, so the stored value is the same and the project does not count
    // as changed.
    Entr(molf, QStringLiteral("0.12348"));
    EXPECT_FALSE(PjctChngFlag);
    Entr(Ctl<QLineEdit>(f, QStringLiteral("txtMolf(1)")), QStringLiteral("0.099"));

    // The module selects other components: Read refuses before any traffic.
    PortLocl.CnctLvl = 4;
    // Component 3 is selected locally, 0x7, but not in the module, 0x3.
    MetrOnln[2].CmptSlct = 0x3;
    QTest::mouseClick(Ctl<QPushButton>(f, QStringLiteral("cmdRead")), Qt::LeftButton);
    ASSERT_FALSE(box.calls.isEmpty());
    EXPECT_EQ(box.calls.last().sPrompt,
              QStringLiteral("Components selected locally do not match components selected in the module; cannot "
                             "read analysis.\r\n  Read the module's configuration and try again."));

    // 9000 + 990 = 9990: closing asks, Yes stays, No closes.
    box.calls.clear();
    box.Answer(vbYes);
    box.Answer(vbNo);
    f->close();
    ASSERT_EQ(box.calls.size(), 1);
    // 9990 falls 10 short of 10000, which is -0.001 or -0.1%.
    EXPECT_EQ(box.calls[0].sPrompt, QStringLiteral("Analysis is unnormalized by -0.001 (-0.1%).\r\nReturn to correct it ?"));
    EXPECT_EQ(box.calls[0].sTitle, QStringLiteral("Normalization Error"));
    ASSERT_TRUE(alive);
    f->close();
    // Deletion on close is deferred, so the event loop has to run before the pointer can turn
    // null.
    QCoreApplication::processEvents();
    EXPECT_FALSE(alive);
}

// The target selects components 1 and 2, the source 1 and 3. Component 1 is copied, component 2
// takes the source's zero in place of 77, and component 3 stays zero although the source has 1000.
TEST_F(Anlz, CopyLeavesOutWhatTheTargetDoesNotSelect)
{
    CurrMetr = 1;
    CurrStrm = 1;
    MetrCnfg[0].CmptSlct = 0x3;
    MetrCnfg[0].Anlz[0] = AnlzSlot();
    MetrCnfg[0].Anlz[0].MolFrac[1] = 77;
    MetrCnfgRec &src = MetrCnfg[4];
    src.CmptSlct = 0x5;
    src.Anlz[2] = AnlzSlot();
    src.Anlz[2].MolFrac[0] = 9000;
    src.Anlz[2].MolFlot[0] = 0.9f;
    src.Anlz[2].MolFrac[2] = 1000;
    src.Anlz[2].MolFlot[2] = 0.1f;
    MsgBoxRec box;
    box.Answer(vbYes);
    frmAnalysis f;
    Up(&f);
    Entr(Ctl<QLineEdit>(&f, QStringLiteral("txtCpMt")), QStringLiteral("5"));
    Entr(Ctl<QLineEdit>(&f, QStringLiteral("txtCpSm")), QStringLiteral("3"));
    auto *cp = Ctl<QPushButton>(&f, QStringLiteral("cmdCpAz"));
    // Copying is enabled only now that both the source meter and its stream are entered.
    ASSERT_TRUE(cp->isEnabled());
    QTest::mouseClick(cp, Qt::LeftButton);
    ASSERT_EQ(box.calls.size(), 2);
    EXPECT_EQ(box.calls[0].sPrompt,
              QStringLiteral("Copying analysis from Meter 5 Stream 3 to Meter 1 Stream 1.\r\n\r\nAt least one molar "
                             "fraction from the source analysis will not be copied, because that component is not "
                             "selected for the target meter.\r\n\r\nContinue ?"));
    EXPECT_EQ(box.calls[0].nStyle, vbYesNo + vbQuestion + vbDefaultButton2);
    EXPECT_EQ(box.calls[1].sPrompt, QStringLiteral("Be sure to verify the analysis."));
    const AnlzSlot &d = MetrCnfg[0].Anlz[0];
    EXPECT_EQ(d.MolFrac[0], 9000);
    EXPECT_EQ(d.MolFrac[1], 0);
    EXPECT_EQ(d.MolFrac[2], 0);
    EXPECT_TRUE(PjctChngFlag);
    // The copied analysis sums to 9000, not 10000, so closing asks about normalization; No lets
    // the form close.
    box.Answer(vbNo);
    f.close();
}

TEST_F(Anlz, SlotTabFollowsTheTypeAndAnUnfocusableTargetLeavesTheTab)
{
    // In the first layout slot 2 is in use on a type with one stream. In the second, slot 4 is
    // high and has no slot after it to serve as extension.
    struct Case { const char *type; std::array<int16_t, 4> prcs, slot; const char *msg; } cases[] = {
        {"16 Meters, 1 Stream (Firmware 2.06)", A(1, 1, 0, 0), A(1, 0, 0, 0), "Cannot specify unsupported analysis slots"},
        {"16 Meters, 4 Streams (Firmware 2.06)", A(1, 1, 1, 2), A(1, 2, 3, 4), "Last possible slot cannot be high-precision"},
    };
    MsgBoxRec box;
    for (const Case &c : cases) {
        New(QString::fromLatin1(c.type));
        CurrMetr = 1;
        MetrCnfgRec &mc = MetrCnfg[0];
        mc.CmptSlct = 0x1;
        mc.SlotPrcs = c.prcs;  // a layout only a project file or the module can give
        mc.StrmSlot = c.slot;
        box.calls.clear();
        frmCnfgAnlz f;
        Up(&f);
        auto *tab = Ctl<QTabWidget>(&f, QStringLiteral("tabCfAz"));
        EXPECT_TRUE(tab->isTabEnabled(1));
        for (int i = 1; i <= 4; ++i) {
            // isHidden tells a control hidden on purpose from one whose tab page is merely not
            // showing; isVisible would be false for both.
            EXPECT_EQ(Ctl<QWidget>(&f, QStringLiteral("cboZslt(%1)").arg(i))->isHidden(), i > MdlTCurr.Strs) << i;
            EXPECT_EQ(Ctl<QWidget>(&f, QStringLiteral("optZprc(%1)").arg(i))->isHidden(), i > MdlTCurr.Strs) << i;
        }
        QTest::mouseClick(Ctl<QPushButton>(&f, QStringLiteral("cmdOkOk")), Qt::LeftButton);
        ASSERT_EQ(box.calls.size(), 1) << c.type;
        EXPECT_EQ(box.calls[0].sPrompt, QString::fromLatin1(c.msg));
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(tab->currentIndex(), 1);
        // The focus goes to the tab bar when the control at fault cannot take it, so the user
        // still lands on the right page.
        EXPECT_TRUE(tab->hasFocus()) << c.type;
        EXPECT_FALSE(PjctChngFlag);
        f.close();
    }

    New(QStringLiteral("16 Meters, 4 Streams (Firmware 2.05)"));
    CurrMetr = 1;
    frmCnfgAnlz f;
    Up(&f);
    EXPECT_FALSE(Ctl<QTabWidget>(&f, QStringLiteral("tabCfAz"))->isTabEnabled(1));
    f.close();
}

TEST_F(Anlz, HighPrecisionEntryKeepsTheFloat)
{
    CurrMetr = 1;
    CurrStrm = 1;
    MetrCnfgRec &mc = MetrCnfg[0];
    mc.CmptSlct = 0x3;
    // Slot 1 is high with slot 2 as its extension, and streams 1 and 2 share it.
    mc.SlotPrcs = A(2, 0, 1, 1);
    mc.StrmSlot = A(1, 1, 3, 4);
    mc.Anlz[0] = AnlzSlot();
    MsgBoxRec box;
    auto *f = new frmAnalysis;
    f->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<frmAnalysis> alive(f);
    Up(f);
    auto *molf = Ctl<QLineEdit>(f, QStringLiteral("txtMolf(0)"));
    Entr(molf, QStringLiteral("0.12345"));
    // The float keeps the entry as typed, while the rounded ten-thousandths are stored beside it.
    EXPECT_EQ(mc.Anlz[0].MolFlot[0], 0.12345f);
    EXPECT_EQ(mc.Anlz[0].MolFrac[0], 1235);
    EXPECT_EQ(molf->text(), QStringLiteral("0.12345"));
    // A float sum within half a millionth of 1 is normalized: closing asks nothing.
    Entr(Ctl<QLineEdit>(f, QStringLiteral("txtMolf(1)")), QStringLiteral("0.8765504"));
    f->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(box.calls.isEmpty());
    EXPECT_FALSE(alive);
}
