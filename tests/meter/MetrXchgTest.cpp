// Read and Write of one meter from the meter window against the simulated module.
#include "forms/FormSlct.h"
#include "tests/meter/MetrTestEnv.h"

#include "link/MetrPart.h"
#include "meter/MetrEdit.h"
#include "regmap/RegBlk.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Runs fn once, as soon as the module has answered its first request: a user acting in another
// window while a command waits for the module.
void OnFirstTran(ModSim &sim, std::function<void()> fn)
{
    auto *t = new QTimer;
    t->setInterval(1);
    QObject::connect(t, &QTimer::timeout, [t, &sim, fn] {
        if (sim.Log().isEmpty())
            return;
        t->stop();
        t->deleteLater();
        fn();
    });
    t->start();
}

QList<int> Strts(const QList<ModSimTran> &aLog, int nFctn, int nLo, int nHi, int nQnty = 0)
{
    QList<int> a;
    for (const ModSimTran &r : aLog)
        if (r.nFctn == nFctn && r.nStrt >= nLo && r.nStrt < nHi && (nQnty == 0 || r.nQnty == nQnty))
            a.append(r.nStrt);
    return a;
}

class MetrXchg : public MetrLinkTest {
protected:
    // Gas linear meter 3 of "16 Meters, 4 Streams (Firmware 2.07)": streams 1 and 2 on slot 1,
    // streams 3 and 4 on slots 3 and 4, stream 3's curve without a point.
    void Meter3()
    {
        Link(1756, 164, 0x0207);
        MetrClssSet(3, 0x01, 0);
        MetrCnfgRec &c = MetrCnfg[2];
        c.CmptSlct = 0x7;
        c.SlotPrcs = {1, 0, 1, 1};
        c.StrmSlot = {1, 1, 3, 4};
        c.Strm[2].Crvg[0].Fctr = 0.0f;
        CurrMetr = 3;
        Open();
    }
};

const QString WritAsk = QStringLiteral("Writing new configuration for meter 3.\r\n\r\nContinue ?");
const QString AmbgText =
    QStringLiteral("Meter factor linearization curve for meter 3 stream 3 is ambiguous.\r\n\r\nCannot download it.");

TEST_F(MetrXchg, WriteSendsEachSlotOnceAndSkipsTheAmbiguousCurve)
{
    Meter3();
    m_box.Answer(vbYes);
    // Another window makes meter 5 current while the command waits for the module.
    OnFirstTran(m_sim, [] { MetrSlct(5, false); });
    QTest::mouseClick(C<QPushButton>("cmdWrit"), Qt::LeftButton);
    const QList<ModSimTran> aLog = m_sim.Log();
    const int a = MetrAddr(3);
    EXPECT_EQ(Strts(aLog, 16, a + 720, a + 840), (QList<int>{a + 720, a + 780, a + 810}));
    EXPECT_EQ(Strts(aLog, 16, a + 500, a + 700, 20), (QList<int>{a + 530, a + 580, a + 680}));
    EXPECT_TRUE(Strts(aLog, 16, MetrAddr(5), MetrAddr(6)).isEmpty());
    EXPECT_EQ(m_box.Prompts(), (QStringList{WritAsk, AmbgText}));
    // The meter's image is polled last, and meter 3 is current again everywhere.
    int nLast16 = -1;
    for (int i = 0; i < aLog.size(); ++i)
        if (aLog[i].nFctn == 16)
            nLast16 = i;
    ASSERT_GE(nLast16, 0);
    EXPECT_TRUE(Strts(aLog.mid(nLast16), 3, a, a + 1).size() == 1);
    EXPECT_EQ(MetrOnln[2].PollFlag, -1);
    EXPECT_EQ(CurrMetr, 3);
    EXPECT_EQ(C<QLabel>("lblMtSl")->text(), QStringLiteral("Meter 3"));
    EXPECT_FALSE(PjctChngFlag);
}

TEST_F(MetrXchg, WriteReportsTheStreamsOfAFailedSlot)
{
    Meter3();
    m_sim.FaltSet(16, MetrAddr(3) + 720, ModSimFalt::Excp(4));
    m_box.Answer(vbYes);
    QTest::mouseClick(C<QPushButton>("cmdWrit"), Qt::LeftButton);
    EXPECT_EQ(m_box.Prompts(),
              (QStringList{WritAsk, AmbgText, QStringLiteral("Failed to download analyses for these streams:  1, 2")}));
    EXPECT_EQ(MetrOnln[2].PollFlag, -1);
}

TEST_F(MetrXchg, NoAtTheQuestionSendsNothing)
{
    Meter3();
    m_box.Answer(vbNo);
    QTest::mouseClick(C<QPushButton>("cmdWrit"), Qt::LeftButton);
    EXPECT_EQ(m_box.Prompts(), QStringList{WritAsk});
    EXPECT_TRUE(m_sim.Log().isEmpty());
}

TEST_F(MetrXchg, ReadShowsTheModulesMeterAndKeepsTheProjectsOnFailure)
{
    Link(1756, 164, 0x0207);
    // The module's meter 3 is a US liquid linear meter: written there from the project first.
    MetrClssSet(3, 0x03, 2);
    MetrCnfg[2].Tag = QStringLiteral("LIN-3");
    CurrMetr = 3;
    Open();
    m_box.Answer(vbYes);
    QTest::mouseClick(C<QPushButton>("cmdWrit"), Qt::LeftButton);
    MetrClssSet(3, 0x00, 0);
    MetrSlct(3, true);
    ASSERT_TRUE(Shown("pnlDfme_M"));
    PjctChngFlag = false;

    m_box.calls.clear();
    // Another window makes meter 5 current while the read waits for the module.
    const MetrCnfgRec keep5 = MetrCnfg[4];
    m_sim.LogClr();
    OnFirstTran(m_sim, [] { MetrSlct(5, false); });
    QTest::mouseClick(C<QPushButton>("cmdRead"), Qt::LeftButton);
    EXPECT_TRUE(m_box.calls.isEmpty());
    EXPECT_EQ(MetrCnfg[2].Tag, QStringLiteral("LIN-3"));
    EXPECT_EQ(MetrCnfg[2].Clss.ClssWord & 0x1F, 0x03);
    EXPECT_EQ(MetrCnfg[4].Tag, keep5.Tag);
    EXPECT_EQ(MetrCnfg[4].Clss, keep5.Clss);
    EXPECT_TRUE(PjctChngFlag) << "a read replaces the project's meter";
    MetrSlct(3, false);
    EXPECT_TRUE(Shown("pnlPuls_M"));
    EXPECT_FALSE(Shown("pnlDfme_M"));
    EXPECT_TRUE(C<QRadioButton>("optMsys(1)")->isChecked());
    EXPECT_EQ(C<QLabel>("lblRefT")->text(), QStringLiteral("Reference temperature (°F)"));

    // A read that fails after the first group leaves the project's meter as it was.
    MetrCnfg[2].Tag = QStringLiteral("KEEP");
    MetrCnfg[2].RefTemp = 12.5f;
    PjctChngFlag = false;
    m_sim.FaltSet(3, MetrAddr(3) + 130, ModSimFalt::Excp(2));
    QTest::mouseClick(C<QPushButton>("cmdRead"), Qt::LeftButton);
    EXPECT_EQ(MetrCnfg[2].Tag, QStringLiteral("KEEP"));
    EXPECT_EQ(MetrCnfg[2].RefTemp, 12.5f);
    EXPECT_FALSE(PjctChngFlag);
    EXPECT_FALSE(C<QLabel>("lblMbusStat")->text().isEmpty());
}

TEST(MetrWritText, OneLinePerKindOfFailure)
{
    MdlTCurr.Mult = true;
    MetrPartFail f;
    f.Anlz = (1u << 1) | (1u << 3);
    f.Mfac = 1u << 2;
    EXPECT_EQ(MetrWritText(f), QStringLiteral("Failed to download analyses for these streams:  1, 3\r\n"
                                              "Failed to download meter factor linearization curves for these streams:  2"));
    MdlTCurr.Mult = false;
    MetrPartFail g;
    g.Anlz = 1u << 1;
    g.Kfac = 1u << 1;
    EXPECT_EQ(MetrWritText(g), QStringLiteral("Failed to download analysis.\r\n"
                                              "Failed to download K-factor linearization curve."));
    EXPECT_TRUE(MetrWritText(MetrPartFail()).isEmpty());
    MdlTCurr.Mult = true;
}

} // namespace
