/*
 * Checks what the meter window's smaller dialogs are given to show and what they write back:
 * scaling rows, PLC image blocks and option bits. A test sets up a project with NewOf and a class
 * with MetrClssSet, then calls the function that fills IsclItem, PlcgParm or a BmapDefn, and
 * compares the result. That order matters, because the content follows the platform, firmware and
 * class in force at the call. For the way back the tests alter the parameters by hand or work the
 * live option editor, and then look at MetrCnfg and PjctChngFlag.
 */
#include "tests/meter/MdlgTestEnv.h"

#include "editors/frmBmap.h"
#include "meter/MetrDlgs.h"
#include "model/IsclTabl.h"
#include "model/PlcgTabl.h"
#include "platform/NumText.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

namespace {
// Puts the whole scaling table into one string, a line for each row: index, label, unit, entry
// limits, scaled limits and the no-float mark. Comparing it at once also catches a missing, extra
// or misplaced row.
QString Rows()
{
    QStringList l;
    // The strings go in through a single arg call, which replaces in one pass; a percent sign in a
    // unit, as for water content, is then not taken for a place marker.
    for (const IsclItemRec &r : IsclItem)
        l << QStringLiteral("%1 %2 (%3) %4..%5 %6..%7%8")
                 .arg(r.Indx)
                 .arg(r.Labl, r.Unit, SnglText(r.EntrLo), SnglText(r.EntrHi), SnglText(r.SclILo), SnglText(r.SclIHi),
                      r.NoFlot ? QStringLiteral(" nofloat") : QString());
    return l.join(QLatin1Char('\n'));
}
} // namespace

using MetrDlgs = MdlgTest;

TEST_F(MetrDlgs, ScalingRowsFollowTheClassification)
{
    // SI liquid differential meter, flow-rate input, API gravity.
    MetrClssSet(3, 0x10 | 0x08, 2);
    MetrIsclRows(3);
    EXPECT_EQ(Rows().toStdString(),
              "0 Temperature (\u00B0C) -75..500 -273.15..327.67\n"
              "1 Pressure (kPag) 0..100000 0..65535\n"
              "2 Flow rate (kg/h) 0..1E+12 0..32767\n"
              "3 Density (\u00B0API) -60.75..320 0..0\n"
              "4 Water content (%) 0..100 0..0 nofloat");

    // US gas differential meter, differential-pressure input.
    MetrClssSet(3, 0x02, 0);
    // Three rows are expected after the five above, so a new fill must replace the old table and
    // not add to it.
    MetrIsclRows(3);
    EXPECT_EQ(Rows().toStdString(),
              "0 Temperature (\u00B0F) -103..932 -327.68..327.67\n"
              "1 Pressure (psig) 0..15000 0..6553.5\n"
              "2 Differential pressure (hw) 0..1000 0..655.35");

    // A liquid linear meter before 2.05 has no primary-input row; from 2.05 a pulse frequency.
    NewOf(QStringLiteral("1756"), 0x203, 1);
    MetrClssSet(1, 0x01, 2);
    MetrIsclRows(1);
    // The row that is left out leaves no gap: density takes the third place, which goes to the
    // pulse frequency once the firmware has it.
    ASSERT_EQ(IsclItem.size(), 4);
    EXPECT_EQ(IsclItem[2].Labl, QStringLiteral("Density"));
    NewOf(QStringLiteral("1756"), 0x205, 1);
    MetrClssSet(1, 0x01, 2);
    MetrIsclRows(1);
    ASSERT_EQ(IsclItem.size(), 5);
    // Label and unit are joined without a space to test both in one comparison.
    EXPECT_EQ(IsclItem[2].Labl + IsclItem[2].Unit, QStringLiteral("Pulse frequencyHz"));

    // A scaled-integer temperature up to 400 °C is beyond 16-bit scaled integers only.
    for (const char *p : {"1746", "1756"}) {
        NewOf(QString::fromLatin1(p), 0x207, 1);
        MetrClssSet(1, 0x00, 0);
        MetrIsclRows(1);
        // 400 lies inside the entry limits of -75 to 500 but above 327.67, the scaled top seen in
        // the tables above. ChkIscl has to answer true for 1746 and false for 1756. The
        // string_view makes this a comparison of text, not of pointers.
        EXPECT_EQ(ChkIscl(IsclItem[0], IsclRec{0, 400, 0, 0}), p == std::string_view("1746")) << p;
    }
}

TEST_F(MetrDlgs, PlcBlocksFollowTheFirmwareAndCopyBackOnlyOnOk)
{
    NewOf(QStringLiteral("1756"), 0x205, 4);
    // Meters are counted from 1 in the call and from 0 in the array, so meter 2 is MetrCnfg[1].
    MetrPlcgFill(2, QStringLiteral("Meter Configuration"));
    EXPECT_EQ(PlcgParm.WndwCptn, QStringLiteral("Meter 2 PLC images"));
    EXPECT_EQ(PlcgParm.BlokCnt, 5);
    // BlokCnt stays at 5 whatever the firmware; a block it does not have is given size 0, so the
    // non-zero sizes are counted.
    int nShown = 0;
    for (int j = 0; j < 5; ++j)
        nShown += PlcgParm.Blok[j].Size != 0;
    EXPECT_EQ(nShown, 3);
    NewOf(QStringLiteral("1756"), 0x206, 4);
    // Stored before the fill, to see that an existing address reaches the dialog's parameters.
    MetrCnfg[1].PlcAddr[1] = 400100;
    MetrPlcgFill(2, QStringLiteral("Meter Configuration"));
    EXPECT_EQ(PlcgParm.Blok[4].Size, 50);
    EXPECT_EQ(PlcgParm.Blok[1].Addr, 400100);

    PlcgParm.Blok[0].Addr = 400001;
    PlcgParm.OkRslt = false;  // cancelled
    MetrPlcgCopy(2);
    EXPECT_EQ(MetrCnfg[1].PlcAddr[0], 0);
    EXPECT_FALSE(PjctChngFlag);
    // 0 is the address already stored, so OK has nothing new to write and the project stays
    // unchanged.
    PlcgParm.Blok[0].Addr = 0;
    PlcgParm.OkRslt = true;   // OK without a change
    MetrPlcgCopy(2);
    EXPECT_FALSE(PjctChngFlag);
    PlcgParm.Blok[0].Addr = 400001;
    MetrPlcgCopy(2);
    EXPECT_EQ(MetrCnfg[1].PlcAddr[0], 400001);
    EXPECT_TRUE(PjctChngFlag);
}

TEST_F(MetrDlgs, OptionMasksFollowClassAndFirmware)
{
    // Neighbouring rows differ in one condition, and the masks then differ by one bit: 0x3FB7 and
    // 0x3F97 by 0x20 (bit 5), 0x3F97 and 0x1F97 by 0x2000 (bit 13), 0x8180 and 0x0180 by 0x8000
    // (bit 15). A mask of 0 means that no bit can be edited.
    struct Case { const char *ptfm; int32_t firm; int strs; int16_t word; int16_t grup; MetrOptsKind k; int32_t mask; } cases[] = {
        {"1756", 0x204, 4, 0x00, 2, MoptCalc, 0x3FB7},  // liquid differential, DP input
        {"1756", 0x203, 4, 0x00, 2, MoptCalc, 0x3F97},  // ISO 5167 from 2.04
        {"1756", 0x201, 4, 0x00, 2, MoptCalc, 0x1F97},  // pressure density correction from 2.02
        {"1756", 0x207, 4, 0x01, 0, MoptCalc, 0x4000},  // gas linear
        {"1756", 0x200, 4, 0x01, 0, MoptCalc, 0},       // gas linear before 2.01: view only
        {"1756", 0x200, 4, 0x10, 0, MoptCalc, 0},       // gas differential, flow-rate input
        {"1756", 0x205, 4, 0x01, 2, MoptCtrl, 0x8180},  // linear pulse count: bit 7 from 2.05
        {"1756", 0x204, 4, 0x01, 2, MoptCtrl, 0x8100},
        {"1756", 0x205, 4, 0x11, 2, MoptCtrl, 0x8100},  // pulse frequency
        {"1756", 0x207, 4, 0x00, 0, MoptCtrl, 0x8500},  // gas: treat analysis as process input
        {"1756", 0x207, 4, 0x01, 0, MoptStrm, 0x8180},
        {"1756", 0x207, 1, 0x01, 0, MoptStrm, 0x0180},
        {"1756", 0x207, 1, 0x00, 0, MoptStrm, 0},
    };
    for (const Case &c : cases) {
        NewOf(QString::fromLatin1(c.ptfm), c.firm, c.strs);
        MetrClssSet(1, c.word, c.grup);
        BmapDefn d;
        MetrOptsDefn(d, c.k, 1, 1);
        EXPECT_EQ(d.EditMask, c.mask) << std::hex << c.firm << " " << c.word << " " << int(c.k);
        for (int n = 0; n < 32; ++n) {
            // The rule runs one way: a bit without a label must not be editable, but a labelled
            // bit may be view-only.
            if (d.BitLabl[n].isEmpty()) {
                EXPECT_FALSE(d.EditMask & (1 << n)) << "unlabelled bit " << n << " editable";
            }
        }
    }
    NewOf(QStringLiteral("1756"), 0x204, 4);
    BmapDefn d;
    MetrOptsDefn(d, MoptCtrl, 1, 1);
    EXPECT_TRUE(d.BitLabl[7].isEmpty());
    MetrOptsDefn(d, MoptCalc, 1, 1);
    // Bits 1 and 2 exclude each other: setting bit 1 clears mask 0x4, which is bit 2, and setting
    // bit 2 clears mask 0x2, which is bit 1.
    EXPECT_EQ(d.ClerMask[1], 0x4);
    EXPECT_EQ(d.ClerMask[2], 0x2);
    EXPECT_EQ(d.Cptn, QStringLiteral("Meter Calculation Options"));
    MetrOptsDefn(d, MoptStrm, 1, 3);
    EXPECT_EQ(d.Cptn, QStringLiteral("Stream 3 Options"));
    EXPECT_EQ(d.BitLabl[15], QStringLiteral("Stream enable"));
    // With a single stream the caption drops the number, and bit 15 loses its label because there
    // is nothing to enable separately.
    NewOf(QStringLiteral("1756"), 0x207, 1);
    MetrOptsDefn(d, MoptStrm, 1, 1);
    EXPECT_EQ(d.Cptn, QStringLiteral("Stream Options"));
    EXPECT_TRUE(d.BitLabl[15].isEmpty());
}

namespace {
// Acts on the option-bit editor as soon as it is up.
// Acts on the option-bit editor as soon as it shows (it yields to the event loop while loading).
void OnEditor(std::function<void(QWidget *)> fAct, int nTries = 200)
{
    // The edit call blocks the test until the editor closes, so OnEditor must be called before it
    // and do its work from a timer. The first look comes at once, later ones 5 ms apart; 200
    // retries make about a second. The captures are copies, since this function has returned by
    // the time the timer fires.
    QTimer::singleShot(nTries == 200 ? 0 : 5, [fAct, nTries] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmBmap *>(w) && w->isVisible()) {
                fAct(w);
                return;
            }
        if (nTries > 0)
            return OnEditor(fAct, nTries - 1);
        ADD_FAILURE() << "no option-bit editor";
        // Closes an editor that exists but did not show, so that the blocked edit call can return
        // and the test fails instead of hanging.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmBmap *>(w))
                w->close();
    });
}
} // namespace

TEST_F(MetrDlgs, OptionEditorStoresIntoTheWordShown)
{
    NewOf(QStringLiteral("1756"), 0x204, 4);
    MetrClssSet(3, 0x00, 2);
    CurrMetr = 3;
    QWidget owner;
    MetrCnfg[2].CalcOpts = 0x30004;  // radius taps, and bits above the 16 shown
    // Meter 5 is selected while the editor is open, so its word is kept here to prove that the
    // edit did not land there.
    const int32_t nOthr = MetrCnfg[4].CalcOpts;

    // Done without a change must return false and leave the project flag alone.
    OnEditor([](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("cmdOkOk"))->click(); });
    EXPECT_FALSE(MetrOptsEdit(MoptCalc, &owner));
    EXPECT_FALSE(PjctChngFlag);

    OnEditor([](QWidget *w) {
        EXPECT_EQ(w->findChild<QPushButton *>(QStringLiteral("cmdOkOk"))->text(), QStringLiteral("&Done"));
        CurrMetr = 5;  // another window selects another meter meanwhile
        w->findChild<QCheckBox *>(QStringLiteral("ckbBitv(1)"))->click();  // corner taps
        w->findChild<QPushButton *>(QStringLiteral("cmdOkOk"))->click();
    });
    EXPECT_TRUE(MetrOptsEdit(MoptCalc, &owner));
    // Setting bit 1 clears bit 2, so 0x30004 becomes 0x30002; the bits above the 16 shown are
    // carried over. The word belongs to meter 3, for which the editor was opened, although
    // CurrMetr is 5 by now.
    EXPECT_EQ(MetrCnfg[2].CalcOpts, 0x30002);
    EXPECT_EQ(MetrCnfg[4].CalcOpts, nOthr);
    EXPECT_TRUE(PjctChngFlag);
    EXPECT_TRUE(owner.isEnabled());

    // A view-only editor offers only Close.
    NewOf(QStringLiteral("1756"), 0x200, 4);
    // Linear gas at firmware 2.00 has the edit mask 0 in the table above, which makes the editor
    // view-only.
    MetrClssSet(1, 0x01, 0);
    CurrMetr = 1;
    OnEditor([](QWidget *w) {
        auto *b = w->findChild<QPushButton *>(QStringLiteral("cmdOkOk"));
        EXPECT_EQ(b->text(), QStringLiteral("&Close"));
        b->click();
    });
    EXPECT_FALSE(MetrOptsEdit(MoptCalc, &owner));
}
