// The local port settings window: what it shows after a link reset, how each change reaches the
// serial control at once, the range checks of its two boxes, Copy to Local, and the level it leaves.
#include "link/frmPortLocl.h"
#include "project/PjctOper.h"
#include "tests/link/CnctTestEnv.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Fixture for the window tests. It owns the window as well as the port map, and the lookups by
// control name go through m_pDlg, so a test calls Open before it uses Ctl or Chkd.
class PortLoclTest : public CnctBase {
protected:
    void SetUp() override
    {
        // The base comes first and CommReset last, since the reset hands the slave address and the
        // port 0 values set here to the local settings. A value changed in SiteCnfg later stays
        // out of the window until Copy to Local.
        CnctBase::SetUp();
        // Every COM port is a device that can be opened.
        QString s;
        for (int i = 1; i <= 10; ++i)
            s += QStringLiteral("COM%1=/dev/null\n").arg(i);
        m_conf.Set(s);
        PjctNew(MdlTFind(1756, 164, 0x207));
        SiteCnfg.SlavPrim = 17;
        // Port 0 is what the window opens on: baud 3, parity 2, data bits 1 and stop bits 1 must
        // come out as "2400,E,7,2".
        SiteCnfg.Port[0] = PortCnfg{};
        SiteCnfg.Port[0].Baud = 3;
        SiteCnfg.Port[0].Prty = 2;
        SiteCnfg.Port[0].Dbts = 1;
        SiteCnfg.Port[0].Sbts = 1;
        SiteCnfg.Port[0].Mode = 1;
        // Port 1 is the source for the copy test and differs from port 0 in each setting. Baud 6
        // and parity 1 over a default record must come out as "19200,O,8,1".
        SiteCnfg.Port[1] = PortCnfg{};
        SiteCnfg.Port[1].Baud = 6;
        SiteCnfg.Port[1].Prty = 1;
        CommReset();
    }
    // The window goes before the base is taken down. Left to the member's destructor, it would
    // outlive TearDown and whatever the base releases there.
    void TearDown() override
    {
        m_pDlg.reset();
        CnctBase::TearDown();
    }

    // Builds a new window on each call and replaces the one before it. The fixture keeps
    // ownership, so the returned pointer ends with the next Open or with TearDown.
    frmPortLocl *Open()
    {
        m_pDlg = std::make_unique<frmPortLocl>(MainWndwLoaded());
        m_pDlg->show();
        // Focus and key tests need an active window: without one QApplication::focusWidget() is
        // null.
        QApplication::setActiveWindow(m_pDlg.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_pDlg.get()));
        return m_pDlg.get();
    }
    // The member hides the free function of the same name, hence the leading colons. Names such as
    // "optPort(0)" are plain object names with the index as part of the text.
    template <class T> T *Ctl(const char *s) { return ::Ctl<T>(m_pDlg.get(), QLatin1String(s)); }
    bool Chkd(const char *s) { return Ctl<QRadioButton>(s)->isChecked(); }

    PortConfTemp m_conf;
    std::unique_ptr<frmPortLocl> m_pDlg;
};

} // namespace

TEST_F(PortLoclTest, OpensOnTheLinkResetValuesAndAppliesThem)
{
    // Any adapter but 1 would do. The 1 expected below then proves that opening the window writes
    // the settings to the control.
    Ocx()->setAdapter(7);
    Open();
    EXPECT_EQ(m_pDlg->windowTitle(), QStringLiteral("Local Port Settings"));
    EXPECT_TRUE(Ctl<QComboBox>("cboPort")->currentText().startsWith(QStringLiteral("COM 1  /dev/")));
    EXPECT_EQ(Ctl<QComboBox>("cboPort")->count(), 10);
    EXPECT_EQ(Ctl<QComboBox>("cboBaud")->currentText(), QStringLiteral("2400"));
    EXPECT_EQ(Ctl<QLineEdit>("txtSlav")->text(), QStringLiteral("17"));
    EXPECT_EQ(Ctl<QLineEdit>("txtTmot")->text(), QStringLiteral("5000"));
    EXPECT_TRUE(Chkd("optPort(0)"));
    EXPECT_TRUE(Chkd("optPrty(2)"));
    EXPECT_TRUE(Chkd("optDbts(1)"));
    EXPECT_TRUE(Chkd("optSbts(1)"));
    EXPECT_TRUE(Chkd("optMode(1)"));
    EXPECT_EQ(Ocx()->Adapter(), 1);
    EXPECT_EQ(Ocx()->CommSettings(), QStringLiteral("2400,E,7,2"));
    EXPECT_EQ(Ocx()->DataMode(), 1);
    EXPECT_EQ(Ocx()->NodeAddress(), 17);
    EXPECT_EQ(Ocx()->TimeoutTrans(), 5000);
    EXPECT_EQ(Ctl<QLabel>("lblMbusStat")->text(), QString());
}

TEST_F(PortLoclTest, EachChoiceReachesTheControlAtOnce)
{
    Open();
    auto *pPort = Ctl<QComboBox>("cboPort");
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // test emits it after moving the box.
    pPort->setCurrentIndex(2);
    emit pPort->activated(2);
    EXPECT_EQ(PortLocl.ComIndx, 2);
    // The list index counts from 0 and the adapter from 1: index 2 is COM3.
    EXPECT_EQ(Ocx()->Adapter(), 3);
    auto *pBaud = Ctl<QComboBox>("cboBaud");
    pBaud->setCurrentIndex(6);
    emit pBaud->activated(6);
    Ctl<QRadioButton>("optPrty(1)")->click();
    Ctl<QRadioButton>("optDbts(0)")->click();
    Ctl<QRadioButton>("optSbts(0)")->click();
    Ctl<QRadioButton>("optMode(0)")->click();
    EXPECT_EQ(Ocx()->CommSettings(), QStringLiteral("19200,O,8,1"));
    EXPECT_EQ(Ocx()->DataMode(), 0);
    // The copy-from port is only a choice.
    Ctl<QRadioButton>("optPort(2)")->click();
    EXPECT_EQ(PortLocl.CopyPort, 2);
    EXPECT_EQ(Ocx()->CommSettings(), QStringLiteral("19200,O,8,1"));
    // A port that cannot be opened shows at once; the setting is kept.
    m_conf.Set(QStringLiteral("COM4=/dev/qmx-no-such-port\n"));
    // The box itself still stands at index 2, so the 3 expected next has to come from the signal's
    // argument.
    emit pPort->activated(3);
    EXPECT_EQ(PortLocl.ComIndx, 3);
    EXPECT_EQ(Ctl<QLabel>("lblMbusStat")->text(), QStringLiteral("Comm port is unavailable"));
}

// Both ranges include their ends. The cases share one window and run in order, so an accepted
// value is the stored one for the cases after it.
TEST_F(PortLoclTest, BoxesKeepTheirRanges)
{
    struct Case {
        const char *sBox;
        const char *sText;
        const char *sMsg;  // null: accepted
    };
    // "x1" has to be refused whole and not read as 1, and 99999, too big for 16 bits, must bring
    // up the same message as 248.
    const Case aCase[] = {
        {"txtSlav", "0", "Value must lie between 1 and 247"},
        {"txtSlav", "248", "Value must lie between 1 and 247"},
        {"txtSlav", "x1", "Value must lie between 1 and 247"},
        {"txtSlav", "99999", "Value must lie between 1 and 247"},
        {"txtSlav", "247", nullptr},
        {"txtTmot", "9", "Value must lie between 10 and 32000"},
        {"txtTmot", "32001", "Value must lie between 10 and 32000"},
        {"txtTmot", "10", nullptr},
    };
    Open();
    for (const Case &c : aCase) {
        SCOPED_TRACE(testing::Message() << c.sBox << " " << c.sText);
        auto *pBox = Ctl<QLineEdit>(c.sBox);
        pBox->setFocus();
        // Ctrl+A selects the old text, so the typed characters replace it instead of being added
        // to it.
        QTest::keyClick(pBox, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(pBox, QString::fromLatin1(c.sText));
        // Cleared after the typing, so the prompts compared below come from the click on Done.
        m_box.calls.clear();
        // Done runs the box's check; a refused value keeps the window and the focus in the box.
        Click(Ctl<QPushButton>("cmdDone"));
        if (c.sMsg) {
            EXPECT_EQ(m_box.Prompts(), QStringList{QString::fromLatin1(c.sMsg)}) << m_box.Prompts().join(u'|').toStdString();
            EXPECT_TRUE(m_pDlg->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), pBox);
            // Esc puts the stored value back.
            QTest::keyClick(pBox, Qt::Key_Escape);
            // The fourth letter tells the boxes apart: 'S' in txtSlav, 'T' in txtTmot. After a
            // refused 248 the box goes back to 17, the address from the reset.
            EXPECT_EQ(pBox->text(), QString::number(c.sBox[3] == 'S' ? PortLocl.SlavAddr : PortLocl.RspTmot));
            EXPECT_TRUE(m_pDlg->isVisible());
        } else {
            // An accepted value closes the window. The same object is shown and activated again
            // for the next case, which keeps its stored values.
            EXPECT_TRUE(m_box.calls.isEmpty());
            EXPECT_FALSE(m_pDlg->isVisible());
            m_pDlg->show();
            QApplication::setActiveWindow(m_pDlg.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(m_pDlg.get()));
        }
    }
    EXPECT_EQ(PortLocl.SlavAddr, 247);
    EXPECT_EQ(Ocx()->NodeAddress(), 247);
    EXPECT_EQ(PortLocl.RspTmot, 10);
    EXPECT_EQ(Ocx()->TimeoutTrans(), 10);
}

TEST_F(PortLoclTest, CopyToLocalTakesTheChosenModulePort)
{
    Open();
    // Set after opening: the 33 can reach the box only if Copy reads the project at the moment of
    // the click.
    SiteCnfg.SlavPrim = 33;
    Ctl<QRadioButton>("optPort(1)")->click();
    Click(Ctl<QPushButton>("cmdCopy"));
    EXPECT_EQ(Ctl<QLineEdit>("txtSlav")->text(), QStringLiteral("33"));
    EXPECT_EQ(Ctl<QComboBox>("cboBaud")->currentText(), QStringLiteral("19200"));
    EXPECT_TRUE(Chkd("optPrty(1)"));
    EXPECT_TRUE(Chkd("optDbts(0)"));
    EXPECT_TRUE(Chkd("optMode(0)"));
    EXPECT_EQ(Ocx()->CommSettings(), QStringLiteral("19200,O,8,1"));
    EXPECT_EQ(Ocx()->NodeAddress(), 33);
    // The copy takes protocol settings and leaves the PC's own COM port as it was.
    EXPECT_EQ(PortLocl.ComIndx, 0);
}

TEST_F(PortLoclTest, ClosingAtLevelZeroLeavesLevelOne)
{
    // From the command, modal; the close box keeps the changes like Done.
    ModalScript script;
    // The handler is queued beforehand because CommPortShow blocks in the modal window until the
    // handler closes it.
    script.Add(QStringLiteral("frmPortLocl"), [](QWidget *w) {
        auto *pPort = w->findChild<QComboBox *>(QStringLiteral("cboPort"));
        pPort->setCurrentIndex(4);
        emit pPort->activated(4);
        w->close();
    });
    CommPortShow();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(PortLocl.CnctLvl, CnctLvlPort);
    EXPECT_EQ(PortLocl.ComIndx, 4);
    // A standing connection keeps its level.
    PortLocl.CnctLvl = CnctLvlPoll;
    Open()->close();
    EXPECT_EQ(PortLocl.CnctLvl, CnctLvlPoll);
}

// A new slave address and one quick click on Done: the address is taken and the window closes.
TEST_F(PortLoclTest, OneClickOnDoneAfterAnEditCloses)
{
    Open();
    auto *pSlav = Ctl<QLineEdit>("txtSlav");
    pSlav->setFocus(Qt::OtherFocusReason);
    pSlav->selectAll();
    QTest::keyClicks(pSlav, QStringLiteral("33"));
    // The edit is still pending when Done is clicked. The one click has to store the 33 and close
    // the window, without a second click being needed.
    ClickQuick(Ctl<QPushButton>("cmdDone"));
    EXPECT_FALSE(m_pDlg->isVisible());
    EXPECT_EQ(m_pDlg->result(), int(QDialog::Accepted));
    EXPECT_EQ(PortLocl.SlavAddr, 33);
    EXPECT_TRUE(m_box.calls.isEmpty());
}
