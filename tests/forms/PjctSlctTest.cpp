/*
 * Checks how the project caption, the changed mark and the current meter or stream reach the rest
 * of the program. Captions arrive as a signal from ApplNtfy, which the fixture records in cptn;
 * selections arrive as calls on windows, which the two helper classes count. A selection test
 * picks a module type through NewOf, sets the current number, calls MetrSlct or StrmSlct, then
 * compares that number and the counters. The tests share globals such as CurrMetr, LoadIncm and
 * MdlTCurr, so a starting value has to be set before the call under test.
 */
#include "forms/FormIntf.h"
#include "forms/FormSlct.h"
#include "model/ApplGlob.h"
#include "model/ApplNtfy.h"
#include "platform/LumoUtl.h"
#include "project/PjctOper.h"
#include "tests/support/PjctTestEnv.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A window that follows the current meter and stream.
class MetrWndw : public QWidget, public FormIntf {
    Q_OBJECT
public:
    void Form_SlctMetr() override
    {
        ++nMetr;
        // Copies the global during the call, which shows that CurrMetr is already updated when
        // windows are told.
        nSeen = CurrMetr;
        // Runs after the counter is raised, so a call still counts when the hook throws.
        if (pOnMetr)
            pOnMetr();
    }
    void Form_SlctStrm() override { ++nStrm; }
    int nMetr = 0, nStrm = 0, nSeen = 0;
    std::function<void()> pOnMetr;
};

// A window that follows only the meter (the monitors).
class MonWndw : public QWidget, public FormIntf {
    Q_OBJECT
public:
    // Form_SlctStrm is not overridden here, so a stream broadcast must leave nMetr alone.
    void Form_SlctMetr() override { ++nMetr; }
    int nMetr = 0;
};

} // namespace

class PjctSlct : public PjctTest {
protected:
    void SetUp() override
    {
        PjctTest::SetUp();
        QObject::connect(ApplNtfy(), &ApplNtfyObj::CptnChng, &m_ctx, [this](const QString &s) { cptn.append(s); });
    }
    QStringList cptn;
    // Context of the caption connection. Declared after cptn, it is destroyed first, which cuts
    // the connection while the list still exists.
    QObject m_ctx;
};

TEST_F(PjctSlct, CaptionTexts)
{
    PjctNew(0);
    EXPECT_TRUE(cptn.isEmpty()) << "a new project leaves the caption to its caller";
    const QString sHead = QStringLiteral("QMX Manager  -  ") + MdlTCurr.Desc + QStringLiteral(" ");
    EXPECT_EQ(MainCptnText(QString()), sHead + QStringLiteral("(new file)"));
    EXPECT_EQ(MainCptnText(QStringLiteral(" (changed)")), sHead + QStringLiteral("(new file) (changed)"));

    PjctDspl = QStringLiteral("/HOME/U/PROJECTS/PLANT");
    LoadIncm = true;
    UpldIncm = true;
    // With both flags set the load text wins over the upload text, and the " (changed)" suffix is
    // dropped.
    EXPECT_EQ(MainCptnText(QStringLiteral(" (changed)")), sHead + QStringLiteral("/HOME/U/PROJECTS/PLANT (file load was incomplete)"));
    LoadIncm = false;
    EXPECT_EQ(MainCptnText(QString()), sHead + QStringLiteral("/HOME/U/PROJECTS/PLANT (upload was incomplete)"));

    MainCptn(QString());
    // One entry only: MainCptnText just builds the string, while MainCptn also sends it.
    ASSERT_EQ(cptn.size(), 1);
    EXPECT_EQ(cptn[0], sHead + QStringLiteral("/HOME/U/PROJECTS/PLANT (upload was incomplete)"));
}

TEST_F(PjctSlct, TwoEditsChangeTheCaptionOnceAndTheTimeTwice)
{
    PjctNew(0);
    LumoDttmSysFix(1000);
    PjctChng();
    EXPECT_TRUE(PjctChngFlag);
    EXPECT_EQ(SiteCnfg.ChngTime, 1000u);
    LumoDttmSysFix(2000);
    PjctChng();
    EXPECT_EQ(SiteCnfg.ChngTime, 2000u);
    EXPECT_EQ(SiteCnfg.ChngTimeText, DttmText(2000));
    // The second edit renews the time from 1000 to 2000 but sends no caption, because the project
    // is already marked as changed.
    ASSERT_EQ(cptn.size(), 1);
    EXPECT_TRUE(cptn[0].endsWith(QStringLiteral("(new file) (changed)")));
    LumoDttmSysFix(0);
}

TEST_F(PjctSlct, AnEditAfterACancelledLoadShowsTheChangedCaption)
{
    PjctNew(0);
    LoadIncm = true;
    MainCptn(QString());
    EXPECT_TRUE(cptn.last().endsWith(QStringLiteral(" (file load was incomplete)")));
    PjctChng();
    // The edit must clear both flags, or the incomplete text would keep hiding " (changed)".
    EXPECT_FALSE(LoadIncm);
    EXPECT_FALSE(UpldIncm);
    ASSERT_EQ(cptn.size(), 2);
    EXPECT_TRUE(cptn.last().endsWith(QStringLiteral("(new file) (changed)")));
}

TEST_F(PjctSlct, ChangeWithoutMainWindowOnlyMarks)
{
    // Drops every receiver of the notifier, including the fixture's own recorder.
    ApplNtfy()->disconnect();
    PjctNew(0);
    PjctChng();
    EXPECT_TRUE(PjctChngFlag);
}

TEST_F(PjctSlct, MeterSelectionReachesEveryWindowWithTheMember)
{
    NewOf([](const MdlTInfoRec &m, const PtfmInfoRec &) { return m.Mtrs >= 4; });
    MetrWndw cnfg;
    MonWndw mon;
    QWidget plain;  // not a FormIntf: skipped
    PjctWndwList = [&] { return QList<QWidget *>{&plain, &cnfg, &mon}; };

    CurrMetr = 1;
    MetrSlct(3, false);
    EXPECT_EQ(CurrMetr, 3);
    EXPECT_EQ(cnfg.nSeen, 3) << "the window sees the new meter";
    EXPECT_EQ(std::make_pair(cnfg.nMetr, mon.nMetr), std::make_pair(1, 1));

    MetrSlct(3, false);  // unchanged: nobody is told
    EXPECT_EQ(std::make_pair(cnfg.nMetr, mon.nMetr), std::make_pair(1, 1));
    MetrSlct(3, true);   // forced: everybody is
    EXPECT_EQ(std::make_pair(cnfg.nMetr, mon.nMetr), std::make_pair(2, 2));

    // Numbers outside 1 to Mtrs are refused even when forced; with 8 meters the third value is 9.
    for (int m : {0, -1, MdlTCurr.Mtrs + 1, 17}) {
        MetrSlct(m, true);
        EXPECT_EQ(CurrMetr, 3) << m;
    }
    EXPECT_EQ(std::make_pair(cnfg.nMetr, mon.nMetr), std::make_pair(2, 2));
    EXPECT_EQ(cnfg.nStrm, 0);
}

TEST_F(PjctSlct, MeterCountOfTheModuleTypeBoundsTheSelection)
{
    NewOf([](const MdlTInfoRec &m, const PtfmInfoRec &) { return m.Mtrs < 16; });
    CurrMetr = 1;
    // Forced, so the refusal comes from the range and not from an unchanged number. With 8 meters,
    // 9 is refused and 8 is accepted below.
    MetrSlct(MdlTCurr.Mtrs + 1, true);
    EXPECT_EQ(CurrMetr, 1);
    MetrSlct(MdlTCurr.Mtrs, false);
    EXPECT_EQ(CurrMetr, MdlTCurr.Mtrs);
}

TEST_F(PjctSlct, StreamSelection)
{
    MetrWndw cnfg;
    MonWndw mon;
    PjctWndwList = [&] { return QList<QWidget *>{&mon, &cnfg}; };

    NewOf([](const MdlTInfoRec &m, const PtfmInfoRec &) { return m.Strs == 1; });
    CurrStrm = 1;
    StrmSlct(2);
    EXPECT_EQ(CurrStrm, 1) << "a single-stream type has no stream 2";
    EXPECT_EQ(cnfg.nStrm, 0);

    NewOf([](const MdlTInfoRec &m, const PtfmInfoRec &) { return m.Strs == 4; });
    StrmSlct(4);
    EXPECT_EQ(CurrStrm, 4);
    EXPECT_EQ(cnfg.nStrm, 1);
    // The repeated 4 is unchanged, and 0 and 5 lie outside 1 to 4, so the count stays at 1.
    StrmSlct(4);
    StrmSlct(0);
    StrmSlct(5);
    EXPECT_EQ(CurrStrm, 4);
    EXPECT_EQ(cnfg.nStrm, 1);
    EXPECT_EQ(mon.nMetr, 0);
}

TEST_F(PjctSlct, AFailingOrClosingWindowDoesNotStopTheBroadcast)
{
    NewOf([](const MdlTInfoRec &m, const PtfmInfoRec &) { return m.Mtrs >= 2; });
    auto *pGone = new MonWndw;
    QPointer<MonWndw> gone(pGone);
    MetrWndw first, last;
    // The first window deletes the second before its turn, so the broadcast must notice that a
    // pointer in its list has died.
    first.pOnMetr = [pGone] { delete pGone; };  // closes a window still in the list
    MetrWndw thrower;
    thrower.pOnMetr = [] { throw std::runtime_error("refresh failed"); };
    PjctWndwList = [&] { return QList<QWidget *>{&first, pGone, &thrower, &last}; };
    CurrMetr = 1;
    MetrSlct(2, false);
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(first.nMetr, 1);
    EXPECT_EQ(thrower.nMetr, 1);
    // Being last, this window is reached only if the exception is contained within the thrower's
    // own call.
    EXPECT_EQ(last.nMetr, 1);
    EXPECT_EQ(CurrMetr, 2);
}

// Without the main window's own list the broadcast finds the shown top-level windows and the
// windows inside an MDI area.
TEST_F(PjctSlct, DefaultWindowListReachesMdiChildren)
{
    NewOf([](const MdlTInfoRec &m, const PtfmInfoRec &) { return m.Mtrs >= 2; });
    QMainWindow main;
    auto *area = new QMdiArea;
    main.setCentralWidget(area);
    auto *child = new MetrWndw;
    // The area wraps the child in a subwindow, so it is no longer top-level and must be found
    // through the area.
    area->addSubWindow(child);
    MonWndw top;
    MonWndw hidden;
    main.show();
    top.show();
    child->show();

    const QList<QWidget *> list = PjctWndwOpen();
    EXPECT_TRUE(list.contains(&main));
    EXPECT_TRUE(list.contains(child));
    EXPECT_FALSE(list.contains(&hidden));

    CurrMetr = 1;
    MetrSlct(2, false);
    EXPECT_EQ(child->nMetr, 1);
    EXPECT_EQ(top.nMetr, 1);
    EXPECT_EQ(hidden.nMetr, 0);
}

#include "PjctSlctTest.moc"
