// The Meter Archive window against the simulated module: adding and removing ages through the
// boxes and buttons, a meter change while a read waits, the bit pop-up, the value interpretations,
// the chart, and the log files and printed pages.
#include "editors/frmBmap.h"
#include "forms/FormName.h"
#include "forms/FormSlct.h"
#include "forms/FormUtil.h"
#include "history/frmArbi.h"
#include "history/frmRkiv.h"
#include "history/frmRkivPlot.h"
#include "link/AnlzXfer.h"
#include "link/CommCnct.h"
#include "model/PjctData.h"
#include "platform/MbusCtrl.h"
#include "platform/MsgBox.h"
#include "platform/NumText.h"
#include "projfile/PrntCnfg.h"
#include "tests/history/HistGui.h"
#include "tests/history/RkivFixt.h"
#include "tests/modsim/SimRkiv.h"
#include "tests/support/SeamRec.h"
#include "tests/support/WdgtUtil.h"

#include <QPointer>
#include <QTableWidget>
#include <QTest>

namespace {

// Drives a real archive window against a simulated module and judges it by what a user or the wire
// would see: grid texts, message boxes, requests sent, files and pages written. SetUp starts the
// link first, gives the simulator its archive for meter 3, fills the global project records, and
// only then opens the window on them. The tests act through the boxes and buttons with Type and
// Add and read the result from the grid and the shared RkivStor. TearDown goes the other way,
// window first, so that nothing still uses the simulator when the link stops.
class RkivForm : public RkivFixt {
protected:
    void SetUp() override
    {
        RkivFixt::SetUp();
        ASSERT_TRUE(DictReal());
        ASSERT_TRUE(m_link.Start()) << m_link.sim.Error().toStdString();
        m_rkiv = std::make_unique<SimRkiv>(m_link.sim);
        // The last two numbers bound the ages offered for file 0: 35 local ones, then 350 extended
        // ones, so the highest age is 35 + 350 = 385. The label and the range message are checked
        // against this.
        m_rkiv->FileSet(3, 0, {3, 30, 35, 350});
        // LogAndPrintGoldenFiles clears this word again before it writes the log it compares with
        // the golden file Disabled.
        m_link.sim.HoldSet(MetrAddr(3) + 27, 0x8000);
        MdlTCurr.Mnam = QStringLiteral("QMX-1756");
        MdlTCurr.VrsnText = QStringLiteral("2.07");
        SiteImage.SiteName = QStringLiteral("North Terminal");
        SiteImage.PjctName = QStringLiteral("Station 7");
        Onln().Rkiv[0] = RkivCnfg{};
        // The defaults are laid over an empty record, so nothing of an earlier test's
        // configuration stays. The two words set afterwards must follow this call, or it could
        // overwrite them.
        RkivDflt(0, Onln().Rkiv[0], MetrClss{});
        // The raw temperature input, an arbitrary value, in place of the pulse count.
        Onln().Rkiv[0].Word[28] = 1500;
        // The last grid row shows words 28 and 29 as one 32-bit value; its Mult is later asserted
        // to be -1, and its cells read "(click me)" in place of a number.
        Onln().Rkiv[0].Word[29] = -1;
        RkivFormReg();
        m_w = qobject_cast<frmRkiv *>(FormOpen(QStringLiteral("frmRkiv")));
        ASSERT_NE(m_w, nullptr);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // A test may already have closed the window, and closing may have deleted it. The QPointer
        // is then null, the close is skipped and the delete below does nothing.
        if (m_w)
            m_w->close();
        QApplication::processEvents();
        delete m_w.data();
        // The simulated archive was built on m_link.sim, so it goes before the link is stopped.
        m_rkiv.reset();
        m_link.Stop();
        SiteImage = SiteImageRec{};
        RkivFixt::TearDown();
    }
    // Types a value into a box and leaves it, as the user does.
    void Type(QLineEdit *pBox, const QString &s)
    {
        pBox->setFocus();
        pBox->setText(s);
        // Moving the focus away is what makes the box take its value: setText alone emits no
        // textEdited and is no leaving of the box. The Close button only receives the focus here,
        // it is not clicked.
        m_w->cmdClos->setFocus();
        QApplication::processEvents();
    }
    // Enters the range a to b and clicks Read. The callers look at the columns straight
    // afterwards, so they count on the click returning only when the whole command has ended.
    void Add(int a, int b)
    {
        Type(m_w->txtRkr0, QString::number(a));
        Type(m_w->txtRkr1, QString::number(b));
        m_w->cmdRead->click();
    }
    QStringList Hedr() const
    {
        QStringList a;
        // Column 0 holds the row titles, so the ages stand in columns 1 to ColmCnt and the grid
        // has one column more than RkivStor: four ages give five columns.
        for (int c = 1; c <= RkivStor.ColmCnt; ++c)
            a << m_w->grdRkiv->item(0, c)->text();
        return a;
    }

    HistLink m_link;
    std::unique_ptr<SimRkiv> m_rkiv;
    // Goes null by itself when the window is deleted, which lets TearDown and the Close test ask
    // whether it still exists.
    QPointer<frmRkiv> m_w;
};

TEST_F(RkivForm, AddAndRemoveThroughTheBoxes)
{
    EXPECT_EQ(m_w->lblRkrc->text(), "Daily file: 0 current, 1 to 35 local, 36 to 385 extended.");
    EXPECT_EQ(m_w->txtMetr->text(), "3");
    Add(0, 0);
    Add(2, 2);
    Add(4, 4);
    Add(6, 6);
    EXPECT_EQ(Hedr(), (QStringList{"Current", "2", "4", "6"}));
    EXPECT_EQ(m_w->grdRkiv->columnCount(), 5);
    EXPECT_EQ(m_w->grdRkiv->item(1, 0)->text(), "Closing timestamp");
    // Emptied after the reads, so that the later check for no requests covers just the two
    // removals.
    m_link.sim.LogClr();
    Type(m_w->txtRkr0, QStringLiteral("7"));
    Type(m_w->txtRkr1, QStringLiteral("9"));
    // No column lies within 7 to 9, so the removal leaves the grid as it was.
    m_w->cmdRmov->click();
    EXPECT_EQ(Hedr(), (QStringList{"Current", "2", "4", "6"}));
    Type(m_w->txtRkr0, QStringLiteral("1"));
    Type(m_w->txtRkr1, QStringLiteral("4"));
    // The range may name ages that were never read: 1 to 4 takes out 2 and 4 and passes over 1 and
    // 3.
    m_w->cmdRmov->click();
    EXPECT_EQ(Hedr(), (QStringList{"Current", "6"}));
    // Age 6 has moved from column 4 to column 2. Its value must have moved with its heading, so
    // row 2 is compared with word 2 of the module's record for age 6, divided by 10000.
    EXPECT_EQ(m_w->grdRkiv->item(2, 2)->text(), SnglText(float(SimRkiv::Word(3, 0, 6, 2)) / 10000.0f));
    EXPECT_TRUE(m_link.Reqs().isEmpty()) << "remove sends nothing";

    // An age between two read before moves the later columns along, their records with them.
    Add(3, 3);
    EXPECT_EQ(Hedr(), (QStringList{"Current", "3", "6"}));
    EXPECT_EQ(m_w->grdRkiv->columnCount(), 4);
    const std::pair<int, int> aColmAge[] = {{2, 3}, {3, 6}};
    for (const auto &[c, a] : aColmAge)
        EXPECT_EQ(m_w->grdRkiv->item(2, c)->text(), SnglText(float(SimRkiv::Word(3, 0, a, 2)) / 10000.0f)) << a;

    // Clear drops the columns and also resets the first age box, which still held 3 from the last
    // Add.
    m_w->cmdCler->click();
    EXPECT_EQ(RkivStor.ColmCnt, 0);
    EXPECT_EQ(m_w->txtRkr0->text(), "0");
}

TEST_F(RkivForm, AgeBoxesRefuseAndHold)
{
    MsgBoxRec box;
    Type(m_w->txtRkr1, QStringLiteral("400"));
    EXPECT_EQ(box.Prompts(), QStringList{"Value must lie between 0 and 385."});
    m_w->txtRkr1->setText(QStringLiteral("380"));
    m_w->cmdClos->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(m_w->RkivAgeTo, 380);
    // From 380 the key brings the box to 385, the upper end; the second press starts there and
    // must not go past it.
    QTest::keyClick(m_w->txtRkr1, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(m_w->txtRkr1->text(), "385");
    QTest::keyClick(m_w->txtRkr1, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(m_w->RkivAgeTo, 385);
    m_w->txtRkr0->setText(QStringLiteral("x"));
    // setText does not emit textEdited, so the signal is sent by hand to stand for typing. A text
    // that is no number must switch Read off at once, before the box is left.
    emit m_w->txtRkr0->textEdited(m_w->txtRkr0->text());
    EXPECT_FALSE(m_w->cmdRead->isEnabled());
}

// Raising the link reads the module's archive headers; the ages offered follow them at once after
// Connect, Upd Current, Update All and Add, not only at the next file choice.
TEST_F(RkivForm, AgeRangeFollowsTheModuleOnConnecting)
{
    // File 1 gets 48 local and 100 extended ages, so its range should end at 148 once the headers
    // have been read.
    m_rkiv->FileSet(3, 1, {3, 30, 48, 100});
    const CnctPollRec poll = LinkSesn.Poll;
    // An empty record leaves the hook set below as the single one in place. The saved copy is put
    // back at the end because LinkSesn is shared with other tests.
    LinkSesn.Poll = CnctPollRec{};
    LinkSesn.Poll.MetrPoll = [](int16_t m, QWidget *frmForm, MbusCtrl *pOcx) {
        // Meters count from 1 and the array from 0. Only meter 3 has its headers read; other
        // meters report success without a request, and a failed read of file 0 skips file 1.
        MetrOnlnRec &o = MetrOnln[size_t(m - 1)];
        return m != 3 || (RkivHedrRead(m, 0, o.RkivStat[0], frmForm, pOcx) && RkivHedrRead(m, 1, o.RkivStat[1], frmForm, pOcx));
    };
    SiteImage.FirmCode = 0x0207;
    MdulIdnt.AcssBits |= AcssRead;
    m_w->optRkFi[1]->click();
    for (QPushButton *b : {m_w->cmdCnct, m_w->cmdUpdC, m_w->cmdUpdA, m_w->cmdRead}) {
        // Forgets what the previous button's pass learned, so each button must bring in the
        // extended range by itself. The label then offers just ages 1 to 48 until the click.
        RkivStatDflt(1, Onln().RkivStat[1]);
        m_w->Form_SlctMetr();
        ASSERT_EQ(m_w->lblRkrc->text(), "Hourly file: 0 current, 1 to 48 local.");
        // Sets the level back below polling, so the click has to raise it again and thereby run
        // the MetrPoll hook.
        PortLocl.CnctLvl = CnctLvlIdnt;
        b->click();
        EXPECT_EQ(PortLocl.CnctLvl, CnctLvlPoll);
        EXPECT_EQ(m_w->lblRkrc->text(), "Hourly file: 0 current, 1 to 48 local, 49 to 148 extended.")
            << b->objectName().toStdString();
        MsgBoxRec box;
        // The progress window of the connection had the focus.
        QApplication::setActiveWindow(m_w);
        // 148 is accepted only if the box checks against the new limit of 48 + 100 too, not just
        // the label.
        Type(m_w->txtRkr1, QStringLiteral("148"));
        EXPECT_TRUE(box.Prompts().isEmpty()) << b->objectName().toStdString();
        EXPECT_EQ(m_w->RkivAgeTo, 148);
    }
    LinkSesn.Poll = poll;
}

TEST_F(RkivForm, MeterChangedWhileAReadWaitsGetsNoColumn)
{
    // The gate holds the module's answer until GateAct has seen the status text for age 1 and
    // selected meter 4, so the change is sure to fall inside the wait.
    m_link.sim.FaltSet(4, 5000, ModSimFalt::Gate());
    // Another window selects meter 4 while the module holds the read of age 1.
    GateAct act(m_link.sim, [] { MetrSlct(4, false); },
                [this] { return m_w->lblMbusStat->text() == QStringLiteral("Reading archive 1"); });
    Add(1, 2);
    EXPECT_TRUE(act.bDone);
    EXPECT_EQ(CurrMetr, 4);
    // What arrives belongs to meter 3 while meter 4 is now selected, so it must not become a
    // column.
    EXPECT_EQ(RkivStor.ColmCnt, 0);
    EXPECT_EQ(m_w->txtMetr->text(), "4");
    EXPECT_EQ(m_link.Reqs(2).size(), 2) << "the command ends at the refused read";
}

TEST_F(RkivForm, AlarmPopUpArbitraryValuesAndChart)
{
    // 0x0081 has bits 0 and 7 set, the two boxes the pop-up must show ticked.
    m_rkiv->WordSet(3, 0, 0, 3, 0x0081);
    m_rkiv->LongSet(3, 0, 0, 28, 0x40490FDB);
    m_rkiv->LongSet(3, 0, 2, 28, 0xC0000000);
    Add(0, 0);
    Add(2, 3);
    Add(7, 7);

    QStringList aBits;
    QString sCptn;
    const QPalette palOld = QApplication::palette();
    QPalette pal = palOld;
    // An unlikely colour, so a match shows that the label took it from the palette in force and
    // not from a fixed black. The old palette is restored once the pop-up has closed.
    pal.setColor(QPalette::ButtonText, QColor(10, 20, 30));
    QApplication::setPalette(pal);
    WhenUp(
        TopOf<frmBmap>(),
        [&](QWidget *b) {
            sCptn = b->windowTitle();
            for (int n = 0; n < 16; ++n)
                if (Ctl<QCheckBox>(b, QStringLiteral("ckbBitv(%1)").arg(n))->isChecked())
                    aBits << QString::number(n);
            // A clear bit is drawn in the system's button-text colour, a set one in red.
            EXPECT_EQ(Ctl<QLabel>(b, QStringLiteral("lblBitv(1)"))->palette().color(QPalette::WindowText),
                      QColor(10, 20, 30));
            EXPECT_EQ(Ctl<QLabel>(b, QStringLiteral("lblBitv(0)"))->palette().color(QPalette::WindowText),
                      QColor(255, 0, 0));
            EXPECT_FALSE(m_w->isEnabled());
            b->close();
        });
    // Making a cell current does not emit cellClicked, so the click is sent separately. The values
    // caught by the pop-up's handler are checked after it returns.
    m_w->grdRkiv->setCurrentCell(3, 1);
    emit m_w->grdRkiv->cellClicked(3, 1);
    QApplication::setPalette(palOld);
    EXPECT_EQ(sCptn, "Cumulative Meter Alarms");
    EXPECT_EQ(aBits, (QStringList{"0", "7"}));
    EXPECT_TRUE(m_w->isEnabled());
    EXPECT_EQ(m_w->grdRkiv->item(3, 1)->text(), "0081h");

    const int r = RkivStor.RowCnt - 1;
    ASSERT_EQ(RkivStor.RowDef[size_t(r)].Mult, -1);
    EXPECT_EQ(m_w->grdRkiv->item(r, 1)->text(), "(click me)");
    emit m_w->grdRkiv->cellClicked(r, 1);
    // This window does not block: the click returns with it open, and the test can click on in the
    // grid behind it.
    QPointer<frmArbi> a = qobject_cast<frmArbi *>(FormFind(QStringLiteral("frmArbi")));
    ASSERT_NE(a, nullptr);
    // Reads through the pointer a at each call, so after the window is closed and opened again it
    // shows the new one's boxes.
    const auto Text = [&] {
        QStringList s;
        for (QLineEdit *e : a->txtArbi)
            s << e->text();
        return s;
    };
    // The bits 0x40490FDB read as a float, as a 32-bit integer, as two signed halves and as two
    // unsigned ones: 0x4049 is 16457 and 0x0FDB is 4059.
    EXPECT_EQ(Text(), (QStringList{"3.141593", "1078530011", "16457", "4059", "16457", "4059"}));
    emit m_w->grdRkiv->cellClicked(r, 2);
    EXPECT_EQ(Text()[1], "1078530011") << "a second click leaves the open window as it is";
    a->cmdDone->click();
    QApplication::processEvents();
    EXPECT_FALSE(FormIsOpen(FormName::frmArbi));
    emit m_w->grdRkiv->cellClicked(r, 2);
    a = qobject_cast<frmArbi *>(FormFind(QStringLiteral("frmArbi")));
    ASSERT_NE(a, nullptr);
    // 0xC0000000 has its top bit set, so here the signed and unsigned readings differ: the high
    // half 0xC000 is -16384 or 49152.
    EXPECT_EQ(Text(), (QStringList{"-2", "-1073741824", "-16384", "0", "49152", "0"}));
    a->close();

    // Ages 0, 2, 3, 7: runs 0, 2-3 and 7.
    const auto aRows = RkivPlotRows();
    EXPECT_EQ(aRows.first().first, "[none]");
    for (const auto &[s, row] : aRows) {
        if (row == 0)
            continue;
        // Just plain scaled values can be charted: the row with Mult -1 must not be offered. Entry
        // "[none]" carries row 0 and is passed over.
        EXPECT_EQ(RkivStor.RowDef[size_t(row)].Mult, 0) << s.toStdString();
        EXPECT_NE(RkivStor.RowDef[size_t(row)].Entr, 0);
    }
    const int nRow = aRows[1].second;
    const auto aRun = RkivPlotRuns(nRow);
    // A gap between ages breaks the line. Ages 2 and 3 are neighbours and share a run; 0 and 7
    // stand alone.
    ASSERT_EQ(aRun.size(), 3);
    EXPECT_EQ(aRun[1].size(), 2);
    EXPECT_EQ(aRun[1][0].x(), 2.0);
    EXPECT_EQ(aRun[2][0].x(), 7.0);
    bool bSeen = false;
    ModalDo(QStringLiteral("frmRkivPlot"), [&](QWidget *w) {
        auto *p = static_cast<frmRkivPlot *>(w);
        EXPECT_EQ(RkivPlotLines(p->chtPlot[0]), 0) << "[none] draws nothing";
        p->cboPlot[0]->setCurrentIndex(1);
        // Setting the index in code does not emit activated, which is the signal of a user's
        // choice, so it is sent by hand.
        emit p->cboPlot[0]->activated(1);
        EXPECT_EQ(RkivPlotLines(p->chtPlot[0]), 3);
        p->resize(100, 100);
        // The window refuses to become narrower than 4620 / 15 = 308 pixels.
        EXPECT_GE(p->width(), 4620 / 15);
        bSeen = true;
        p->cmdClos->click();
    });
    m_w->cmdPlot->click();
    // The checks inside the handler count for nothing if the chart window never came up, so its
    // flag is tested here.
    EXPECT_TRUE(bSeen);
}

TEST_F(RkivForm, LogAndPrintGoldenFiles)
{
    // Words 0 and 1 of the current record become zero, which puts an empty closing timestamp into
    // the golden files.
    m_rkiv->LongSet(3, 0, 0, 0, 0);
    m_rkiv->WordSet(3, 0, 0, 3, 0x0081);
    m_rkiv->WordSet(3, 0, 0, 4, 0x4002);
    // Each age gets a value one higher than the last, so columns in the wrong order would show in
    // the files.
    for (int a = 0; a <= 2; ++a)
        m_rkiv->LongSet(3, 0, a, 28, 0x40490FDB + uint32_t(a));
    for (bool bComma : {false, true}) {
        SCOPED_TRACE(bComma);
        RptPin pin(bComma);
        // Columns are dropped and read again under each separator setting, so no text made in the
        // first pass reaches the second.
        m_w->cmdCler->click();
        Add(0, 2);
        ASSERT_EQ(RkivStor.ColmCnt, 3);
        const QString sSfx = bComma ? QStringLiteral("Comma") : QString();
        // The file name is prepared before the click that asks for it.
        LogfAnsw(QStringLiteral("gas.csv"), true);
        m_w->cmdLogf->click();
        LogfAnsw(QStringLiteral("gas.log"), false);
        m_w->cmdLogf->click();
        Golden(FileData(pin.Path("gas.csv")), "Rkiv", "Gas" + sSfx + ".csv");
        Golden(FileData(pin.Path("gas.log")), "Rkiv", "Gas" + sSfx + ".log");
        // The CSV's head as the archive report lays it out, by hand: title, date, names, meter and
        // tag, then the indented, quoted word Archive before the columns' ages.
        const QByteArray S = bComma ? ";" : ",";
        EXPECT_TRUE(FileData(pin.Path("gas.csv"))
                        .startsWith("QMX-1756 [2.07] Daily Archive\r\nDate:" + S + "3/15/10 2:05:09 PM\r\n    Site Name: " + S +
                                    "\"North Terminal\"\r\n    Project:  " + S + "\"Station 7\"\r\n    Meter 3:\r\n    Tag" + S +
                                    "\"FT-301\"\r\n\r\n\"    Archive\"" + S + "Current" + S + "1" + S + "2\r\n\r\n"));
        // Printing is checked in the first pass alone, the one with the comma as list separator.
        if (bComma)
            continue;
        pin.PrntRec();
        m_w->cmdPrnt->click();
        ASSERT_TRUE(pin.rec);
        EXPECT_EQ(pin.rec->Page(), 3);
        Golden(pin.rec->Text().toUtf8(), "Rkiv", "Gas.prn");

        MsgBoxRec box;
        pin.PrntRec(5);
        m_w->cmdPrnt->click();
        // A print that fails must give one message, and nothing else.
        EXPECT_EQ(box.Prompts(), QStringList{PrntFailText});
    }

    RptPin pin(false);
    m_link.sim.HoldSet(MetrAddr(3) + 27, 0);
    // The word changed in the simulator reaches the window only by a new read, so Update All comes
    // before the log.
    m_w->cmdUpdA->click();
    LogfAnsw(QStringLiteral("off.log"), false);
    m_w->cmdLogf->click();
    Golden(FileData(pin.Path("off.log")), "Rkiv", "Disabled.log");
}

} // namespace

namespace {
// A click on Close taken between two transactions of a command (right after one ended) is refused
// like one taken while a transaction waits: the command reads on, on a window that is still there.
TEST_F(RkivForm, CloseBetweenTheReadsOfACommandWaitsForTheCommand)
{
    int n = 0;
    const auto k = QObject::connect(ocxMbus(), &MbusCtrl::Complete, m_w.data(), [&] {
        // The click is queued, so it runs from the event loop after the second transaction's
        // signal has returned, not inside it.
        if (++n == 2)
            QMetaObject::invokeMethod(m_w->cmdClos, "click", Qt::QueuedConnection);
    });
    Add(1, 3);
    // The handler refers to the local n, so it is cut off before the window is used further.
    QObject::disconnect(k);
    ASSERT_FALSE(m_w.isNull()) << "the window went while its command ran";
    // More than two transactions completed, so the command went on after the click.
    EXPECT_GT(n, 2);
    EXPECT_TRUE(m_w->isVisible());
    EXPECT_EQ(Hedr(), (QStringList{"1", "2", "3"}));
    m_w->cmdClos->click();
    QApplication::processEvents();
    // Closing may delete the window or merely hide it; both count as closed.
    EXPECT_TRUE(m_w.isNull() || !m_w->isVisible()) << "the window stays once the command has ended";
}
} // namespace
