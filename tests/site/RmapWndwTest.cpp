// The remap editor: the rows over a block, moving the block, the searches, the write-enable rule,
// and Read and Write against the simulated module's remap table.
#include "project/PjctOper.h"
#include "tests/site/SiteLinkEnv.h"
#include "tests/support/WdgtUtil.h"

#include <QTest>

#include "forms/FormUtil.h"
#include "model/RmapTabl.h"
#include "site/frmRmap.h"
#include "tests/modsim/SimRmap.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

namespace {

// Drives the remap editor through its controls and compares what the rows show with the shared
// remap table, the project change flag and the frames the simulated module logs. Tests that need a
// module call Start, which links before it opens the form; the others create a project and call
// Open. All of them reach the controls through m_pForm, which the rig closes on teardown.
class RmapWndw : public SiteRig {
protected:
    // A module of type t with its remap table, a new project of that type at level 1, the editor.
    void Start(int16_t t)
    {
        ASSERT_TRUE(m_rig.Start(t));
        // The flag is true from firmware 0x0205 on. The read test runs with it set and expects a
        // block map read, while the write test at 0x0204 runs without it.
        SimRmapInstall(m_rig.sim, MdlTInfo[t].FirmVrsn >= 0x0205);
        PjctNew(t);
        CommReset();
        m_rig.Link();
        // Cleared last, so that a set flag later can only come from what the test did in the
        // editor.
        PjctChngFlag = false;
        Open();
    }
    void Open()
    {
        m_pForm = FormOpen(QStringLiteral("frmRmap"));
        ASSERT_NE(Rmap(), nullptr);
    }
    QString Addr(int r) const { return Ctl<QLabel>(m_pForm, QStringLiteral("lblPsrA(%1)").arg(r))->text(); }
    QLineEdit *Blok() const { return Ctl<QLineEdit>(m_pForm, QStringLiteral("txtBlok")); }
    frmRmap *Rmap() const { return qobject_cast<frmRmap *>(m_pForm.data()); }
};

TEST_F(RmapWndw, RowsFollowTheBlockAndTheBank)
{
    PjctNew(SiteMdlT("1756", 0x0207, 16, 4));
    Open();
    EXPECT_EQ(Addr(0), QStringLiteral("H 0100"));
    EXPECT_EQ(Addr(9), QStringLiteral("H 0109"));
    EXPECT_EQ(Blok()->text(), QStringLiteral("100"));
    // Ten rows from 9995 would end at 10004, past the last register 9999, so the block starts at
    // 9990 instead.
    Entr(Blok(), QStringLiteral("9995"));
    EXPECT_EQ(Addr(0), QStringLiteral("H 9990"));
    EXPECT_EQ(Addr(9), QStringLiteral("H 9999"));
    EXPECT_EQ(Blok()->text(), QStringLiteral("9990"));
    Entr(Blok(), QStringLiteral("50"));
    EXPECT_EQ(m_box.Prompts(), QStringList{QStringLiteral("Value must lie between 100 and 9999.")});
    EXPECT_EQ(Rmap()->Blok(), 9990);
    QTest::keyClick(Blok(), Qt::Key_Escape);
    Entr(Blok(), QStringLiteral("100"));
    // Shift with an arrow moves by 1000 and an arrow alone by 100: 100 goes to 1100, then three
    // steps down give 800.
    QTest::keyClick(Blok(), Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(Addr(0), QStringLiteral("H 1100"));
    QTest::keyClick(Blok(), Qt::Key_Down);
    QTest::keyClick(Blok(), Qt::Key_Down);
    QTest::keyClick(Blok(), Qt::Key_Down);
    EXPECT_EQ(Addr(0), QStringLiteral("H 0800"));
    // This bank begins at 0, not at 100, and switching to it does not carry the 800 over.
    Click(m_pForm, QStringLiteral("optBank(1)"));
    EXPECT_EQ(Addr(0), QStringLiteral("I 0000"));
    EXPECT_EQ(Blok()->text(), QStringLiteral("0"));
}

TEST_F(RmapWndw, SearchesAndTheWriteEnableRule)
{
    PjctNew(SiteMdlT("1756", 0x0207, 16, 4));
    RmapEntr e;
    e.Desc = QStringLiteral("flow total");
    RmapSet(3456, e);
    PjctChngFlag = false;
    Open();
    Click(m_pForm, QStringLiteral("cmdNext"));
    EXPECT_EQ(Addr(0), QStringLiteral("H 3456"));
    // A description alone marks no block as used.
    EXPECT_EQ(RmapBlokMap[size_t(RmapBlok(3456) / 16)], 0);
    Click(m_pForm, QStringLiteral("cmdNext"));
    EXPECT_EQ(Ctl<QLabel>(m_pForm, QStringLiteral("lblNote"))->text(),
              QStringLiteral("No more mapped Holding Registers after this point."));
    Click(m_pForm, QStringLiteral("cmdPrev"));
    EXPECT_EQ(Ctl<QLabel>(m_pForm, QStringLiteral("lblNote"))->text(),
              QStringLiteral("No more mapped Holding Registers before this point."));

    // The two failed searches left the block where it was, so row 0 is still register 3456.
    auto *pSrc = Ctl<QLineEdit>(m_pForm, QStringLiteral("txtPsrA(0)"));
    auto *pInRg = Ctl<QCheckBox>(m_pForm, QStringLiteral("ckbInRg(0)"));
    auto *pWenb = Ctl<QCheckBox>(m_pForm, QStringLiteral("ckbWenb(0)"));
    EXPECT_TRUE(pSrc->text().isEmpty());
    EXPECT_FALSE(pWenb->isEnabled());
    Entr(pSrc, QStringLiteral("1200"));
    EXPECT_TRUE(pWenb->isEnabled());
    pWenb->click();
    EXPECT_TRUE(RmapGet(3456).WritEnbl);
    EXPECT_TRUE(PjctChngFlag);
    // Setting the input flag must drop write enable in the stored entry as well as in the box,
    // while the source address 1200 stays.
    pInRg->click();
    EXPECT_FALSE(pWenb->isChecked());
    EXPECT_FALSE(pWenb->isEnabled());
    const RmapEntr got = RmapGet(3456);
    EXPECT_TRUE(got.InptFlag);
    EXPECT_FALSE(got.WritEnbl);
    EXPECT_EQ(got.SrcReg, 1200);
    Entr(pSrc, QStringLiteral("65536"));
    EXPECT_EQ(m_box.Prompts().value(0), QStringLiteral("Address must lie between 0 and 65535."));
}

TEST_F(RmapWndw, ReadFromAModuleWithABlockMap)
{
    Start(SiteMdlT("1756", 0x0205, 16, 4));
    ModSim &sim = m_rig.sim;
    SimRmapDefn(sim, 10150, 7001, true, false);
    // The entry alone is not enough: Read fetches only blocks marked in the module's map, so the
    // map has to be brought into line with it.
    SimRmapMapFix(sim, RmapBlok(10150));
    sim.LogClr();
    // The status texts as they pass: a slow line keeps each one up long enough to be seen.
    sim.WireSet(9600);
    QStringList aStat;
    auto *pStat = Ctl<QLabel>(m_pForm, QStringLiteral("lblMbusStat"));
    QTimer tmr;
    // A zero timer fires whenever the event loop has nothing else to do, so it samples the label
    // during the transfer and keeps a text only when it changes.
    QObject::connect(&tmr, &QTimer::timeout, [&] {
        if (aStat.isEmpty() || aStat.last() != pStat->text())
            aStat << pStat->text();
    });
    tmr.start(0);
    Click(m_pForm, QStringLiteral("cmdRead"));
    tmr.stop();
    QList<std::tuple<int, int, int>> aTran;
    bool bOnLn = true;
    for (const ModSimTran &t : sim.Log()) {
        // What going on line read comes first.
        if (bOnLn && t.nFctn != 4)
            continue;
        bOnLn = false;
        aTran.append({t.nFctn, t.nStrt, t.nQnty});
    }
    // The map is read first, then just the one marked block. Blocks hold 80 entries from register
    // 100 on, so 10150 is in block 125, at 40125 + 125 * 100 = 52625.
    EXPECT_EQ(aTran, (QList<std::tuple<int, int, int>>{{4, 65520, 16}, {3, 52625, 100}}));
    EXPECT_TRUE(aStat.contains(QStringLiteral("Reading indirect address definition block 1 of 1")));
    const RmapEntr e = RmapGet(10150);
    EXPECT_EQ(e.SrcReg, 7001);
    EXPECT_TRUE(e.InptFlag);
    EXPECT_TRUE(PjctChngFlag);
    // The second bank shows registers less 10000, so 10150 appears as 0150.
    Click(m_pForm, QStringLiteral("optBank(1)"));
    Click(m_pForm, QStringLiteral("cmdNext"));
    EXPECT_EQ(Addr(0), QStringLiteral("I 0150"));
    EXPECT_EQ(Ctl<QLineEdit>(m_pForm, QStringLiteral("txtPsrA(0)"))->text(), QStringLiteral("7001"));
}

TEST_F(RmapWndw, WriteBelow205SendsEveryBlock)
{
    Start(SiteMdlT("1756", 0x0204, 16, 4));
    RmapEntr e;
    e.SrcReg = 4321;
    e.WritEnbl = true;
    RmapSet(19999, e);
    Click(m_pForm, QStringLiteral("cmdWrit"));
    QList<ModSimTran> aWrit;
    for (const ModSimTran &t : m_rig.sim.Log())
        if (t.nFctn == 16)
            aWrit.append(t);
    // Registers 100 to 19999 are 19900 entries, which at 80 a block make 248 full blocks and a
    // part one. A wrong count stops the test here, before first and last touch an empty list.
    ASSERT_EQ(aWrit.size(), 249);
    EXPECT_EQ(aWrit.first().nStrt, 40125);
    EXPECT_EQ(aWrit.last().nStrt, 64925);
    // The last block has 60 entries left, and at 100 registers per 80 entries that makes 75.
    EXPECT_EQ(aWrit.last().nQnty, 75);
    const SimRmapEntr got = SimRmapGet(m_rig.sim, 19999);
    EXPECT_EQ(got.nSrc, 4321);
    EXPECT_TRUE(got.bWrit);
    EXPECT_TRUE(Ctl(m_pForm, QStringLiteral("cmdWrit"))->isEnabled());
}

} // namespace
