/*
 * Drives the single-meter monitor window through its own widgets and compares what it shows with a
 * known project or a simulated module. One fixture checks layout and closing without any poll; the
 * other loads four meters into the simulator, presses the poll button and waits. Polled data then
 * has to reach the boxes, the alarm viewer and the stored report of the meter that was read. In
 * each test the project, meter kinds and simulator contents are set up before the window opens.
 * Several tests depend on which kind of posted Qt event is delivered first.
 */
#include "editors/frmLogf.h"
#include "forms/FormSlct.h"
#include "monitor/frmAcma.h"
#include "monitor/frmMtrd.h"
#include "monitor/MonrUtil.h"
#include "monitor/MtrdDetl.h"
#include "tests/monitor/MonrTestEnv.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {
frmMtrd *MtrdOpen()
{
    return qobject_cast<frmMtrd *>(FormOpen(FormName::frmMtrd));
}

// Uses isVisibleTo, so the answer depends on the hide flags between the control and w, not on
// whether w itself is on screen. A null lookup counts as hidden.
bool Shown(QWidget *w, const char *pName)
{
    QWidget *p = Ctl<QWidget>(w, QLatin1String(pName));
    return p && p->isVisibleTo(w);
}

// Labels are tried first, so one helper serves captions and edit boxes; Ctl is asked only when no
// label has the name.
QString Text(QWidget *w, const char *pName)
{
    if (auto *p = w->findChild<QLabel *>(QLatin1String(pName)))
        return p->text();
    auto *p = Ctl<QLineEdit>(w, QLatin1String(pName));
    return p ? p->text() : QString();
}

// Qt's processEvents does not deliver deferred deletes by itself, so they are sent explicitly
// afterwards. Treat w as gone after the call and open the window again to go on.
void CloseAll(QWidget *w)
{
    w->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class MtrdForm : public MonrTest {
protected:
    void SetUp() override
    {
        MonrTest::SetUp();
        MainOpen();
    }
};
} // namespace

TEST_F(MtrdForm, LayoutFollowsTheMeterKind)
{
    // One row is one meter kind with its expected layout. A null text pointer means that caption
    // is not compared in that row.
    struct Case {
        int32_t nFirm;
        int16_t nClss, nGrup;
        bool bUs;
        bool bTPfc, bDfme, bLinr, bPuls, bGass, bErrW;
        const char *sIxtf, *sI3cf, *sIfdn, *sDRef, *sVpsG, *sBit9, *sBit10;
    };
    // Where a vapour pressure caption is given, the spelling goes with bUs and the unit with
    // ClssUs: the fourth row, with both, expects "Vapor pressure (psig)", the fifth, with ClssUs
    // but bUs false, "Vapour pressure (psig)".
    const Case cases[] = {
        {0x205, ClssLinr, 0, true, true, false, true, true, true, false, "Pressure extension", "T & P factors", "C-prime",
         "Reference density (kg/m3)", nullptr, "", "Analysis characterization error"},
        {0x204, 0, 4, true, false, true, false, false, false, true, "Density extension", nullptr, nullptr, nullptr,
         "Vapor pressure (kPag)", "Analysis total zero", "Analysis total not normalized"},
        {0x207, ClssIntg, 2, true, false, false, false, false, false, false, "Density extension", nullptr, nullptr,
         nullptr, nullptr, "", "Analysis characterization error"},
        {0x207, ClssUs, 0, true, false, true, false, false, true, false, "Pressure extension", "Composition factor",
         "Flowing density (lb/cf)", "Reference density (lb/cf)", "Vapor pressure (psig)", "", nullptr},
        {0x207, ClssUs, 5, false, false, true, false, false, false, false, "Density extension", nullptr, nullptr, nullptr,
         "Vapour pressure (psig)", "", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.nFirm << " " << c.nClss << " " << c.nGrup);
        LoclPin(QStringLiteral(","), QStringLiteral("."), c.bUs);
        PjctOf(1756, 164, c.nFirm);
        MetrKind(1, c.nClss, c.nGrup, QStringLiteral("FT-1"));
        frmMtrd *w = MtrdOpen();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->TPfcMode(), c.bTPfc);
        EXPECT_EQ(Shown(w, "pnlDfme"), c.bDfme);
        EXPECT_EQ(Shown(w, "pnlLinr"), c.bLinr);
        // The pulse panel is compared only for linear meters; in the other rows bPuls states no
        // expectation. The same holds for bErrW in gas rows.
        if (c.bLinr) {
            EXPECT_EQ(Shown(w, "pnlPuls"), c.bPuls);
        }
        EXPECT_EQ(Shown(w, "pnlGass"), c.bGass);
        EXPECT_EQ(Shown(w, "pnlLiqd"), !c.bGass);
        if (!c.bGass) {
            EXPECT_EQ(Shown(w, "pnlErrW"), c.bErrW);
        }
        EXPECT_EQ(Text(w, "lblIxtf"), QString::fromUtf8(c.sIxtf));
        if (c.sI3cf) {
            EXPECT_EQ(Text(w, "lblI3cf"), QString::fromUtf8(c.sI3cf));
        }
        if (c.sIfdn) {
            EXPECT_EQ(Text(w, "lblIfdn"), QString::fromUtf8(c.sIfdn));
        }
        if (c.sDRef) {
            EXPECT_EQ(Text(w, "lblDRef"), QString::fromUtf8(c.sDRef));
        }
        if (c.sVpsG) {
            EXPECT_EQ(Text(w, "lblVpsG"), QString::fromUtf8(c.sVpsG));
        }
        EXPECT_EQ(Text(w, "txtI3cf"), c.bTPfc ? "Click Me" : "");
        EXPECT_EQ(Text(w, "txtAcma"), "Click Me");
        EXPECT_EQ(w->MtAlDefn().BitLabl[9], QString::fromUtf8(c.sBit9));
        if (c.sBit10) {
            EXPECT_EQ(w->MtAlDefn().BitLabl[10], QString::fromUtf8(c.sBit10));
        }
        // No valid data: Manual, Log and Print disabled.
        EXPECT_TRUE(w->Poll()->optPoll[0]->isChecked());
        EXPECT_FALSE(Ctl<QPushButton>(w, "cmdLogf")->isEnabled());
        // The window must be destroyed before the next row changes the locale, project and meter
        // kind.
        CloseAll(w);
    }
}

TEST_F(MtrdForm, WhatTheWindowQueuedForItselfNeverRunsOnceItIsClosed)
{
    PjctOf(1756, 164, 0x207);
    MetrKind(1, 0, 0, QStringLiteral("FT-1"));
    // Opened, the window's activation work is queued; a key in the alarm box queues the viewer's
    // open. Closed and deleted before either runs, neither may reach the window.
    QPointer<frmMtrd> w = MtrdOpen();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(Ctl<QLineEdit>(w, "txtMtAl"), Qt::Key_A);
    w->close();
    // Sending this one event type overtakes the queued calls, so the window dies while they are
    // still pending. Running processEvents first would execute them on a live window and prove
    // nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(w.isNull());
    QCoreApplication::processEvents();
    // Closed and not yet deleted: the queued open finds it closed and opens nothing.
    w = MtrdOpen();
    ASSERT_NE(w, nullptr);
    // Runs the activation work now, so that the key press below is tested by itself.
    QCoreApplication::processEvents();
    QTest::keyClick(Ctl<QLineEdit>(w, "txtMtAl"), Qt::Key_A);
    w->close();
    // Delivers queued calls but leaves the deferred delete waiting, so the window still exists and
    // can be asked for its viewer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->AlrmView(), nullptr);
    CloseAll(w);
}

namespace {
class MtrdLink : public MonrLink {
protected:
    // The 1769 four-meter four-stream 2.05 type; meter 2 a gas orifice meter with streams 1 and 3.
    void Four()
    {
        Start(1769, 44, 0x205);
        for (int m = 1; m <= 4; ++m) {
            MetrKind(m, 0, 0, QStringLiteral("FT-%1").arg(m));
            SimMonrRec r;
            r.StrmBits = m == 2 ? 0x05 : 0x01;
            r.AlrmWord = m == 2 ? 0x0081 : 0;
            // Totals and scan values differ per meter, so data taken from the wrong one is
            // noticed: meter 2 gets total 2000 and scan 12, the "12" expected in txtScnP.
            r.Acum[3].Totl = uint32_t(1000 * m);
            r.InptScan = uint16_t(10 + m);
            SimMonrSet(m_sim, m, r);
        }
        MetrSlct(2, false);
    }
    // True means only that polling has stopped, not that data arrived: a poll of a silent module
    // passes here too. Check the boxes or the report for the outcome.
    static bool Poll(frmMtrd *w)
    {
        Click(w->Poll()->cmdPoll);
        return Wait([w] { return !w->Poll()->bPolling; });
    }
};
} // namespace

TEST_F(MtrdLink, ReadPollsTheCurrentMeterAndShowsItsAlarms)
{
    Four();
    frmMtrd *w = MtrdOpen();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Text(w, "txtMetr"), "2");
    ASSERT_TRUE(Poll(w));
    // Each entry is function, start and quantity. Meter 2's block begins at 10000, with 2000
    // registers per meter; the first eight reads stay inside it, ending at 11899, and the ninth
    // reads address 16 outside it.
    EXPECT_EQ(Reqs(), (QList<MonrReq>{{3, 10000, 28}, {3, 10846, 44}, {3, 10910, 40}, {3, 11210, 40}, {3, 11500, 110},
                                      {3, 11618, 82}, {3, 11722, 36}, {3, 11840, 60}, {3, 16, 2}}));
    EXPECT_EQ(Text(w, "txtMtAl"), "0081h");
    EXPECT_EQ(Ctl<QLineEdit>(w, "txtMtAl")->palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_EQ(Text(w, "txtScnP"), "12");
    EXPECT_TRUE(Ctl<QPushButton>(w, "cmdLogf")->isEnabled());
    EXPECT_FALSE(w->MtrdText(2).isEmpty());

    // The alarm viewer shows the word and follows the polls.
    Click(Ctl<QLineEdit>(w, "txtMtAl"));
    frmBmap *v = w->AlrmView();
    ASSERT_NE(v, nullptr);
    // The word 0x0081 is 0x80 + 0x01, hence bits 7 and 0 and no others.
    for (int b = 0; b < 16; ++b)
        EXPECT_EQ(Ctl<QCheckBox>(v, QStringLiteral("ckbBitv(%1)").arg(b))->isChecked(), b == 0 || b == 7) << b;
    EXPECT_EQ(Ctl<QLabel>(v, "lblBitv(7)")->text(), "Accumulation overflow");
    const int nLayo = w->LayoCount();
    // Register 11601 lies within the read of 110 registers from 11500, so the next poll fetches
    // it. The value 0x0002 sets bit 1 alone: box 7 clears, yet the word is not zero and the alarm
    // box stays red.
    m_sim.HoldSet(10000 + 1500 + 101, 0x0002);
    ASSERT_TRUE(Poll(w));
    EXPECT_TRUE(Ctl<QCheckBox>(v, "ckbBitv(1)")->isChecked());
    EXPECT_FALSE(Ctl<QCheckBox>(v, "ckbBitv(7)")->isChecked());
    EXPECT_EQ(Ctl<QLineEdit>(w, "txtMtAl")->palette().color(QPalette::Base), QColor(255, 0, 0));
    // The same meter's image: no new layout; an image reseeded from the project: a new one.
    EXPECT_EQ(w->LayoCount(), nLayo);
    // The array counts from zero, so index 1 is meter 2, the one being polled.
    MetrOnln[1].PollFlag = 0;
    ASSERT_TRUE(Poll(w));
    EXPECT_EQ(w->LayoCount(), nLayo + 1);

    // A silent module: Manual, and the boxes and the report stay as they were.
    const QString sText = w->MtrdText(2);
    // Auto is selected first so that the fall back to Manual can be seen.
    Click(w->Poll()->optPoll[1]);
    m_sim.FaltSet(3, 11618, ModSimFalt::Slnt());
    // The five reads before 11618 still succeed, so this also shows that a poll cut short replaces
    // neither the report nor the scan box, which must not turn to 99.
    m_sim.HoldSet(10000 + 1618, 99);
    ASSERT_TRUE(Poll(w));
    EXPECT_TRUE(w->Poll()->optPoll[0]->isChecked());
    EXPECT_EQ(Text(w, "txtScnP"), "12");
    EXPECT_EQ(w->MtrdText(2), sText);

    // A meter disabled in the module: the short report and Manual.
    m_sim.FaltSet(3, 11618, ModSimFalt());
    SimMonrDsbl(m_sim, 2);
    Click(w->Poll()->optPoll[1]);
    ASSERT_TRUE(Poll(w));
    EXPECT_TRUE(w->Poll()->optPoll[0]->isChecked());
    EXPECT_TRUE(w->MtrdText(2).endsWith("\tThis meter channel is not enabled or used.\r\n"));
}

TEST_F(MtrdLink, EachMeterKeepsItsOwnReport)
{
    Four();
    frmMtrd *w = MtrdOpen();
    ASSERT_NE(w, nullptr);
    MetrSlct(1, false);
    ASSERT_TRUE(Poll(w));
    MetrSlct(2, false);
    Ctl<QLineEdit>(w, "txtSnam")->setText(QStringLiteral("Typed site"));
    ASSERT_TRUE(Poll(w));
    // The report takes the site name from the box before the box is refilled from the module. The
    // typed name therefore appears in one report only, and the next poll reports the module's
    // name.
    EXPECT_TRUE(w->MtrdText(2).contains("Site Name: Typed site"));
    EXPECT_EQ(Text(w, "txtSnam"), "North Terminal");
    ASSERT_TRUE(Poll(w));
    EXPECT_TRUE(w->MtrdText(2).contains("Site Name: North Terminal"));
    MetrSlct(1, false);
    EXPECT_EQ(Text(w, "txtMetr"), "1");
    ModalScript script;
    QString sHand;
    // The handler must be registered before Log is clicked, because it acts while the dialog is
    // open. It copies the text there and cancels, so nothing is logged.
    script.Add(FormName::frmLogf, [&sHand](QWidget *dlg) {
        sHand = LogfText;
        Click(dlg, "cmdCncl");
    });
    Click(w, "cmdLogf");
    EXPECT_TRUE(script.Done());
    // Meter 2 was polled last, but meter 1 is selected: Log must offer the selected meter's
    // report, not the latest one.
    EXPECT_EQ(sHand, w->MtrdText(1));
    EXPECT_TRUE(sHand.contains("    Meter 1:"));

    // Meter 3 read by another window only: its values show, but there is no report to log.
    ASSERT_TRUE(MetrMonrRead(3, nullptr, Ocx()));
    MetrSlct(3, false);
    EXPECT_TRUE(Ctl<QPushButton>(w, "cmdLogf")->isEnabled());
    // Created just before the two clicks, so it records one refusal from Log and one from Print.
    MsgBoxRec box;
    Click(w, "cmdLogf");
    Click(w, "cmdPrnt");
    EXPECT_EQ(box.Prompts(), (QStringList{"No polled data available.", "No polled data available."}));
}

TEST_F(MtrdLink, AMeterChosenDuringAReadGetsNothingOfIt)
{
    Four();
    frmMtrd *w = MtrdOpen();
    ASSERT_NE(w, nullptr);
    // Meters 2 and 3 are both polled beforehand, so each has a report that a misdirected read
    // would change.
    ASSERT_TRUE(Poll(w));
    MetrSlct(3, false);
    ASSERT_TRUE(Poll(w));
    MetrSlct(2, false);
    Entr(w, "txtPoll", "30");
    Click(w->Poll()->optPoll[1]);
    const QString s2 = w->MtrdText(2), s3 = w->MtrdText(3);
    // Holds the answer at the fifth read of meter 2, so the Up key moves the selection to meter 3
    // in the middle of a poll. Neither report may change, and Auto must stay on, unlike after a
    // failed read.
    m_sim.FaltSet(3, 11500, ModSimFalt::Gate());
    GateAct act(m_sim, [w] { QTest::keyClick(Ctl<QLineEdit>(w, "txtMetr"), Qt::Key_Up); });
    ASSERT_TRUE(Poll(w));
    EXPECT_TRUE(act.bDone);
    EXPECT_EQ(CurrMetr, 3);
    EXPECT_EQ(w->MtrdText(2), s2);
    EXPECT_EQ(w->MtrdText(3), s3);
    EXPECT_TRUE(w->Poll()->Auto());
    Click(w->Poll()->optPoll[0]);
}

TEST_F(MtrdLink, ClosingClosesTheViewerAndTheDetailWindows)
{
    Four();
    MtrdDetlFormReg();
    frmMtrd *w = MtrdOpen();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(Poll(w));
    Click(Ctl<QLineEdit>(w, "txtMtAl"));
    Click(Ctl<QLineEdit>(w, "txtAcma"));
    Click(Ctl<QLineEdit>(w, "txtRate"));
    // Lets any opens still queued by the three clicks run before the windows are looked for.
    QCoreApplication::processEvents();
    EXPECT_TRUE(FormIsOpen(FormName::frmAcma));
    EXPECT_TRUE(FormIsOpen(FormName::frmFlow));
    // Guarded pointers, since closing may delete these windows or just hide them; the checks below
    // accept either.
    QPointer<QWidget> pAcma = FormFind(FormName::frmAcma), pView = w->AlrmView();
    ASSERT_FALSE(pAcma.isNull());
    ASSERT_FALSE(pView.isNull());
    // Auto is on at closing, so finding Manual in the reopened window shows that the mode is not
    // carried over.
    Click(w->Poll()->optPoll[1]);
    CloseAll(w);
    EXPECT_TRUE(pAcma.isNull() || !pAcma->isVisible());
    EXPECT_TRUE(pView.isNull() || !pView->isVisible());
    for (QLatin1String sName : {FormName::frmAcma, FormName::frmFlow, FormName::frmPvin, FormName::frmPuls,
                                FormName::frmCtpw, FormName::frmTPfc})
        EXPECT_FALSE(FormIsOpen(sName)) << sName.data();
    w = MtrdOpen();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Poll()->optPoll[0]->isChecked());
    EXPECT_EQ(w->AlrmView(), nullptr);
}
