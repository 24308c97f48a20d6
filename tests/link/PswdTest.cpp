// The password window: its entry box, and changing a password on the simulated module.
#include "link/frmPswd.h"
#include "link/MdulVrfy.h"
#include "project/PjctOper.h"
#include "tests/link/CnctTestEnv.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Fixture for password changes on a simulated module. A test installs its identity in the module
// first and then calls Idnt, which reads it.
class PswdLink : public CnctLink {
protected:
    void SetUp() override
    {
        CnctLink::SetUp();
        PjctNew(MdlTFind(1756, 164, 0x207));
        CommReset();
        PortSet();
    }
    // Identifies the module as the connection manager does, so that the images hold it.
    void Idnt()
    {
        // A failed assertion here leaves Idnt only; the calling test goes on.
        ASSERT_EQ(MdulVrfy(nullptr, Ocx(), SiteCnfg.MdlTIndx), 0);
        MdulIdntKeep();
        // A password change writes to the module, so the level is set as if a connection with
        // write access stood.
        PortLocl.CnctLvl = CnctLvlWrit;
    }
    // Counts the function 16 requests in the whole log, so a test compares it with a count it took
    // earlier.
    int Writes() const
    {
        int n = 0;
        for (const ModSimTran &t : m_sim.Log())
            n += t.nFctn == 16;
        return n;
    }
};

void Ok(QWidget *w) { Click(w, QStringLiteral("cmdDone")); }

} // namespace

INSTANTIATE_TEST_SUITE_P(Framing, PswdLink, ::testing::Values(ModSim::Rtu), ModeName);

// Runs on the base fixture: the password is compared with the MdulIdnt values set here, so no
// module has to answer.
TEST_F(CnctBase, PasswordBoxTakesDigitsOnlyAndSixteenBits)
{
    PswdParm.Mode = 0;
    PswdParm.Acss = AcssWrit;
    // A write password of 0 stands for a module that has none.
    MdulIdnt.PswdWrit = 0;
    frmPswd dlg(MainWndwLoaded());
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Verify Password for Write"));
    auto *pTxt = Ctl<QLineEdit>(&dlg, "txtPswd");
    EXPECT_EQ(pTxt->echoMode(), QLineEdit::Password);
    // The focus can arrive some time after the window is active, so the test waits for it before
    // typing.
    EXPECT_TRUE(QTest::qWaitFor([pTxt] { return QApplication::focusWidget() == pTxt; }, 30000));
    EXPECT_EQ(QApplication::focusWidget(), pTxt);
    QTest::keyClicks(pTxt, QStringLiteral("1a2 -3."));
    // Expected to remove nothing: the digits 1, 2 and 3 are still there after the key.
    QTest::keyClick(pTxt, Qt::Key_Backspace);
    EXPECT_EQ(pTxt->text(), QStringLiteral("123"));
    // Too big for a password: the window stays with the focus in the box.
    QTest::keyClicks(pTxt, QStringLiteral("45678"));
    Ok(&dlg);
    // The digits now read 12345678. The limits are those of a signed 16-bit number, as the module
    // stores it.
    EXPECT_EQ(m_box.Prompts(), QStringList{QStringLiteral("Value must lie between -32768 and 32767")});
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), pTxt);
    EXPECT_EQ(MdulIdnt.AcssBits, 0);
    // An empty box is 0, which is the write-enable password of a module that has none; Enter is OK.
    pTxt->clear();
    QTest::keyClick(pTxt, Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    // The write password brings read access along with it.
    EXPECT_EQ(MdulIdnt.AcssBits, AcssRead | AcssWrit);
    EXPECT_TRUE(pTxt->text().isEmpty());
}

TEST_P(PswdLink, ChangeNeedsTwoEqualEntries)
{
    // The Rec() of the handle returned here shows what the module itself holds, independent of
    // what the program believes.
    SimIdntRec r;
    r.PswdWrit = 200;
    auto idnt = SimIdnt::Install(m_sim, r);
    Idnt();
    ModalScript script;
    // Different confirmation: nothing is written.
    script.Add(QStringLiteral("frmPswd"), [](QWidget *w) {
        // The window goes through three steps on the same button: choose the password, enter it,
        // enter it again. Title, label and frame change with each step, and the box is emptied
        // before the second entry.
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Change Password"));
        EXPECT_TRUE(Ctl<QWidget>(w, "fraSlct")->isVisible());
        EXPECT_FALSE(Ctl<QWidget>(w, "fraPswd")->isVisible());
        EXPECT_TRUE(Ctl<QRadioButton>(w, "optSlct(2)")->isChecked());
        Ok(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Change Write-Enable Password"));
        EXPECT_EQ(Ctl<QLabel>(w, "lblPswd")->text(), QStringLiteral("New Password:"));
        EXPECT_TRUE(Ctl<QWidget>(w, "fraPswd")->isVisible());
        auto *pTxt = Ctl<QLineEdit>(w, "txtPswd");
        QTest::keyClicks(pTxt, QStringLiteral("555"));
        Ok(w);
        EXPECT_EQ(Ctl<QLabel>(w, "lblPswd")->text(), QStringLiteral("Confirm New Password:"));
        EXPECT_TRUE(pTxt->text().isEmpty());
        QTest::keyClicks(pTxt, QStringLiteral("556"));
        Ok(w);
    });
    // Taken after the identification, so requests from before the dialog do not count.
    const int nWrit = Writes();
    PswdParm.Mode = 2;
    PswdShow();
    // The first prompt follows the first entry, the second the comparison of 555 with 556.
    EXPECT_EQ(m_box.Prompts(), (QStringList{QStringLiteral("To confirm the new password, please enter it again."),
                                            QStringLiteral("The two new passwords are not identical.")}));
    EXPECT_EQ(Writes(), nWrit);
    EXPECT_EQ(idnt->Rec().PswdWrit, 200);

    // The read-only password, entered twice alike: written to register 19, identity read again.
    script.Add(QStringLiteral("frmPswd"), [](QWidget *w) {
        // Option 1 is the read-only password; the window opens on option 2, write-enable.
        Ctl<QRadioButton>(w, "optSlct(1)")->click();
        Ok(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Change Read-Only Password"));
        auto *pTxt = Ctl<QLineEdit>(w, "txtPswd");
        QTest::keyClicks(pTxt, QStringLiteral("555"));
        Ok(w);
        QTest::keyClicks(pTxt, QStringLiteral("555"));
        Ok(w);
    });
    m_box.calls.clear();
    PswdParm.Mode = 2;
    PswdShow();
    // Entry 0 is again the request to confirm. value() gives an empty text if there was no second
    // prompt, so the test fails there instead of going out of range.
    EXPECT_EQ(m_box.Prompts().value(1), QStringLiteral("Password has been changed."));
    // The new password must be in four places: the module's record, its register, the identity
    // read back, and the project's image.
    EXPECT_EQ(idnt->Rec().PswdRead, 555);
    EXPECT_EQ(m_sim.Hold(19), 555);
    EXPECT_EQ(MdulIdnt.PswdRead, 555);
    EXPECT_EQ(SiteImage.PswdRead, 555);

    // A write the module refuses changes nothing and says why.
    m_sim.FaltSet(16, 9, ModSimFalt::Excp(2));
    // The choice stays on write-enable, whose write starts at register 9, where the fault is set.
    script.Add(QStringLiteral("frmPswd"), [](QWidget *w) {
        Ok(w);
        auto *pTxt = Ctl<QLineEdit>(w, "txtPswd");
        QTest::keyClicks(pTxt, QStringLiteral("9"));
        Ok(w);
        QTest::keyClicks(pTxt, QStringLiteral("9"));
        Ok(w);
    });
    m_box.calls.clear();
    PswdParm.Mode = 2;
    PswdShow();
    EXPECT_EQ(m_box.Prompts().value(1), QStringLiteral("Illegal data address.\r\nPassword has not been changed.\r\n"
                                                       "Check the communication parameters and then try again."));
    EXPECT_EQ(idnt->Rec().PswdWrit, 200);
    // No window may have come up that the script did not expect.
    EXPECT_EQ(script.nStray, 0);
    EXPECT_TRUE(script.Done());
}

TEST_P(PswdLink, OldFirmwareOpensOnTheEntryAndAFailedLoginSaysSo)
{
    SimIdntRec r;
    r.HardPswd = true;
    r.PswdWrit = 4321;
    auto idnt = SimIdnt::Install(m_sim, r);
    Idnt();
    // Set after Idnt, which fills the image from the module and would overwrite it.
    SiteImage.FirmCode = 0x200;
    ModalScript script;
    script.Add(QStringLiteral("frmPswd"), [](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Change Password"));
        // With this firmware there is no choice between two passwords, so the window goes straight
        // to the entry.
        EXPECT_FALSE(Ctl<QWidget>(w, "fraSlct")->isVisible());
        EXPECT_TRUE(Ctl<QWidget>(w, "fraPswd")->isVisible());
        Click(w, QStringLiteral("cmdCncl"));
    });
    PswdParm.Mode = 1;
    PswdShow();
    EXPECT_TRUE(m_box.calls.isEmpty());

    // The login write fails: the result text and the two fixed lines; no access is added.
    m_sim.FaltSet(16, 18, ModSimFalt::Excp(3));
    // Level and access are taken back so that the check still has something to ask for.
    PortLocl.CnctLvl = CnctLvlIdnt;
    MdulIdnt.AcssBits = 0;
    script.Add(QStringLiteral("frmPswd"), [](QWidget *w) {
        QTest::keyClicks(Ctl<QLineEdit>(w, "txtPswd"), QStringLiteral("4321"));
        Ok(w);
    });
    // The number typed is the module's own password, so the refusal comes from the failed login
    // write and not from a wrong entry.
    EXPECT_FALSE(PswdCheck(CnctLvlPoll));
    EXPECT_EQ(m_box.Prompts(), (QStringList{QStringLiteral("Illegal data value.\r\nCannot verify password.\r\n"
                                                           "Check the communication parameters and then try again."),
                                            QStringLiteral("Incorrect password")}));
    EXPECT_EQ(MdulIdnt.AcssBits, 0);
    // The module saw no login either, so both sides agree that nothing was granted.
    EXPECT_EQ(idnt->Lgin(), 0);
    EXPECT_TRUE(script.Done());
}
