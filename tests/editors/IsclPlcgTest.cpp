/*
 * Tests two dialogs that check typed entries before storing them, one for input ranges, defaults
 * and formats, the other for address blocks and a tag prefix. The first takes its rows from the
 * global IsclItem and writes into the records of a meter or the prover; the second works on the
 * global PlcgParm and reports acceptance in OkRslt. These globals have to be filled before the
 * dialog is built. A MsgBoxRec records the messages, and its queued answers decide whether a
 * dialog that is closing stays open. The rule functions are also run directly on tables of cases.
 */
#include "project/PjctOper.h"
#include "tests/support/PjctTestEnv.h"
#include "tests/support/SeamRec.h"
#include "tests/support/WdgtUtil.h"

#include "editors/frmIscl.h"
#include "editors/frmPlcG.h"
#include "model/ApplGlob.h"
#include "model/IsclTabl.h"
#include "model/PlcgTabl.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
// Keyboard focus needs an active window, hence the wait. A failed ASSERT here ends this function,
// not the calling test.
void Up(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// Replaces the box's text by typing, without leaving or committing.
void TypeIn(QLineEdit *p, const QString &sText)
{
    // Focus events are processed before selectAll so that nothing done on entering the box can
    // undo the selection; the first key then replaces the old text.
    p->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    p->selectAll();
    QTest::keyClicks(p, sText);
}

// nIndx picks the slot in the record, which need not match the row's position on the form. lo and
// hi bound what may be entered, sLo and sHi bound scaled integers, and bNoFlot takes floating
// point out of the choices.
IsclItemRec Row(int16_t nIndx, float lo, float hi, float sLo = 0, float sHi = 0, bool bNoFlot = false)
{
    IsclItemRec r;
    r.Indx = nIndx;
    r.Labl = QStringLiteral("Input %1").arg(nIndx);
    r.Unit = QStringLiteral("kPag");
    r.EntrLo = lo;
    r.EntrHi = hi;
    r.SclILo = sLo;
    r.SclIHi = sHi;
    r.NoFlot = bNoFlot;
    return r;
}

class Iscl : public PjctTest {
protected:
    void SetUp() override
    {
        PjctTest::SetUp();
        PjctNew(1);
        // CurrMetr counts from 1, so 3 means MetrCnfg[2], the meter that Rec reads. The change
        // flag is cleared last so that a later true comes from the test's own edits.
        CurrMetr = 3;
        PjctChngFlag = false;
    }
    IsclRec &Rec(int k) { return MetrCnfg[2].Iscl[k]; }
};
} // namespace

TEST_F(Iscl, ConsistencyRule)
{
    struct Case { float zero, full, dflt; int16_t fmat; float sHi; bool sg16; bool bad; } cases[] = {
        {0, 100, 0, -1, 0, true, false},
        {0, 100, 100, -1, 0, true, false},
        {0, 100, 101, -1, 0, true, true},
        {0, 400, 0, 0, 327.67f, true, true},   // scaled integer beyond a 16-bit full scale
        {0, 400, 0, 0, 327.67f, false, false}, // a platform with 32-bit scaled integers
        {0, 400, 0, 1, 327.67f, true, false},  // 4 - 20 ma
        {0, 400, 0, 0, 0, true, false},        // no bound
        {50, 10, 30, -1, 0, true, true},       // zero scale above full scale
    };
    // ChkIscl returns true for an inconsistent record. A default equal to full scale passes, so
    // with 0 to 100 the value 100 is fine and 101 is not. Format -1 is floating point, 0 scaled
    // integer and 1 is 4 - 20 ma; full scale 400 breaks the 327.67 bound just for format 0 with
    // Sg16 set.
    for (const Case &c : cases) {
        MdlTCurr.Sg16 = c.sg16;
        IsclRec r{c.zero, c.full, c.dflt, c.fmat};
        EXPECT_EQ(ChkIscl(Row(0, -1000, 1000, 0, c.sHi), r), c.bad) << c.zero << " " << c.full << " " << c.dflt;
    }
    MdlTCurr.Sg16 = true;
    // The lower bound is inclusive: -300 lies below -273.15 and fails, while -273.15 itself
    // passes.
    EXPECT_TRUE(ChkIscl(Row(0, -1000, 1000, -273.15f, 0), IsclRec{-300, 0, 0, 0}));
    EXPECT_FALSE(ChkIscl(Row(0, -1000, 1000, -273.15f, 0), IsclRec{-273.15f, 0, 0, 0}));
}

TEST_F(Iscl, EntriesLandInTheMeterShownAndAreChecked)
{
    // The second row sits at position 1 on the form but uses slot 4, so controls numbered (1) edit
    // Rec(4).
    IsclItem = {Row(0, -75, 500), Row(4, 0, 100, 0, 0, true)};
    Rec(0) = {0, 100, 20, -1};
    Rec(4) = {0, 100, 0, -1};
    MsgBoxRec box;
    frmIscl f;
    Up(&f);
    EXPECT_EQ(Ctl<QLabel>(&f, QStringLiteral("lblIscl(0)"))->text(), QStringLiteral("Input 0 (kPag)"));
    EXPECT_FALSE(Ctl<QWidget>(&f, QStringLiteral("pnlIscl(2)"))->isVisible());
    // A no-float row holding floating point shows no choice; its list has two items.
    auto *cbo = Ctl<QComboBox>(&f, QStringLiteral("cboMdid(1)"));
    EXPECT_EQ(cbo->currentIndex(), -1);
    EXPECT_EQ(cbo->count(), 2);
    EXPECT_EQ(Ctl<QComboBox>(&f, QStringLiteral("cboMdid(0)"))->itemText(0), QStringLiteral("Floating point"));

    auto *txt = Ctl<QLineEdit>(&f, QStringLiteral("txtRngH(0)"));
    Entr(txt, QStringLiteral("100"));  // the stored value again
    EXPECT_FALSE(PjctChngFlag);
    Entr(txt, QStringLiteral("501"));
    ASSERT_EQ(box.calls.size(), 1);
    EXPECT_EQ(box.calls[0].sPrompt, QStringLiteral("Value must lie between -75 and 500 kPag."));
    EXPECT_EQ(Rec(0).FullScal, 100.0f);
    // Exponent notation is accepted, then shown in plain form as 150.
    Entr(txt, QStringLiteral("1.5e2"));
    EXPECT_EQ(Rec(0).FullScal, 150.0f);
    EXPECT_EQ(txt->text(), QStringLiteral("150"));
    EXPECT_TRUE(PjctChngFlag);
    EXPECT_TRUE(Ctl<QLabel>(&f, QStringLiteral("lblNote"))->text().startsWith(QStringLiteral("A number between -75 and 500 kPag.")));

    // A change of the current meter meanwhile does not redirect the edit.
    CurrMetr = 5;
    // Copied before the edit, so that a stray write to meter 5 would show up as a difference.
    const IsclRec othr = MetrCnfg[4].Iscl[0];
    Entr(Ctl<QLineEdit>(&f, QStringLiteral("txtDflt(0)")), QStringLiteral("30"));
    EXPECT_EQ(Rec(0).Dflt, 30.0f);
    EXPECT_EQ(MetrCnfg[4].Iscl[0], othr);

    cbo->setFocus();
    QTest::keyClick(cbo, Qt::Key_Down);
    // Emits the signal directly; in the two-item list of a no-float row, index 1 is stored as
    // RawFmat 1.
    cbo->activated(1);
    EXPECT_EQ(Rec(4).RawFmat, 1);
    f.close();
}

TEST_F(Iscl, ClosingOffersTheLastInconsistentRow)
{
    IsclItem = {Row(0, -1000, 1000), Row(1, -1000, 1000), Row(2, -1000, 1000), Row(3, -1000, 1000)};
    Rec(0) = {0, 100, 0, -1};
    // Row 1 is inconsistent because its default 200 exceeds full scale 100, and row 3 because its
    // zero scale 50 exceeds full scale 10. Focus must go to row 3, the later one.
    Rec(1) = {0, 100, 200, -1};
    Rec(2) = {0, 100, 0, -1};
    Rec(3) = {50, 10, 20, -1};
    MsgBoxRec box;
    // The answers are used in order: Yes keeps the dialog open at the first question, No lets it
    // close at the second.
    box.Answer(vbYes);
    box.Answer(vbNo);
    frmIscl f;
    Up(&f);
    QTest::mouseClick(Ctl<QPushButton>(&f, QStringLiteral("cmdDone")), Qt::LeftButton);
    ASSERT_EQ(box.calls.size(), 1);
    EXPECT_EQ(box.calls[0].sTitle, QStringLiteral("Range/Default Inconsistency"));
    EXPECT_EQ(box.calls[0].sPrompt, QStringLiteral("Range/default for some input(s) will not be accepted by the "
                                                   "Module.\r\nReturn to correct them ?"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Ctl<QLineEdit>(&f, QStringLiteral("txtRngL(3)")));
    f.close();
    EXPECT_EQ(box.calls.size(), 2);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Rec(3).ZeroScal, 50.0f);
}

TEST_F(Iscl, EscRestoresTheBoxAndKeepsTheDialog)
{
    IsclItem = {Row(0, -75, 500)};
    Rec(0) = {0, 100, 20, -1};
    MsgBoxRec box;
    frmIscl f;
    Up(&f);
    auto *txt = Ctl<QLineEdit>(&f, QStringLiteral("txtDflt(0)"));
    TypeIn(txt, QStringLiteral("30"));
    // Esc normally rejects a QDialog, so the box has to take the key first. The 30 was typed but
    // not committed, so the stored 20 comes back.
    QTest::keyClick(txt, Qt::Key_Escape);
    EXPECT_EQ(txt->text(), QStringLiteral("20"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Rec(0).Dflt, 20.0f);
    f.close();
}

TEST_F(Iscl, ProverRowsEditTheProver)
{
    // Switches the rows from the meter to the prover, so position 0 on the form edits
    // PrvrCnfg.Iscl[5].
    IsclOwnr = true;
    IsclItem = {Row(5, 0, 2000)};
    PrvrCnfg.Iscl[5] = {0, 1000, 0, -1};
    MsgBoxRec box;
    // Queued beforehand because IsclShow blocks; the timer fires inside the modal loop, where the
    // dialog can be found as the active modal widget.
    QTimer::singleShot(0, [] {
        auto *f = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        QApplication::setActiveWindow(f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        Entr(f->findChild<QLineEdit *>(QStringLiteral("txtRngH(0)")), QStringLiteral("1500"));
        auto *done = f->findChild<QPushButton *>(QStringLiteral("cmdDone"));
        // The note follows the focus, so the button must have it before its hint can be read.
        done->setFocus();
        EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("lblNote"))->text(),
                  QStringLiteral("Return to Prover Configuration."));
        done->click();
    });
    IsclShow(nullptr);
    EXPECT_EQ(PrvrCnfg.Iscl[5].FullScal, 1500.0f);
    EXPECT_EQ(Rec(0).FullScal, MetrCnfg[2].Iscl[0].FullScal);
    EXPECT_TRUE(box.calls.isEmpty());
}

namespace {
class PlcG : public PjctTest {
protected:
    void SetUp() override
    {
        PjctTest::SetUp();
        PlcgParm.RtrnCptn = QStringLiteral("Meter Configuration");
        PlcgParm.WndwCptn = QStringLiteral("Meter 3 PLC images");
        PlcgParm.BlokCnt = 5;
        // The last two sizes are special cases: the dialog turns -8 into 8 and hides the panel of
        // a block with size 0.
        const int aSize[5] = {56, 38, 42, -8, 0};
        for (int i = 0; i < 5; ++i)
            PlcgParm.Blok[i] = {QStringLiteral("Block %1").arg(i), 0, aSize[i]};
    }
};
} // namespace

TEST_F(PlcG, AddressRangeOverlapAndPrefixRules)
{
    // Start plus size may reach 465537 at most: 465481 + 56 and 465499 + 38 both give exactly
    // that, and one more fails. Address 0 is accepted, though 1 and 400000 are not.
    EXPECT_EQ(PlcgAddrMax(56), 465481);
    struct Case { int32_t addr; int32_t size; bool ok; } addrs[] = {
        {0, 56, true}, {400001, 56, true}, {465481, 56, true}, {465482, 56, false},
        {400000, 56, false}, {1, 56, false}, {465499, 38, true}, {465500, 38, false}, {465529, -8, true},
    };
    for (const Case &c : addrs)
        EXPECT_EQ(PlcgAddrVald(c.addr, c.size), c.ok) << c.addr;

    // A block of 56 from 400001 ends at 400056, so a neighbour may start at 400057 but not at
    // 400056. A block of size 0 overlaps nothing, even at the same address.
    struct Ovlp { int32_t a, as, b, bs; bool ovlp; } ovlps[] = {
        {400001, 56, 400057, 38, false}, {400001, 56, 400056, 38, true}, {400057, 38, 400001, 56, false},
        {0, 56, 400001, 38, false}, {400001, 56, 400001, 0, false}, {400010, 8, 400001, 56, true},
    };
    for (const Ovlp &o : ovlps)
        EXPECT_EQ(BlokOvlp({{}, o.a, o.as}, {{}, o.b, o.bs}), o.ovlp) << o.a << " " << o.b;

    // A prefix is empty, or an ASCII letter followed by up to two ASCII letters or digits. The
    // literal is split before the 1 because the hex escape would otherwise swallow that digit.
    struct Pfix { const char *text; bool ok; } pfixs[] = {
        {"ab1", true}, {"", true}, {"A", true}, {"Z99", true}, {"1AB", false}, {"A-B", false},
        {"ABCD", false}, {"\xC3\x89" "1", false}, {"A\xC3\x89", false}, {"a b", false},
    };
    for (const Pfix &p : pfixs)
        EXPECT_EQ(PlcgPfixVald(QString::fromUtf8(p.text)), p.ok) << p.text;
}

TEST_F(PlcG, DialogEditsOnlyTheParameterBlock)
{
    PlcgParm.PfixShow = true;
    PlcgParm.TagPfix = QStringLiteral("QX");
    MsgBoxRec box;
    frmPlcG f;
    Up(&f);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Meter 3 PLC images"));
    EXPECT_TRUE(Ctl<QWidget>(&f, QStringLiteral("pnlPlcA(3)"))->isVisible());
    EXPECT_EQ(Ctl<QLineEdit>(&f, QStringLiteral("txtSize(3)"))->text(), QStringLiteral("8"));
    EXPECT_EQ(PlcgParm.Blok[3].Size, 8);
    EXPECT_FALSE(Ctl<QWidget>(&f, QStringLiteral("pnlPlcA(4)"))->isVisible());

    auto *addr = Ctl<QLineEdit>(&f, QStringLiteral("txtAddr(1)"));
    Entr(addr, QStringLiteral("465500"));
    ASSERT_EQ(box.calls.size(), 1);
    EXPECT_EQ(box.calls[0].sPrompt, QStringLiteral("Value must be zero, or lie between 400001 and 465499."));
    EXPECT_EQ(PlcgParm.Blok[1].Addr, 0);
    Entr(addr, QStringLiteral("400057"));
    EXPECT_EQ(PlcgParm.Blok[1].Addr, 400057);
    EXPECT_EQ(Ctl<QLabel>(&f, QStringLiteral("lblNote"))->text(),
              QStringLiteral("Zero, or a number between 400001 and 465499"));

    auto *pfix = Ctl<QLineEdit>(&f, QStringLiteral("txtPfix"));
    for (const char *bad : {"1AB", "A-B", "\xC3\x89" "1"}) {
        Entr(pfix, QString::fromUtf8(bad));
        EXPECT_EQ(box.calls.last().sPrompt, QStringLiteral("Alphanumeric, and length must not exceed 3."));
        EXPECT_EQ(PlcgParm.TagPfix, QStringLiteral("QX"));
    }
    Entr(pfix, QStringLiteral(" ab1 "));
    EXPECT_EQ(PlcgParm.TagPfix, QStringLiteral("ab1"));
    // Typing stops at the third character, pasting too; blanks around the prefix do not count.
    struct Typed { const char *keys, *shown; } typeds[] = {
        {"ABCD", "ABC"}, {"A  B", "A  "}, {" Q7 x", " Q7 "}, {"  ab1  ", "  ab1  "},
    };
    // The limit of 3 applies to the text without its outer blanks, but inner blanks count: adding
    // B to "A  " would make four characters, so the key is refused.
    for (const Typed &t : typeds) {
        TypeIn(pfix, QString::fromLatin1(t.keys));
        EXPECT_EQ(pfix->text(), QString::fromLatin1(t.shown)) << t.keys;
    }
    // An insert that breaks the limit is refused whole rather than cut to WXY, and the selected
    // text stays.
    pfix->selectAll();
    pfix->insert(QStringLiteral("WXYZ"));
    EXPECT_EQ(pfix->text(), QStringLiteral("  ab1  "));
    QTest::keyClick(pfix, Qt::Key_Escape);
    EXPECT_EQ(pfix->text(), QStringLiteral("ab1"));

    const qsizetype nBoxes = box.calls.size();
    QTest::mouseClick(Ctl<QPushButton>(&f, QStringLiteral("cmdCncl")), Qt::LeftButton);
    EXPECT_FALSE(PlcgParm.OkRslt);
    EXPECT_EQ(box.calls.size(), nBoxes);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(PlcG, EnterAndEscActOnTheBoxNotOnTheDialog)
{
    MsgBoxRec box;
    frmPlcG f;
    Up(&f);
    auto *addr = Ctl<QLineEdit>(&f, QStringLiteral("txtAddr(0)"));
    Entr(addr, QStringLiteral("400001"));
    EXPECT_EQ(PlcgParm.Blok[0].Addr, 400001);
    TypeIn(addr, QStringLiteral("400500"));
    QTest::keyClick(addr, Qt::Key_Escape);
    EXPECT_EQ(addr->text(), QStringLiteral("400001"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(PlcgParm.OkRslt);
    EXPECT_TRUE(box.calls.isEmpty());
    f.close();
}

TEST_F(PlcG, OkAsksToCorrectTheLastOverlappingBlock)
{
    PlcgParm.BlokCnt = 5;
    // Positive sizes replace the fixture's -8 and 0, so all five blocks take part. With 20
    // addresses per block, block 0 runs to 400020 and meets block 2 at 400010; block 1 runs to
    // 400120 and meets block 4 at 400110.
    for (int i = 0; i < 5; ++i)
        PlcgParm.Blok[i].Size = 20;
    PlcgParm.Blok[0].Addr = 400001;
    PlcgParm.Blok[1].Addr = 400101;
    PlcgParm.Blok[2].Addr = 400010;  // overlaps the first
    PlcgParm.Blok[3].Addr = 400201;
    PlcgParm.Blok[4].Addr = 400110;  // overlaps the second
    MsgBoxRec box;
    box.Answer(vbYes);
    box.Answer(vbNo);
    frmPlcG f;
    Up(&f);
    auto *ok = Ctl<QPushButton>(&f, QStringLiteral("cmdOkOk"));
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_EQ(box.calls.size(), 1);
    EXPECT_EQ(box.calls[0].sTitle, QStringLiteral("Address Overlap"));
    EXPECT_EQ(box.calls[0].sPrompt, QStringLiteral("At least one address block overlaps another.\r\nReturn to correct it ?"));
    EXPECT_FALSE(PlcgParm.OkRslt);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Ctl<QLineEdit>(&f, QStringLiteral("txtAddr(4)")));
    // The overlaps are still there, so the question comes again; this time No accepts them and the
    // dialog closes with OkRslt set.
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(PlcgParm.OkRslt);
    EXPECT_FALSE(f.isVisible());
}
