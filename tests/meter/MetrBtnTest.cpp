// The meter window's dialog buttons through the window itself: each opens its dialog or child
// window, and what the button prepares before and takes back after.
#include "editors/FormReg.h"
#include "tests/meter/MetrTestEnv.h"

#include "forms/FormUtil.h"
#include "meter/MetrDlgs.h"
#include "model/IsclTabl.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>

namespace {

// Registers the editors and dialogs that the buttons open. A click on such a button returns only
// after its window has closed, so each test arms WhenUp first, lets its callback work and close
// the window, then sets bStop and looks at bSeen.
class MetrBtn : public MetrWndwTest {
protected:
    void SetUp() override
    {
        MetrWndwTest::SetUp();
        EdtrFormReg();
        MdlgFormReg();
        // Questions without a queued answer get No, which lets a window with an ambiguous curve or
        // an unnormalized analysis close instead of staying open.
        m_box.nDflt = vbNo;
    }
    // Shared by the test and the pending timer: the poll sets bSeen, the test sets bStop. The
    // shared pointer keeps it valid for a timer that fires after the test has let go of it.
    struct Wait {
        bool bSeen = false, bStop = false;
    };
    // Acts once on the first visible window of that name (modal dialog, option editor or child
    // window) as soon as it is up, until the test stops the wait.
    static std::shared_ptr<Wait> WhenUp(const QString &sName, std::function<void(QWidget *)> fn)
    {
        auto p = std::make_shared<Wait>();
        Poll(sName, std::move(fn), p, QDeadlineTimer(30000));
        return p;
    }
    static void Poll(const QString &sName, std::function<void(QWidget *)> fn, std::shared_ptr<Wait> p, QDeadlineTimer t)
    {
        // Tries again every 5 ms within one 30 second deadline. Running out of time reports
        // nothing here; the caller sees it as bSeen still false.
        QTimer::singleShot(5, [=] {
            // Tested before the search, so that a leftover timer cannot act on a later window of
            // the same name; several cases in a row open frmBmap.
            if (p->bStop)
                return;
            for (QWidget *w : QApplication::allWidgets())
                if (w->objectName() == sName && w->isVisible()) {
                    // Marked before the callback runs, because the callback usually closes the
                    // window. Returning without a new timer is what makes it act only once.
                    p->bSeen = true;
                    QApplication::setActiveWindow(w->window());
                    return fn(w);
                }
            if (!t.hasExpired())
                Poll(sName, fn, p, t);
        });
    }
    static void Done(QWidget *w, const char *sBtn) { Click(w, QLatin1String(sBtn)); }
};

TEST_F(MetrBtn, EachButtonOpensItsWindow)
{
    // Each row names a button, the window it must open and the project it needs. fnAct works
    // inside the window and has to close it, or the click would not return; fnAftr checks what
    // remains and may be empty.
    struct Case {
        const char *sBtn;
        const char *sWndw;
        int16_t nCod1;  // the platform of a type of 16 meters and 4 streams
        int32_t nFirm;
        int16_t nClss, nGrup;
        std::function<void(QWidget *)> fnAct;  // closes the window
        std::function<void(QWidget *)> fnAftr;  // given the meter window
    } cases[] = {
        {"cmdIscl", "frmIscl", 1756, 0x0207, 0x00, 0, [](QWidget *w) { Done(w, "cmdDone"); },
         [](QWidget *) {
             // Whatever owner was set for the dialog has to be gone once it has closed.
             EXPECT_FALSE(IsclOwnr);
             EXPECT_EQ(IsclItem.size(), 3);
         }},
        {"cmdPlcG", "frmPlcG", 3100, 0x0205, 0x00, 0,
         [](QWidget *w) {
             EXPECT_EQ(w->windowTitle(), QStringLiteral("Meter 1 PLC images"));
             EXPECT_TRUE(Ctl(w, QStringLiteral("pnlPlcA(2)"))->isVisible());
             EXPECT_FALSE(Ctl(w, QStringLiteral("pnlPlcA(3)"))->isVisible()) << "three blocks before 2.06";
             // This box counts from 0 like its array, so txtAddr(1) ends up in PlcAddr[1]. The
             // value lies within the permitted 400001 to 465535.
             Entr(w, QStringLiteral("txtAddr(1)"), QStringLiteral("400101"));
             Done(w, "cmdOkOk");
         },
         [](QWidget *) {
             EXPECT_EQ(MetrCnfg[0].PlcAddr[1], 400101);
             EXPECT_TRUE(PjctChngFlag);
         }},
        {"cmdDmtr", "frmDmtr", 1756, 0x0207, 0x00, 2, [](QWidget *w) { Done(w, "cmdDone"); }, {}},
        {"cmdCfAz", "frmCnfgAnlz", 1756, 0x0207, 0x00, 0, [](QWidget *w) { Done(w, "cmdCncl"); }, {}},
        {"cmdRkCf", "frmCnfgRkiv", 1756, 0x0207, 0x00, 0, [](QWidget *w) { Done(w, "cmdCncl"); }, {}},
        {"cmdMopC", "frmBmap", 1756, 0x0207, 0x00, 0,
         [](QWidget *w) {
             EXPECT_EQ(w->windowTitle(), QStringLiteral("Meter Control Options"));
             // Check box 15 stands for bit 15, which is 0x8000 in CtrlOpts.
             Ctl<QCheckBox>(w, QStringLiteral("ckbBitv(15)"))->click();
             Done(w, "cmdOkOk");
         },
         [](QWidget *f) {
             EXPECT_EQ(MetrCnfg[0].CtrlOpts & 0x8000, 0x8000);
             EXPECT_EQ(Ctl<QLabel>(f, QStringLiteral("lblMetrEnab"))->text(), QStringLiteral("Meter Enabled")) << "refreshed at once";
             EXPECT_TRUE(PjctChngFlag);
         }},
        {"cmdMopA", "frmBmap", 1756, 0x0207, 0x00, 0,
         [](QWidget *w) {
             EXPECT_EQ(w->windowTitle(), QStringLiteral("Meter Calculation Options"));
             Done(w, "cmdOkOk");
         },
         [](QWidget *) { EXPECT_FALSE(PjctChngFlag) << "Done without a change"; }},
        {"cmdSopt", "frmBmap", 1756, 0x0207, 0x01, 2,
         [](QWidget *w) {
             EXPECT_EQ(w->windowTitle(), QStringLiteral("Stream 1 Options"));
             // Bit 8 is 0x100, the option that selects K-factors, so the curve button's caption
             // has to change along with it.
             Ctl<QCheckBox>(w, QStringLiteral("ckbBitv(8)"))->click();
             Done(w, "cmdOkOk");
         },
         [](QWidget *f) {
             EXPECT_EQ(MetrCnfg[0].Strm[0].Opts & 0x100, 0x100);
             EXPECT_EQ(Ctl<QPushButton>(f, QStringLiteral("cmdCrvg"))->text(), QStringLiteral("&K-Factors"));
         }},
        {"cmdCrvg", "frmCrvg", 1756, 0x0207, 0x01, 2, [](QWidget *w) { Done(w, "cmdDone"); }, {}},
        {"cmdAnlz", "frmAnalysis", 1756, 0x0207, 0x00, 0, [](QWidget *w) { Done(w, "cmdDone"); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sBtn);
        // The window of the previous case is closed before its project is replaced.
        Close();
        New(c.nCod1, 164, c.nFirm);
        MetrClssSet(1, c.nClss, c.nGrup);
        // One component with the whole amount, 10000 as integer and 1.0 as float. With no
        // component selected, cmdAnlz would go to the configuration dialog first.
        MetrCnfg[0].CmptSlct = 0x1;
        MetrCnfg[0].Anlz[0].MolFrac[0] = 10000;
        MetrCnfg[0].Anlz[0].MolFlot[0] = 1.0f;
        // Cleared after the preparation and before opening, so that fnAftr sees only changes made
        // through the dialog.
        PjctChngFlag = false;
        Open();
        ASSERT_TRUE(Shown(c.sBtn));
        const auto pWait = WhenUp(QLatin1String(c.sWndw), c.fnAct);
        Click(m_pForm, QLatin1String(c.sBtn));
        pWait->bStop = true;
        EXPECT_TRUE(pWait->bSeen);
        // The meter window is disabled while a child window is up and must be usable again
        // afterwards.
        EXPECT_TRUE(m_pForm->isEnabled());
        if (c.fnAftr)
            c.fnAftr(m_pForm);
    }
}

TEST_F(MetrBtn, AfterItsOptionDialogsTheMeterWindowHasTheFocusBack)
{
    // Another child window, which the client area may hand the activation to while a dialog is up.
    FormMakerSet(QStringLiteral("frmOthr"), [] { return new QWidget; });
    New(1756, 164, 0x0207);
    QWidget *pOthr = FormOpen(QStringLiteral("frmOthr"));
    ASSERT_NE(pOthr, nullptr);
    Open();
    QMdiArea *pArea = MainWndw()->MdiArea();
    // The client area wraps a form in a QMdiSubWindow, so activation is set and compared on the
    // form's parent.
    auto *pSub = qobject_cast<QMdiSubWindow *>(m_pForm->parentWidget());
    for (const char *sBtn : {"cmdMopC", "cmdMopA"}) {
        SCOPED_TRACE(sBtn);
        // Makes the meter window current at the start of each round, so that the final check does
        // not depend on how the round before ended.
        pArea->setActiveSubWindow(pSub);
        QCoreApplication::processEvents();
        ASSERT_EQ(pArea->currentSubWindow(), pSub);
        const auto pWait = WhenUp(QStringLiteral("frmBmap"), [pArea, pOthr](QWidget *w) {
            // Moves the activation to the other window while the dialog is still up. Without this
            // step the meter window might simply have stayed current, and the test would prove
            // nothing.
            pArea->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(pOthr->parentWidget()));
            Done(w, "cmdOkOk");
        });
        Click(m_pForm, QLatin1String(sBtn));
        pWait->bStop = true;
        EXPECT_TRUE(pWait->bSeen);
        // Activation can still change through events that follow the click, so these get 100 ms to
        // run before the result is judged.
        QTest::qWait(100);
        EXPECT_EQ(pArea->currentSubWindow(), pSub);
    }
    if (auto *p = qobject_cast<QMdiSubWindow *>(pOthr->parentWidget()))
        p->close();
    // Takes the maker out again, so that the extra window's name does not stay registered for
    // later tests.
    FormMakerSet(QStringLiteral("frmOthr"), {});
}

TEST_F(MetrBtn, NotesOnFocus)
{
    const QString sCfAz = QStringLiteral("Select components of the molar analysis and the normalization error tolerance.");
    // The rows differ in firmware and class: cmdAnlz is tried with class 0, and the note of
    // cmdCfAz gains its second sentence at 0x0207 but not at 0x0205. The curve note says meter
    // factor because option bit 0x100 is not set.
    struct Case { int32_t nFirm; int16_t nClss, nGrup; const char *sBtn; QString sNote; } cases[] = {
        {0x0207, 0x01, 2, "cmdIscl", QStringLiteral("Configure the process input for this meter.")},
        {0x0207, 0x01, 2, "cmdMopC", QStringLiteral("Control options, 16 bits.\r\nCheck bit 15 to enable the meter calculation.")},
        {0x0207, 0x01, 2, "cmdMopA", QStringLiteral("Calculation options, 16 bits.")},
        {0x0207, 0x01, 2, "cmdSopt", QStringLiteral("Stream options, 16 bits.")},
        {0x0207, 0x01, 2, "cmdRkCf", QStringLiteral("Configure sizes and contents of meter archive files.")},
        {0x0207, 0x01, 2, "cmdDmtr", QStringLiteral("Configure the densitometer to be used for this meter.")},
        {0x0207, 0x01, 2, "cmdPlcG", QStringLiteral("Locations in the PLC of image files --\r\n  0 => not defined (file will "
                                                     "not be scanned)\r\n  else must lie between 400001 and 465535.")},
        {0x0207, 0x01, 2, "cmdCrvg", QStringLiteral("The meter factor linearization curve for stream 1.")},
        {0x0207, 0x00, 0, "cmdAnlz", QStringLiteral("Enter the molar analysis for the current stream.")},
        {0x0207, 0x00, 0, "cmdCfAz", sCfAz + QStringLiteral("  Specify precision of analyses and assignment to streams.")},
        {0x0205, 0x00, 0, "cmdCfAz", sCfAz},
    };
    for (const Case &c : cases) {
        Close();
        New(3100, 164, c.nFirm);
        MetrClssSet(1, c.nClss, c.nGrup);
        Open();
        QWidget *b = C(c.sBtn);
        // Checked before the focus is set, because a hidden button cannot take it and the note
        // would then belong to something else.
        ASSERT_TRUE(Shown(c.sBtn)) << c.sBtn;
        b->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        EXPECT_EQ(C<QLabel>("lblNote")->text(), c.sNote) << c.sBtn;
    }
}

TEST_F(MetrBtn, AnalysisWithoutComponentsGoesThroughTheConfigurationFirst)
{
    // First the configuration is cancelled, then a component is selected and confirmed; only the
    // second way may reach the analysis window.
    for (bool bSlct : {false, true}) {
        Close();
        New(1756, 164, 0x0207);
        MetrCnfg[0].CmptSlct = 0;
        Open();
        m_box.calls.clear();
        // Both waits are armed before the single click, because that click can open the two
        // windows one after the other.
        const auto pCfAz = WhenUp(QStringLiteral("frmCnfgAnlz"), [bSlct](QWidget *w) {
            if (bSlct)
                Ctl<QCheckBox>(w, QStringLiteral("ckbCmpt(0)"))->click();
            Done(w, bSlct ? "cmdOkOk" : "cmdCncl");
        });
        // The analysis window closes with its unnormalized question answered No.
        const auto pAnlz = WhenUp(QStringLiteral("frmAnalysis"), [](QWidget *w) { Done(w, "cmdDone"); });
        Click(m_pForm, QStringLiteral("cmdAnlz"));
        // After a cancel the wait for the analysis window is still polling; left running, it could
        // close the window of the next round.
        pCfAz->bStop = pAnlz->bStop = true;
        EXPECT_TRUE(pCfAz->bSeen);
        EXPECT_EQ(pAnlz->bSeen, bSlct);
        if (bSlct) {
            EXPECT_FALSE(m_box.Prompts().contains(QStringLiteral("No components selected; cannot enter analysis.")));
        } else {
            // The full list is compared, so this must be the only message. The other branch tests
            // just its absence, since the analysis window may ask a question of its own.
            EXPECT_EQ(m_box.Prompts(), QStringList{QStringLiteral("No components selected; cannot enter analysis.")});
        }
        EXPECT_TRUE(m_pForm->isEnabled());
    }
}

} // namespace
