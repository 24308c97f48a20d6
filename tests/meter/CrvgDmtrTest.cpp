/*
 * Drives the linearization curve window and the densitometer dialog through their own widgets and
 * checks what arrives in MetrCnfg, the configuration that forms and tests share. A test first sets
 * the meter's class, CurrMetr and the stored values, then builds the form and brings it up, and
 * only then types, clicks or closes. MsgBoxRec records the prompts and hands out queued answers,
 * so an answer has to be queued before the action that asks. PjctChngFlag starts false after New,
 * so finding it true later means that an edit in the form was accepted.
 */
#include "tests/meter/MdlgTestEnv.h"

#include "meter/frmCrvg.h"
#include "meter/frmDmtr.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using Crvg = MdlgTest;

namespace {
// Takes meter and stream numbers counted from 1, as CurrMetr and CurrStrm are, and returns a
// reference, so assignments change the configuration itself: Curv(3, 2) is
// MetrCnfg[2].Strm[1].Crvg.
CrvgCnfg &Curv(int m, int s) { return MetrCnfg[m - 1].Strm[s - 1].Crvg; }
} // namespace

TEST_F(Crvg, WordingAmbiguityAndEntries)
{
    MetrClssSet(3, 0x01, 2);
    // Stream option bit 0x100 switches the wording from meter factor to K-factor. It is set before
    // the form is built, because title and labels are checked right after showing.
    MetrCnfg[2].Strm[1].Opts |= 0x100;
    CurrMetr = 3;
    CurrStrm = 2;
    Curv(3, 2) = {};
    // Points 1 and 3 give two factors, 1.5 and 2.5, for the same rate 10, which makes the curve
    // ambiguous. Point 2 stays zero, so the clash is between rows that are not neighbours.
    Curv(3, 2)[0] = {1.5f, 10};
    Curv(3, 2)[2] = {2.5f, 10};
    MsgBoxRec box;
    // Allocated on the heap because WA_DeleteOnClose makes the window delete itself; the QPointer
    // further down observes that.
    auto *f = new frmCrvg;
    f->setAttribute(Qt::WA_DeleteOnClose);
    Up(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("K-Factor Linearization Curve, Stream 2"));
    EXPECT_EQ(Ctl<QLabel>(f, QStringLiteral("lblFctr"))->text(), QStringLiteral("K-factor"));
    EXPECT_TRUE(Ctl<QLabel>(f, QStringLiteral("lblKfUn"))->text().startsWith(QStringLiteral("K-factors as ")));
    // The prefix "K-factors as " has 13 characters, so a longer text proves that a unit follows
    // it.
    EXPECT_GT(Ctl<QLabel>(f, QStringLiteral("lblKfUn"))->text().size(), 13);
    EXPECT_TRUE(Ctl<QLabel>(f, QStringLiteral("lblUnit"))->text().startsWith(QStringLiteral("Rates as ")));
    // The boxes count from 1 and the array from 0: txtFctr(3) shows Curv(3, 2)[2].
    EXPECT_EQ(Ctl<QLineEdit>(f, QStringLiteral("txtFctr(3)"))->text(), QStringLiteral("2.5"));

    // The current meter moves on; the window keeps its own.
    CurrMetr = 5;
    QTest::mouseClick(Ctl<QPushButton>(f, QStringLiteral("cmdWrit")), Qt::LeftButton);
    ASSERT_EQ(box.calls.size(), 1);
    EXPECT_EQ(box.calls[0].sPrompt, QStringLiteral("K-factor linearization curve for meter 3 stream 2 is ambiguous."
                                                   "\r\n\r\nCannot download it."));

    auto *fctr = Ctl<QLineEdit>(f, QStringLiteral("txtFctr(2)"));
    // 0.05 lies in the gap between the permitted 0 and the minimum 0.1. The refusal must leave the
    // change flag alone, and Esc brings back the stored 0.
    Entr(fctr, QStringLiteral("0.05"));
    EXPECT_EQ(box.calls.last().sPrompt, QStringLiteral("Value must be 0 or between 0.1 and 1.0e8."));
    EXPECT_FALSE(PjctChngFlag);
    QTest::keyClick(fctr, Qt::Key_Escape);
    EXPECT_EQ(fctr->text(), QStringLiteral("0"));
    Entr(Ctl<QLineEdit>(f, QStringLiteral("txtRate(2)")), QStringLiteral("-1"));
    EXPECT_EQ(box.calls.last().sPrompt, QStringLiteral("Value must be greater than or equal to 0."));
    QTest::keyClick(Ctl<QLineEdit>(f, QStringLiteral("txtRate(2)")), Qt::Key_Escape);
    // Rates have no ceiling like the 1.0e8 of the factors, so 1e12 is stored. The comparison uses
    // a float literal because the point holds a float.
    Entr(Ctl<QLineEdit>(f, QStringLiteral("txtRate(4)")), QStringLiteral("1e12"));
    EXPECT_EQ(Curv(3, 2)[3].Rate, 1e12f);
    EXPECT_TRUE(PjctChngFlag);

    // Closing an ambiguous curve: Yes goes to the rate of point 3, No closes.
    const qsizetype n = box.calls.size();
    // Two answers for two closes: Yes keeps the window open, No lets it go. Point 4 now has a rate
    // without a factor, which is ambiguous too, yet the focus goes to point 3, the earlier one.
    box.Answer(vbYes);
    box.Answer(vbNo);
    QPointer<frmCrvg> alive(f);
    f->close();
    ASSERT_EQ(box.calls.size(), n + 1);
    EXPECT_EQ(box.calls.last().sTitle, QStringLiteral("Ambiguous Curve"));
    EXPECT_EQ(box.calls.last().sPrompt, QStringLiteral("K-factor linearization curve is ambiguous.\r\nReturn to correct it ?"));
    ASSERT_TRUE(alive);
    EXPECT_EQ(QApplication::focusWidget(), Ctl<QLineEdit>(f, QStringLiteral("txtRate(3)")));
    f->close();
    // WA_DeleteOnClose deletes the window through a posted event, so events have to run before the
    // pointer can become null.
    QCoreApplication::processEvents();
    EXPECT_FALSE(alive);
}

TEST_F(Crvg, ClosingAnAmbiguousCurveGoesToTheOffendingBox)
{
    MetrClssSet(1, 0x01, 2);
    CurrMetr = 1;
    CurrStrm = 1;
    // Only the first two points vary and the rest are zeroed for each case. The third member names
    // the box that must get the focus: the rate when its factor is missing, the factor when that
    // is itself wrong. A factor of -1 could not be typed in, so it is put straight into the array.
    struct Case { const char *what; std::array<CrvgPoin, 2> pts; const char *box; } cases[] = {
        {"no point used", {{{0, 0}, {0, 0}}}, "txtFctr(1)"},
        {"a rate without a factor", {{{1.0f, 10}, {0, 50}}}, "txtRate(2)"},
        {"a negative factor from the module", {{{1.0f, 10}, {-1.0f, 20}}}, "txtFctr(2)"},
    };
    for (const Case &c : cases) {
        Curv(1, 1) = {};
        Curv(1, 1)[0] = c.pts[0];
        Curv(1, 1)[1] = c.pts[1];
        // Declared before the form, so it is destroyed after it and is still there for any
        // question the form asks. A new one for each case also starts with an empty answer queue.
        MsgBoxRec box;
        box.Answer(vbYes);
        box.Answer(vbNo);
        // Lives on the stack without WA_DeleteOnClose, so isVisible() may still be asked after the
        // window has closed.
        frmCrvg f;
        Up(&f);
        f.close();
        EXPECT_TRUE(f.isVisible()) << c.what;
        EXPECT_EQ(QApplication::focusWidget(), Ctl<QLineEdit>(&f, QLatin1String(c.box))) << c.what;
        f.close();
        EXPECT_FALSE(f.isVisible()) << c.what;
        EXPECT_EQ(Curv(1, 1)[1].Fctr, c.pts[1].Fctr) << "No keeps the curve";
    }
}

TEST_F(Crvg, MeterFactorWordingOnASingleStreamType)
{
    // Replaces the fixture's four-stream project, and therefore comes before the meter's class and
    // curve are set. With one stream, neither the title nor the prompt names a stream.
    New(QStringLiteral("16 Meters, 1 Stream (Firmware 2.07)"));
    MetrClssSet(1, 0x01, 2);
    CurrMetr = 1;
    CurrStrm = 1;
    Curv(1, 1) = {};
    MsgBoxRec box;
    box.Answer(vbNo);
    frmCrvg f;
    Up(&f);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Meter Factor Linearization Curve"));
    EXPECT_TRUE(Ctl<QLabel>(&f, QStringLiteral("lblKfUn"))->text().isEmpty());
    EXPECT_TRUE(Ctl<QLabel>(&f, QStringLiteral("lblHelp"))->text().contains(QStringLiteral("At least one meter factor")));
    auto *read = Ctl<QPushButton>(&f, QStringLiteral("cmdRead"));
    read->setFocus();
    EXPECT_EQ(Ctl<QLabel>(&f, QStringLiteral("lblNote"))->text(),
              QStringLiteral("Read the meter factor linearization curve from the Module."));
    // The all-zero curve is ambiguous because no point is used, so the write ends at the message.
    QTest::mouseClick(Ctl<QPushButton>(&f, QStringLiteral("cmdWrit")), Qt::LeftButton);
    ASSERT_EQ(box.calls.size(), 1);
    EXPECT_EQ(box.calls[0].sPrompt,
              QStringLiteral("Meter factor linearization curve for meter 1 is ambiguous.\r\n\r\nCannot download it."));
    f.close();
}

using Dmtr = MdlgTest;

TEST_F(Dmtr, TypeChangeResetsAndRowsFollowTheType)
{
    MetrClssSet(2, 0x00, 2);
    CurrMetr = 2;
    MetrCnfgRec &mc = MetrCnfg[1];
    mc.DmtrType = 1;
    // Sevens in every parameter make it visible which of them a type change overwrites.
    mc.DmtrParm.fill(7.0f);
    MsgBoxRec box;
    frmDmtr f;
    Up(&f);
    auto *cbo = Ctl<QComboBox>(&f, QStringLiteral("cboDmtT"));
    EXPECT_EQ(cbo->currentText(), QStringLiteral("Solartron 78xx"));
    // Emitting activated does not move the combo box by itself. Choosing the stored type must not
    // count as a change, while for a new type the dialog has to set the index, as the text check
    // below shows.
    cbo->activated(1);  // the stored type again
    EXPECT_FALSE(PjctChngFlag);
    cbo->activated(3);
    EXPECT_EQ(cbo->currentText(), QStringLiteral("UGC"));
    // Type 3 brings its own defaults for the first two parameters and zeroes the remaining twelve,
    // so no 7 survives.
    EXPECT_EQ(mc.DmtrParm[0], 20.0f);
    EXPECT_EQ(mc.DmtrParm[1], 14.696f);
    for (int i = 2; i < 14; ++i)
        EXPECT_EQ(mc.DmtrParm[i], 0.0f);
    EXPECT_TRUE(PjctChngFlag);
    for (int i = 0; i < 11; ++i)
        EXPECT_TRUE(Ctl<QWidget>(&f, QStringLiteral("pnlDmtC(%1)").arg(i))->isVisible()) << i;
    EXPECT_EQ(Ctl<QLabel>(&f, QStringLiteral("lblDmtC(10)"))->text(), QStringLiteral("Kp3 (/psi/(g/cc))"));
    Entr(Ctl<QLineEdit>(&f, QStringLiteral("txtDmtC(1)")), QStringLiteral("100"));
    EXPECT_EQ(mc.DmtrParm[1], 100.0f);

    cbo->activated(2);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(Ctl<QWidget>(&f, QStringLiteral("pnlDmtC(%1)").arg(i))->isVisible(), i <= 7) << i;
    // The same box took 100 under type 3, but type 2 limits it to 0 to 90. The parameter keeps 1,
    // the value the type change gave it.
    Entr(Ctl<QLineEdit>(&f, QStringLiteral("txtDmtC(1)")), QStringLiteral("100"));
    ASSERT_FALSE(box.calls.isEmpty());
    EXPECT_EQ(box.calls.last().sPrompt, QStringLiteral("Value must lie between 0 and 90."));
    EXPECT_EQ(mc.DmtrParm[1], 1.0f);
    QTest::keyClick(Ctl<QLineEdit>(&f, QStringLiteral("txtDmtC(1)")), Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible()) << "Esc restores the box, it does not close the dialog";
    // The lower limit is inclusive: -40.5 is refused and -40 is stored.
    Entr(Ctl<QLineEdit>(&f, QStringLiteral("txtDmtC(0)")), QStringLiteral("-40.5"));
    EXPECT_EQ(box.calls.last().sPrompt, QStringLiteral("Value must lie between -40 and 100."));
    QTest::keyClick(Ctl<QLineEdit>(&f, QStringLiteral("txtDmtC(0)")), Qt::Key_Escape);
    Entr(Ctl<QLineEdit>(&f, QStringLiteral("txtDmtC(0)")), QStringLiteral("-40"));
    EXPECT_EQ(mc.DmtrParm[0], -40.0f);

    // Type 0 uses no parameters: it hides all eleven rows and clears the stored values, including
    // the -40 just entered.
    cbo->activated(0);
    for (int i = 0; i < 11; ++i)
        EXPECT_FALSE(Ctl<QWidget>(&f, QStringLiteral("pnlDmtC(%1)").arg(i))->isVisible());
    for (float x : mc.DmtrParm)
        EXPECT_EQ(x, 0.0f);
    f.close();
}
