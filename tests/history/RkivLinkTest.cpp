// Reading archive records from the simulated module: which register each age comes from, the
// extended window, failures that leave the table as it was, and a table rebuilt under a read.
#include "platform/NumText.h"
#include "tests/history/RkivFixt.h"
#include "tests/modsim/SimRkiv.h"

#include <QTimer>

namespace {

// Meter 3's daily file: type 3, 30 words, 35 local and 350 extended records, a gas meter's layout.
class RkivLink : public RkivFixt {
protected:
    // The base set-up runs first because it wipes the meter images and the model data that the
    // layout is then written into. The simulator gets the same header words as the image (type 3,
    // 30 words, 35 local, 350 extended), so both sides agree on the record size. The grid is built
    // last, from that layout.
    void SetUp() override
    {
        RkivFixt::SetUp();
        ASSERT_TRUE(DictReal());
        ASSERT_TRUE(m_link.Start()) << m_link.sim.Error().toStdString();
        m_rkiv = std::make_unique<SimRkiv>(m_link.sim);
        m_rkiv->FileSet(3, 0, {3, 30, 35, 350});
        LayoDflt();
        RkivGridInit();
    }
    // The simulated archive was built on m_link.sim, so it goes before the link is stopped.
    void TearDown() override
    {
        m_rkiv.reset();
        m_link.Stop();
        RkivFixt::TearDown();
    }
    // Clears the daily configuration before RkivDflt fills it, so nothing of an earlier layout
    // stays in it.
    void LayoDflt()
    {
        MetrClss c;
        Onln().Rkiv[0] = RkivCnfg{};
        RkivDflt(0, Onln().Rkiv[0], c);
    }
    // Connects, then reads the ages nFrom to nTo in rising order and stops at the first failure;
    // columns added before it stay. The false passed to RkivRead leaves ages already in the table
    // alone, while the tests pass true to read them again.
    bool Add(int nFrom, int nTo)
    {
        if (!RkivCnct(&m_form, m_link.Ocx()))
            return false;
        for (int a = nFrom; a <= nTo; ++a)
            if (!RkivRead(int16_t(a), false, &m_form, m_link.Ocx()))
                return false;
        return true;
    }
    // The ages in table order. Columns count from 1 to ColmCnt, so Colm[0] is left out.
    QList<int16_t> Ages() const
    {
        QList<int16_t> a;
        for (int c = 1; c <= RkivStor.ColmCnt; ++c)
            a.append(RkivStor.Colm[size_t(c)].Age);
        return a;
    }
    // The expected text of row 2: record word 2 in ten-thousandths, so 5000 gives 0.5. The word is
    // the one the simulator first had for that age; a later WordSet does not show in it.
    QString Frac(int nAge) const { return SnglText(float(SimRkiv::Word(3, 0, nAge, 2)) / 10000.0f); }

    HistLink m_link;
    std::unique_ptr<SimRkiv> m_rkiv;
    HistClnt m_form;
};

TEST_F(RkivLink, RangeCaptionAndTheRegistersOfEachAge)
{
    // Extended ages follow the local ones: 35 local end at age 35, the first extended one is 36,
    // and 35 + 350 gives the highest age, 385.
    EXPECT_EQ(RkivRangeCptn(), "Daily file: 0 current, 1 to 35 local, 36 to 385 extended.");
    EXPECT_EQ(RkivStor.AgeMax, 385);
    ASSERT_TRUE(Add(0, 2));
    // The current record has registers of its own at 13900. Local age a starts at 5000 + (a - 1) *
    // 30, so age 2 is read from 5030. The first request of each Add, at 12000, comes before the
    // records.
    EXPECT_EQ(m_link.Reqs(4), (QList<HistReq>{{3, 12000, 28}, {3, 13900, 30}, {4, 5000, 30}, {4, 5030, 30}}));
    EXPECT_EQ(Ages(), (QList<int16_t>{0, 1, 2}));
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(RkivStor.Colm[size_t(c)].Cell[2].Text, Frac(c - 1)) << c;
    EXPECT_EQ(RkivStor.Colm[1].Cell[0].Text, "Current");

    m_link.sim.LogClr();
    ASSERT_TRUE(Add(1, 3));
    EXPECT_EQ(m_link.Reqs(2), (QList<HistReq>{{3, 12000, 28}, {4, 5060, 30}})) << "only age 3 is new";

    m_link.sim.LogClr();
    ASSERT_TRUE(Add(40, 40));
    // Age 40 lies beyond the 35 local records, so it takes two steps: the age is written to
    // register 12300, and then the selected record is read from the window at 60200. Reading
    // without the select would fetch whatever record was chosen before.
    EXPECT_EQ(m_link.Reqs(3), (QList<HistReq>{{3, 12000, 28}, {6, 12300, 1}, {4, 60200, 30}}));
    EXPECT_EQ(m_link.sim.Hold(12300), 40);
    EXPECT_EQ(Ages(), (QList<int16_t>{0, 1, 2, 3, 40}));
    EXPECT_EQ(RkivStor.Colm[5].Cell[2].Text, Frac(40));
    // Both counters must be back at 0 after the reads, or later commands would find the link or
    // the table still in use.
    EXPECT_EQ(BusyCnt, 0);
    EXPECT_EQ(RkivStor.Depth, 0);
}

TEST_F(RkivLink, FailedSelectReadsNothingAndFailedUpdateKeepsWhatWasRead)
{
    // Age 36 is the first that needs the select write, and the module refuses that write. No
    // record may be read after it, and age 37 is not tried.
    m_link.sim.FaltSet(6, 12300, ModSimFalt::Excp(2));
    EXPECT_FALSE(Add(36, 37));
    EXPECT_EQ(m_link.Reqs(2), (QList<HistReq>{{3, 12000, 28}, {6, 12300, 1}}));
    EXPECT_EQ(RkivStor.ColmCnt, 0);
    EXPECT_TRUE(m_form.lblMbusStat->text().contains(MbusErrText(2))) << m_form.lblMbusStat->text().toStdString();

    ASSERT_TRUE(Add(0, 1));
    // The module's records change after they were read, so a column shows by its text whether it
    // was updated.
    m_rkiv->WordSet(3, 0, 0, 2, 1234);
    m_rkiv->WordSet(3, 0, 1, 2, 4321);
    // Register 5000 is where age 1 starts. Age 0 comes from other registers, so its update passes
    // and shows 1234 / 10000, while age 1 keeps the old text and not 0.4321.
    m_link.sim.FaltSet(4, 5000, ModSimFalt::Excp(4));
    ASSERT_TRUE(RkivCnct(&m_form, m_link.Ocx()));
    EXPECT_TRUE(RkivRead(0, true, &m_form, m_link.Ocx()));
    EXPECT_FALSE(RkivRead(1, true, &m_form, m_link.Ocx()));
    EXPECT_EQ(RkivStor.Colm[1].Cell[2].Text, SnglText(0.1234f));
    EXPECT_EQ(RkivStor.Colm[2].Cell[2].Text, Frac(1)) << "the failed column keeps its record";
}

TEST_F(RkivLink, TableRebuiltWhileAReadWaitsGetsNoColumn)
{
    ASSERT_TRUE(Add(0, 0));
    // The gate holds back the answer for age 1, and the table is cleared during that wait. The
    // read must notice this when it resumes and add no column to the new table; bDone confirms
    // that the clear really ran.
    m_link.sim.FaltSet(4, 5000, ModSimFalt::Gate());
    GateAct act(m_link.sim, [] { RkivStorClr(); });
    EXPECT_FALSE(RkivRead(1, false, &m_form, m_link.Ocx()));
    EXPECT_TRUE(act.bDone);
    EXPECT_EQ(RkivStor.ColmCnt, 0);
    EXPECT_EQ(RkivStor.Depth, 0);
}

TEST_F(RkivLink, RecordSizeOutsideOneTo125IsNotRead)
{
    // A Modbus read carries at most 125 registers and a record is fetched in one read, so 0 and
    // 200 are refused before any request goes out.
    for (int16_t S : {int16_t(0), int16_t(200)}) {
        Onln().RkivStat[0].HedrWord[1] = S;
        EXPECT_FALSE(RkivRead(0, true, &m_form, m_link.Ocx()));
        EXPECT_EQ(m_form.lblMbusStat->text(), RkivSizeText(S));
        // A refusal shows in the failure colours.
        EXPECT_EQ(m_form.lblMbusStat->palette().color(QPalette::Window), QColor(255, 192, 192));
        EXPECT_EQ(m_form.lblMbusStat->palette().color(QPalette::WindowText), QColor(192, 0, 0));
    }
    EXPECT_EQ(RkivSizeText(0), "Archive record size 0 is not valid.");
    EXPECT_TRUE(m_link.Reqs().isEmpty());
}

// Counts the registers cannot hold: the caption names the archive and its fault, only the
// current record is offered, and no archived age is asked of the module.
TEST_F(RkivLink, RecordCountsTheRegistersCannotHoldAreRefused)
{
    struct Case { int16_t nFile, L, E; bool bOk; };
    // In the fourth case each count fits a signed 16-bit register, but 30000 + 2768 = 32768 is one
    // more than the highest age an int16_t can hold. In the sixth, 35 * 30 = 1050 words fit the
    // daily area, where 36 * 30 = 1080 do not. No archived records at all is a valid header.
    const Case aCase[] = {
        {0, 32000, 0, false}, {0, -5, 0, false}, {0, 35, -1, false}, {1, 30000, 2768, false},
        {0, 36, 0, false},  // 36 records of 30 words overrun the 1060 registers of the daily area
        {0, 35, 1440, true}, {1, 48, 100, true}, {1, 0, 0, true},
    };
    for (const Case &c : aCase) {
        RkivStor.File = c.nFile;
        Onln().RkivStat[size_t(c.nFile)].HedrWord = {3, 30, c.L, c.E, 0, 0};
        const QString sPerd = c.nFile ? QStringLiteral("Hourly") : QStringLiteral("Daily");
        const QString sFalt = QStringLiteral("%1 archive header of meter 3 is not valid: %2 local and %3 extended "
                                             "records of 30 words.").arg(sPerd).arg(c.L).arg(c.E);
        EXPECT_EQ(RkivHedrFalt(3, c.nFile), c.bOk ? QString() : sFalt) << c.L << " " << c.E;
        const QString sCptn = RkivRangeCptn();
        EXPECT_EQ(sCptn.startsWith(sPerd + QStringLiteral(" file: 0 current, 1 to ")), c.bOk) << sCptn.toStdString();
        // The grid is not rebuilt in this loop, so AgeMax has to follow the header through the
        // calls above. A refused header gives 0, which leaves the current record.
        EXPECT_EQ(RkivStor.AgeMax, c.bOk ? c.L + c.E : 0) << c.L << " " << c.E;
        if (c.bOk)
            continue;
        m_link.sim.LogClr();
        EXPECT_FALSE(RkivRead(1, true, &m_form, m_link.Ocx()));
        EXPECT_EQ(m_form.lblMbusStat->text(), sFalt);
        EXPECT_TRUE(m_link.Reqs().isEmpty());
    }
    RkivStor.File = 0;
    Onln().RkivStat[0].HedrWord = {3, 30, -5, 0, 0, 0};
    RkivGridInit();
    EXPECT_TRUE(RkivRead(0, true, &m_form, m_link.Ocx())) << "the current record needs no count";
}

TEST_F(RkivLink, RemoveTakesTheColumnsInTheRange)
{
    // Ages 0, 2, 4 and 6 leave gaps, so a range can miss all columns or have ends that match none.
    ASSERT_TRUE(Add(0, 0));
    for (int a : {2, 4, 6})
        ASSERT_TRUE(RkivRead(int16_t(a), false, &m_form, m_link.Ocx()));
    RkivRmov(7, 9);
    EXPECT_EQ(Ages(), (QList<int16_t>{0, 2, 4, 6}));
    // Both ends belong to the range and are ages, not column numbers: 1 to 4 takes ages 2 and 4.
    // Age 6 then moves down to column 2 together with its cells.
    RkivRmov(1, 4);
    EXPECT_EQ(Ages(), (QList<int16_t>{0, 6}));
    EXPECT_EQ(RkivStor.Colm[2].Cell[2].Text, Frac(6));
    RkivRmov(6, 9);
    EXPECT_EQ(Ages(), (QList<int16_t>{0}));
}

} // namespace
