// The one reset of program state, the notifier, the guards, and the window openers' refusals.
#include "forms/FormName.h"
#include "forms/FormSlct.h"
#include "forms/FormUtil.h"
#include "forms/frmMain_MDI.h"
#include "model/ApplGlob.h"
#include "model/ApplNtfy.h"
#include "model/LinkState.h"
#include "project/PjctOper.h"
#include "start/ApplInit.h"
#include "tests/support/ApplTest.h"
#include "tests/support/PjctTestEnv.h"
#include "tests/support/SeamRec.h"

#include <QDialog>
#include <QGuiApplication>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

class ApplState : public PjctTest {};

TEST_F(ApplState, LinkResetTellsEveryListenerAndClearsTheProvingResults)
{
    PjctNew(1);
    QStringList heard;
    QObject a, b;
    // The handlers write the link level into the list, so the order and the state at each call are
    // checked together. The begin must still see level 3, polling, and the end level 0.
    QObject::connect(ApplNtfy(), &ApplNtfyObj::LinkRsetBgin, &a, [&] {
        heard << QStringLiteral("a begin %1").arg(PortLocl.CnctLvl);
    });
    QObject::connect(ApplNtfy(), &ApplNtfyObj::LinkRsetBgin, &b, [&] { heard << QStringLiteral("b begin"); });
    QObject::connect(ApplNtfy(), &ApplNtfyObj::LinkRsetDone, &b, [&] {
        heard << QStringLiteral("b done %1").arg(PortLocl.CnctLvl);
    });
    PortLocl.CnctLvl = CnctLvlPoll;
    PrvgData.Glbl.Rptb = 0.5f;
    // A live value is marked before the reset to show that the reset leaves it alone, unlike the
    // proving result above it.
    OnlnData[0].Vald = -1;
    CommReset();
    // The listeners hear the reset begin while the old link is still described, and its end.
    EXPECT_EQ(heard, QStringList({QStringLiteral("a begin 3"), QStringLiteral("b begin"), QStringLiteral("b done 0")}));
    EXPECT_EQ(PrvgData.Glbl.Rptb, 0.0f);
    EXPECT_EQ(OnlnData[0].Vald, -1) << "the live values are the monitors' to clear";
}

TEST_F(ApplState, SelectionsAndNewProjectsAreTold)
{
    // Made before the listeners connect, so that only the second project below is counted.
    PjctNew(1);
    QList<int> metr, strm;
    int nNew = 0;
    QObject ctx;
    QObject::connect(ApplNtfy(), &ApplNtfyObj::MetrSlctd, &ctx, [&](int m) { metr << m; });
    QObject::connect(ApplNtfy(), &ApplNtfyObj::StrmSlctd, &ctx, [&](int s) { strm << s; });
    QObject::connect(ApplNtfy(), &ApplNtfyObj::PjctNewDone, &ctx, [&] { ++nNew; });
    MetrSlct(2, false);
    MetrSlct(2, false); // no change, nothing told
    // The last argument forces the telling although meter 2 is already selected, which makes two
    // entries in all.
    MetrSlct(2, true);
    // On a type with one stream this selects stream 1 again, which is no change, and the expected
    // list is then empty.
    StrmSlct(MdlTCurr.Strs > 1 ? 2 : 1);
    PjctNew(1);
    EXPECT_EQ(metr, QList<int>({2, 2}));
    EXPECT_EQ(strm, MdlTCurr.Strs > 1 ? QList<int>{2} : QList<int>{});
    EXPECT_EQ(nNew, 1);
}

TEST_F(ApplState, ResetReturnsToStartUp)
{
    // Project, link, meter data, selection and main window command are all moved off their
    // start-up values, so each check after the reset has something to prove.
    PjctNew(1);
    SiteCnfg.SiteName = QStringLiteral("Plant");
    PjctChngFlag = true;
    PortLocl.CnctLvl = CnctLvlWrit;
    MetrOnln[3].PollFlag = -1;
    CurrMetr = 4;
    MainCmd.PjctDnld = [] {};
    int nHeard = 0;
    // This connection has no context object whose end would cut it, so only the reset can drop it.
    QObject::connect(ApplNtfy(), &ApplNtfyObj::PjctNewDone, [&] { ++nHeard; });
    ApplStateReset();
    EXPECT_TRUE(SiteCnfg.SiteName.isEmpty());
    EXPECT_FALSE(PjctChngFlag);
    EXPECT_EQ(PortLocl.CnctLvl, CnctLvlNone);
    EXPECT_EQ(MetrOnln[3].PollFlag, 0);
    EXPECT_EQ(CurrMetr, 1);
    EXPECT_FALSE(bool(MainCmd.PjctDnld));
    // The tables are loaded again after the reset, before a new project is made from them. That
    // project would have been heard if the listener were still connected.
    PjctTablesLoad();
    PjctNew(0);
    EXPECT_EQ(nHeard, 0) << "listeners are dropped";
}

TEST(ApplStateGard, GuardsLowerOnEveryWayOut)
{
    ApplStateReset();
    // The result is worked out while the guards still stand: the busy level is 1, and the upload
    // item is raised by both lock guards, giving 1 * 100 + 2 = 102. The guards lower everything as
    // the function returns.
    auto fn = [](bool bEarly) {
        BusyGard busy;
        MenuLockGard lock;
        MenuLockGard upld(MenuLockUpld);
        if (bEarly)
            return BusyCnt * 100 + MenuLockCntr[MenuLockUpldItem];
        return 0;
    };
    EXPECT_EQ(fn(true), 102);
    EXPECT_EQ(BusyCnt, 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    for (int16_t c : MenuLockCntr)
        EXPECT_EQ(c, 0);
}

// The base fixture's tear-down fails a test that leaves the program busy or a menu locked.
TEST(ApplStateGard, LeftBusyOrLockedFailsTheTest)
{
    ApplStateReset();
    // The macro passes when its block raises one non-fatal failure containing the text.
    // ApplStateLeft also puts the counters back, so the second block reports just the menu lock
    // and both counts end at 0.
    EXPECT_NONFATAL_FAILURE(
        {
            BusyIncr();
            ApplStateLeft();
        },
        "left the program busy");
    EXPECT_NONFATAL_FAILURE(
        {
            MenuLockLoad(1);
            ApplStateLeft();
        },
        "left menu lock 1 raised");
    EXPECT_EQ(BusyCnt, 0);
    EXPECT_EQ(MenuLockCntr[MenuLockLoadItem], 0);
}

// Accepts itself from a zero timer, which fires once the modal loop runs; the opener would
// otherwise wait for a user.
class Dlg : public QDialog {
public:
    Dlg() { QTimer::singleShot(0, this, [this] { done(QDialog::Accepted); }); }
};

// A window that is not a QDialog has no result code, so opening it modally gives 0 after it
// closes.
class Plain : public QWidget {
public:
    Plain() { QTimer::singleShot(0, this, [this] { close(); }); }
};

TEST(FormOpeners, ModalOpenAndUnknownNames)
{
    ApplStateReset();
    FormMakerSet(FormName::frmLogf, [] { return new Dlg; });
    FormMakerSet(FormName::frmPlcG, [] { return new Plain; });
    EXPECT_EQ(FormOpenModal(FormName::frmLogf), int(QDialog::Accepted));
    EXPECT_EQ(FormOpenModal(FormName::frmPlcG), 0);
    EXPECT_EQ(FormFind(FormName::frmLogf), nullptr) << "a modal window is gone when it returns";
    // The makers are global, so they are removed to keep these test windows out of later tests.
    FormMakerSet(FormName::frmLogf, nullptr);
    FormMakerSet(FormName::frmPlcG, nullptr);

    // A name that nothing makes: the program goes on without it, the tests hear of it.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(FormOpen(FormName::frmIscl), nullptr), "no window registered as frmIscl");
    // A window that cannot be made gives -1, which differs from both the 0 of a plain window and
    // the 1 of an accepted dialog.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(FormOpenModal(FormName::frmIscl), -1), "no window registered as frmIscl");
}

} // namespace
