/*
 * Checks the texts that tell where an archive record of a given age is found in the module's
 * Modbus registers, and the window built on the same figures. RkivAddrCalc works out the counts
 * and addresses for a meter, and AddrText words them for one age. Age 0 is the period in progress,
 * ages from 1 to LoclRcds are stored locally, and older ones up to AgeMax are on Compact Flash.
 */
#include "tests/meter/MdlgTestEnv.h"

#include "meter/frmRkivAddr.h"

#include <QLabel>

using RkivAddr = MdlgTest;

TEST_F(RkivAddr, TextsByAge)
{
    RkivAddrParmRec p{0, 4, 0, -1, false};
    RkivAddrInfo a = RkivAddrCalc(1, p);
    EXPECT_EQ(a.LoclRcds, 26);
    EXPECT_EQ(a.AgeMax, 26);
    // Local records start at age 1, so with 40 registers each, age 3 lies at 2 * 40 = 80.
    EXPECT_EQ(AddrText(a, 3), QStringLiteral("The record having age 3 is stored locally.\r\n\r\nAccess it by reading 40 "
                                             "registers starting at Input Register 80.\r\n\r\nAlternatively, you may "
                                             "write the age 3 to Holding Register 8300 then read 40 registers starting "
                                             "at Input Register 60000."));
    EXPECT_EQ(AddrText(a, 0), QStringLiteral("The record having age 0 is for the current period (in progress).\r\n\r\n"
                                             "Access it by reading 40 registers starting at Holding Register 9900."));

    p = {0, 2, 10, 6, true};
    a = RkivAddrCalc(3, p);
    EXPECT_EQ(a.LoclRcds, 53);
    EXPECT_EQ(a.AgeMax, 63);
    // Age 53 is the last local record. Meter 3's records start at 5000, so it lies at 5000 + 52 *
    // 20 = 6040, with the item 6 registers further on.
    EXPECT_TRUE(AddrText(a, 53).contains(QStringLiteral("reading 20 registers starting at Input Register 6040 (the "
                                                        "selected item is 2 registers at Input Register 6046).")));
    EXPECT_EQ(AddrText(a, 60), QStringLiteral("The record having age 60 is stored on Compact Flash.\r\n\r\nAccess it by "
                                              "writing the age 60 to Holding Register 12300 then reading 20 registers "
                                              "starting at Input Register 60200 (the selected item is 2 registers at "
                                              "Input Register 60206)."));
    a.ItemTwoW = false;
    EXPECT_TRUE(AddrText(a, 1).contains(QStringLiteral("(the selected item is 1 register at Input Register 5006)")));
}

TEST_F(RkivAddr, WindowGroupsAndAgeSteps)
{
    // The window takes its meter from CurrMetr, so this comes before it is built.
    CurrMetr = 3;
    RkivAddrParmRec p{0, 2, 10, -1, false};
    MsgBoxRec box;
    frmRkivAddr f(p);
    Up(&f);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Daily Archive Modbus Addresses, Meter 3"));
    // The 10 extra records follow the 53 local ones, giving ages 54 to 63.
    EXPECT_EQ(Ctl<QLabel>(&f, QStringLiteral("lblGrupAg(3)"))->text(), QStringLiteral("54 thru 63"));
    EXPECT_TRUE(Ctl<QWidget>(&f, QStringLiteral("pnlGrup(3)"))->isVisible());
    auto *age = Ctl<QLineEdit>(&f, QStringLiteral("txtRkAg"));
    age->setFocus();
    QTest::keyClick(age, Qt::Key_Down);
    EXPECT_EQ(f.Age(), 0);
    QTest::keyClick(age, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(f.Age(), 10);
    Entr(age, QStringLiteral("64"));
    ASSERT_EQ(box.calls.size(), 1);
    EXPECT_EQ(box.calls[0].sPrompt, QStringLiteral("Value must lie between 0 and 63."));
    Entr(age, QStringLiteral("63"));
    EXPECT_EQ(f.Age(), 63);
    QTest::keyClick(age, Qt::Key_Up);
    EXPECT_EQ(f.Age(), 63);
    f.close();

    // Without extra records the Compact Flash group has no ages and is hidden.
    p.XsizRcrd = 0;
    frmRkivAddr g(p);
    Up(&g);
    EXPECT_FALSE(Ctl<QWidget>(&g, QStringLiteral("pnlGrup(3)"))->isVisible());
    g.close();
}
