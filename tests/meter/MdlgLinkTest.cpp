// The curve and analysis windows against a simulated module, opened from the meter window.
#include "tests/meter/MetrTestEnv.h"

#include "forms/FormName.h"
#include "meter/frmAnalysis.h"
#include "meter/frmCrvg.h"
#include "meter/MetrDlgs.h"
#include "project/StrmData.h"
#include "regmap/RegBlk.h"

#include <QDeadlineTimer>
#include <QPushButton>
#include <bit>

namespace {
// Adds the registration of the child windows to the linked meter window fixture, so that the
// buttons can open them. A test prepares the configuration, opens the meter window, arms WhenUp
// and then clicks; the checks run inside the callback while that click is still waiting.
class MdlgLink : public MetrLinkTest {
protected:
    void SetUp() override
    {
        MetrLinkTest::SetUp();
        MdlgFormReg();
    }
    // Acts on the child window sName once it is up (the meter window waits for it meanwhile).
    static void WhenUp(const QString &sName, std::function<void(QWidget *)> fn, QDeadlineTimer t = QDeadlineTimer(30000))
    {
        // Looks again every 5 ms until the window is visible or 30 seconds are over. The deadline
        // is handed on, so rearming does not extend it. Everything is captured by value because
        // the timer fires after this call has returned. Arm it before the click, which comes back
        // only once the child window has closed.
        QTimer::singleShot(5, [=] {
            if (QWidget *w = FormFind(sName); w && w->isVisible())
                return fn(w);
            if (!t.hasExpired())
                return WhenUp(sName, fn, t);
            ADD_FAILURE() << "no window " << sName.toStdString();
        });
    }
    static QList<uint16_t> Flot(std::initializer_list<float> l)
    {
        // Each float becomes two registers, high word first: 1.5f is 0x3FC00000 and gives 0x3FC0,
        // 0x0000.
        QList<uint16_t> a;
        for (float x : l) {
            const uint32_t n = std::bit_cast<uint32_t>(x);
            a << uint16_t(n >> 16) << uint16_t(n & 0xFFFF);
        }
        return a;
    }
    static bool HasTran(const QList<ModSimTran> &l, int f, int a, int q)
    {
        // Function, start address and quantity must all match one logged transaction; other
        // traffic in the log does not matter.
        for (const ModSimTran &t : l)
            if (t.nFctn == f && t.nStrt == a && t.nQnty == q)
                return true;
        return false;
    }
};
} // namespace

TEST_F(MdlgLink, CurveWritesAndReadsTheStreamItShows)
{
    Link(1756, 164, 0x0207);
    MetrClssSet(3, 0x01, 2);
    MetrCnfg[2].Strm[1].Opts |= 0x100;
    CrvgCnfg c{};
    c[0] = {1.5f, 10.0f};
    c[1] = {2.5f, 20.0f};
    MetrCnfg[2].Strm[1].Crvg = c;
    CurrMetr = 3;
    CurrStrm = 2;
    Open();
    // Meter 3 starts at register 12000 and the curve of its stream 2 lies 580 further on. The
    // literal check pins the address itself, not just the sum.
    const int a = MetrAddr(3) + 580;
    ASSERT_EQ(a, 12580);
    bool bDone = false;
    WhenUp(FormName::frmCrvg, [&](QWidget *f) {
        EXPECT_FALSE(m_pForm->isEnabled());
        m_box.Answer(vbYes);
        Click(f, QStringLiteral("cmdWrit"));
        EXPECT_EQ(m_box.Prompts().value(0), QStringLiteral("Writing new K-factor linearization curve for meter 3 "
                                                          "stream 2.\r\n\r\nContinue ?"));
        // Function 16 writes the whole curve at once: 20 registers are five points of two floats,
        // at two registers each. The loop below compares the first two points, eight registers.
        EXPECT_TRUE(HasTran(m_sim.Log(), 16, a, 20));
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(m_sim.Hold(a + i), Flot({1.5f, 10.0f, 2.5f, 20.0f}).value(i)) << i;

        // The module now holds points that differ from the local ones, and flag and log are
        // cleared, so what is found afterwards stems from the read. The fourth float, 40, is the
        // rate of point 2.
        m_sim.HoldSet(a, Flot({3.0f, 0.0f, 4.0f, 40.0f}));
        PjctChngFlag = false;
        m_sim.LogClr();
        Click(f, QStringLiteral("cmdRead"));
        EXPECT_TRUE(HasTran(m_sim.Log(), 3, a, 20));
        EXPECT_EQ(MetrCnfg[2].Strm[1].Crvg[1].Rate, 40.0f);
        EXPECT_EQ(Ctl<QLineEdit>(f, QStringLiteral("txtFctr(1)"))->text(), QStringLiteral("3"));
        EXPECT_TRUE(PjctChngFlag);

        // An exception keeps the points.
        m_sim.FaltSet(3, a, ModSimFalt::Excp(2));
        // 9 differs from the 3 read before, so a factor still at 3 shows that the failed read
        // stored nothing.
        m_sim.HoldSet(a, Flot({9.0f, 0.0f}));
        Click(f, QStringLiteral("cmdRead"));
        EXPECT_EQ(MetrCnfg[2].Strm[1].Crvg[0].Fctr, 3.0f);

        // An ambiguous curve goes nowhere.
        MetrCnfg[2].Strm[1].Crvg[1].Rate = 0.0f;
        // With its rate at 0, point 2 (factor 4) shares the rate of point 1 (factor 3). The empty
        // log proves that the curve is checked before anything is sent.
        m_box.calls.clear();
        m_sim.LogClr();
        Click(f, QStringLiteral("cmdWrit"));
        EXPECT_TRUE(m_box.Prompts().value(0).endsWith(QStringLiteral("Cannot download it.")));
        EXPECT_TRUE(m_sim.Log().isEmpty());
        f->close();
        bDone = true;
    });
    Click(m_pForm, QStringLiteral("cmdCrvg"));
    // Set last in the callback, so it also tells that the window did come up before the click
    // returned.
    EXPECT_TRUE(bDone);
    EXPECT_TRUE(m_pForm->isEnabled());
}

TEST_F(MdlgLink, AnalysisWritesAndReadsItsHighPrecisionSlot)
{
    Link(1756, 164, 0x0207);
    MetrClssSet(3, 0x00, 0);
    MetrCnfgRec &mc = MetrCnfg[2];
    // Three components are selected, bits 0 to 2. Stream 2 is assigned to slot 2, which is
    // Anlz[1], and that slot's precision value of 2 goes with two registers per component.
    mc.CmptSlct = 0x7;
    mc.SlotPrcs = {1, 2, 0, 1};
    mc.StrmSlot = {1, 2, 2, 4};
    mc.Anlz[1] = AnlzSlot();
    const float aFrac[3] = {0.9f, 0.06f, 0.04f};
    for (int i = 0; i < 3; ++i) {
        // The analysis is kept in two forms that must agree: the float and an integer scaled by
        // 10000, so 0.9 is also 9000.
        mc.Anlz[1].MolFlot[i] = aFrac[i];
        mc.Anlz[1].MolFrac[i] = FracToInt(aFrac[i]);
    }
    CurrMetr = 3;
    CurrStrm = 2;
    ASSERT_TRUE(CommCnctNeed(nullptr, 4, 0));
    // The module packs its analyses, selects the same components and takes the analysis from
    // the PLC.
    SiteImage.AnlzPckd = true;
    MetrOnln[2].CmptSlct = 0x7;
    MetrOnln[2].CtrlOpts |= 0x400;
    Open();
    const int a = MetrAddr(3) + 750;
    ASSERT_EQ(a, 12750);
    bool bDone = false;
    WhenUp(FormName::frmAnalysis, [&](QWidget *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Component Analysis, Stream 2 (Slot 2)"));
        m_sim.LogClr();
        // The write asks two questions, so two answers are queued; a single Yes would not cover
        // the second.
        m_box.Answer(vbYes);
        m_box.Answer(vbYes);
        Click(f, QStringLiteral("cmdWrit"));
        const QStringList l = m_box.Prompts();
        ASSERT_EQ(l.size(), 2);
        EXPECT_TRUE(l[1].endsWith(QStringLiteral("Really write this analysis ?")));
        // Three components at two registers each make 6. The second component therefore starts at
        // a + 2, where its high word is checked.
        EXPECT_TRUE(HasTran(m_sim.Log(), 16, a, 6));
        EXPECT_EQ(m_sim.Hold(a + 2), Flot({0.06f}).value(0));

        m_sim.HoldSet(a, Flot({0.8f, 0.15f, 0.05f}));
        m_sim.LogClr();
        PjctChngFlag = false;
        Click(f, QStringLiteral("cmdRead"));
        EXPECT_TRUE(HasTran(m_sim.Log(), 3, a, 6));
        EXPECT_TRUE(PjctChngFlag);
        // A read has to refresh both forms: 0.15 as the float and 1500 as the scaled integer.
        EXPECT_EQ(MetrCnfg[2].Anlz[1].MolFlot[1], 0.15f);
        EXPECT_EQ(MetrCnfg[2].Anlz[1].MolFrac[1], 1500);

        // A module selecting other components: nothing is read.
        MetrOnln[2].CmptSlct = 0x3;
        // The module's 0x3 lacks bit 2 of the local 0x7. The log must be cleared here, or the
        // successful read of the same six registers would still be found in it.
        m_sim.LogClr();
        Click(f, QStringLiteral("cmdRead"));
        EXPECT_TRUE(m_box.Prompts().last().startsWith(QStringLiteral("Components selected locally do not match")));
        EXPECT_FALSE(HasTran(m_sim.Log(), 3, a, 6));
        f->close();
        bDone = true;
    });
    Click(m_pForm, QStringLiteral("cmdAnlz"));
    EXPECT_TRUE(bDone);
}
