// The event log download against the simulated module: the ring before firmware 2.06, the session
// from 2.06 with both acknowledgements, manual selection, wrapping event numbers, a faulty block
// count, commit and abandon, and the session timer.
#include "history/EvlgXchg.h"
#include "tests/history/RkivFixt.h"
#include "tests/modsim/SimEvlg.h"
#include "tests/support/ApplTest.h"
#include "tests/support/SeamRec.h"

#include <QTimer>

namespace {

// Runs the event log exchange without its window: the sink takes the rows and steps the window
// would show, and the fixture supplies the simulated module. A test sets the module's log header,
// polls, downloads and, for a commit, passes through the saved step, then compares the requests
// and the rows. Firmware before 2.06 has its ring slots read directly; from 2.06 the events pass
// through a block at register 65400. Before another poll the tests set the step back to none.
class EvlgSink : public EvlgView {
public:
    void EvlgRowAdd(const EvlgRow &row) override { aRow.append(row); }
    // Notes the step at each change; -9 stands for a step shown before pXchg is set, since the
    // exchange is built with the sink and can be known to it just afterwards.
    void EvlgStepShow(bool bChng) override
    {
        if (bChng)
            aStep.append(nullptr == pXchg ? -9 : pXchg->Step);
    }
    QStringList Evnt() const
    {
        QStringList a;
        for (const EvlgRow &r : aRow)
            a << r[0];
        return a;
    }
    QList<EvlgRow> aRow;
    QList<int> aStep;
    EvlgXchg *pXchg = nullptr;
};

class EvlgLink : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        m_mdlT = MdlTCurr;
        MdlTCurr.Mtrs = 16;
        MdlTCurr.Strs = 4;
        ASSERT_TRUE(m_link.Start()) << m_link.sim.Error().toStdString();
        m_evlg = std::make_unique<SimEvlg>(m_link.sim);
        m_evlg->WclkSet(86400);
        m_x = std::make_unique<EvlgXchg>(&m_form, &m_sink);
        m_sink.pXchg = m_x.get();
        // A time-out of 0 keeps the session timer off, so it cannot end a session in the tests
        // that do not set one.
        SiteImage.EvlgTmot = 0;
    }
    void TearDown() override
    {
        // The exchange goes first, as it was given pointers to the form and the sink and works
        // over the link stopped below.
        m_x.reset();
        m_evlg.reset();
        m_link.Stop();
        MdlTCurr = m_mdlT;
        SiteImage = SiteImageRec{};
        ApplTest::TearDown();
    }
    void Firm(int32_t n) { MdlTCurr.FirmVrsn = n; }
    // The log is cleared between the two steps, so it shows the requests of the download alone.
    void PollDnld()
    {
        m_x->Poll();
        ASSERT_EQ(m_x->Step, EvlgStepPold);
        m_link.sim.LogClr();
        m_x->Dnld();
    }

    HistLink m_link;
    std::unique_ptr<SimEvlg> m_evlg;
    HistClnt m_form;
    EvlgSink m_sink;
    std::unique_ptr<EvlgXchg> m_x;
    MdlTCurrRec m_mdlT;
};

TEST_F(EvlgLink, RingBefore206ReadsEachPendingEventFromItsSlot)
{
    Firm(0x205);
    // nSlot is the slot the next event will be written to, and nOldt the oldest event still on
    // file.
    struct Case { int nSlot; uint16_t nOldt; QList<int> aAddr; QStringList aEvnt; };
    // Event 3006 lies four before 3010, so with write slot 12 it is in slot 8, at 40008 + 8 x 8 =
    // 40072. With write slot 2 it wraps to slot 498, at 43992. In the last case 3006 is no longer
    // on file and the download starts at 3007.
    const Case aCase[] = {
        {12, 2600, {40072, 40080, 40088, 40096}, {"3006", "3007", "3008", "3009"}},
        {2, 2600, {43992, 44000, 40008, 40016}, {"3006", "3007", "3008", "3009"}},
        {12, 3007, {40080, 40088, 40096}, {"3007", "3008", "3009"}},
    };
    for (const Case &c : aCase) {
        SCOPED_TRACE(c.nSlot * 10000 + c.nOldt);
        m_sink.aRow.clear();
        m_x->Step = EvlgStepNone;
        m_evlg->HeadSet(500, c.nSlot, 3010, c.nOldt, 3006);
        m_link.sim.LogClr();
        m_x->Poll();
        EXPECT_EQ(m_link.Reqs(2), (QList<HistReq>{{4, 40000, 5}, {3, 16, 2}}));
        // Counted from the next event to download, so it stays 4 even where one of the four has
        // been overwritten.
        EXPECT_EQ(m_x->Head.Pend, 4);
        EXPECT_EQ(m_x->Head.Wclk, "1996-01-02.00:00:00");
        // EvEn is one past the last event: 3006 to 3010 means 3006 through 3009.
        EXPECT_EQ(std::make_pair(m_x->EvSt, m_x->EvEn), std::make_pair(uint16_t(3006), uint16_t(3010)));
        m_link.sim.LogClr();
        m_x->Dnld();
        QList<HistReq> aWant;
        for (int a : c.aAddr)
            aWant.append({4, a, 8});
        // After the events, the header and the clock are read once more.
        aWant << HistReq{4, 40000, 5} << HistReq{3, 16, 2};
        EXPECT_EQ(m_link.Reqs(int(aWant.size())), aWant);
        EXPECT_EQ(m_sink.Evnt(), c.aEvnt);
        EXPECT_EQ(m_x->Step, EvlgStepDnld);
    }
    // The first row of the last case is event 3007, and 3007 % 16 + 1 is 16.
    EXPECT_EQ(m_sink.aRow[0][2], QStringLiteral("Stream change (mtr %1)").arg(3007 % 16 + 1));

    // A ring of no slots and no event on file or waiting has no records: nothing is read, the
    // download still ends.
    m_evlg->HeadSet(0, 0, 3010, 3010, 3010);
    m_x->Step = EvlgStepNone;
    m_x->Poll();
    m_link.sim.LogClr();
    m_x->Dnld();
    EXPECT_EQ(m_link.Reqs(2), (QList<HistReq>{{4, 40000, 5}, {3, 16, 2}}));
}

// A header that contradicts its ring stops the download before anything is read: no register
// outside the ring is taken for an event, and no session asks for more events than a ring holds.
TEST_F(EvlgLink, RingHeaderThatContradictsItselfReadsNothing)
{
    MsgBoxRec box;
    struct Case { int nCpct, nSlot; uint16_t nNext, nOldt; const char *sWhy; };
    // Event numbers are 16 bits wide, so differences wrap: in the last case 2422 - 3006 gives
    // 64952 waiting events. A ring of 0 slots is refused here because it claims events on file.
    const Case aCase[] = {
        {500, 700, 3010, 2600, "write slot 700 of a ring of 500 slots"},
        {500, -1, 3010, 2600, "write slot -1 of a ring of 500 slots"},
        {500, 10, 5010, 3000, "2010 events on file in a ring of 500 slots"},
        {500, 10, 3510, 3010, "504 events not yet downloaded in a ring of 500 slots"},
        {-3, 0, 3010, 3010, "a ring of -3 slots"},
        {0, 0, 3010, 2600, "a ring of 0 slots"},
        {5000, 10, 3010, 3000, "a ring of 5000 slots"},
        {120, 10, 2422, 2400, "64952 events not yet downloaded in a ring of 120 slots"},
    };
    // Both ways of downloading must refuse the header, so each case runs with firmware on either
    // side of 2.06.
    for (const int32_t nFirm : {0x205, 0x206})
    for (const Case &c : aCase) {
        Firm(nFirm);
        SCOPED_TRACE(QStringLiteral("%1 from %2").arg(QLatin1String(c.sWhy)).arg(nFirm, 0, 16).toStdString());
        m_sink.aRow.clear();
        m_x->Step = EvlgStepNone;
        m_evlg->HeadSet(c.nCpct, c.nSlot, c.nNext, c.nOldt, 3006);
        PollDnld();
        EXPECT_EQ(box.Prompts().last(), QStringLiteral("The module's event log header does not agree with itself (%1). "
                                                       "No event was downloaded.").arg(QLatin1String(c.sWhy)));
        EXPECT_TRUE(m_link.Reqs().isEmpty());
        EXPECT_TRUE(m_sink.aRow.isEmpty());
        // The poll itself succeeds; the refusal comes from the download and leaves the step where
        // the poll put it.
        EXPECT_EQ(m_x->Step, EvlgStepPold);
    }
    EXPECT_EQ(box.Prompts().size(), 2 * qsizetype(std::size(aCase)));
    // The largest ring the registers hold, full, is believed.
    Firm(0x205);
    // 3191 slots of 8 registers from 40008 end exactly at 65536. The oldest number, 3010 - 3191,
    // wraps below zero to 65355, and event 3008 sits two before the write slot, in slot 3188.
    m_evlg->HeadSet(3191, 3190, 3010, uint16_t(3010 - 3191), 3008);
    m_x->Step = EvlgStepNone;
    PollDnld();
    EXPECT_EQ(m_sink.Evnt(), (QStringList{"3008", "3009"}));
    EXPECT_EQ(m_link.Reqs(1).first(), (HistReq{4, 40008 + 8 * 3188, 8}));
}

TEST_F(EvlgLink, SessionVerboseBriefManualAndWrap)
{
    Firm(0x207);
    // Events 1000 to 1016 are 17, more than a block takes: 14 fill the first, 4 + 14 x 8 = 116
    // registers, and 3 the second, 4 + 3 x 8 = 28.
    m_evlg->HeadSet(500, 0, 1017, 900, 1000);
    // Acknowledgement 2 writes the whole block back; 1, used further down, writes just the command
    // word.
    m_x->Ackn = 2;
    PollDnld();
    EXPECT_EQ(m_link.Reqs(7), (QList<HistReq>{{16, 65400, 1}, {3, 65400, 116}, {16, 65400, 116}, {3, 65400, 28},
                                              {16, 65400, 28}, {4, 40000, 5}, {3, 16, 2}}));
    EXPECT_EQ(m_sink.aRow.size(), 17);
    EXPECT_EQ(m_sink.aRow.first()[0], "1000");
    EXPECT_EQ(m_sink.aRow.last()[0], "1016");
    // The echo wrote the block back with only the command word cleared.
    EXPECT_EQ(m_link.sim.Hold(65400), 0);
    // The block holds the command, the first event number and the count, with records from 65404;
    // word 3 of a record is the low half of its time.
    EXPECT_EQ(m_link.sim.Hold(65401), 1014);
    EXPECT_EQ(m_link.sim.Hold(65402), 3);
    EXPECT_EQ(m_link.sim.Hold(65404 + 3), uint16_t(SimEvlg::Dflt(1014).nTime));
    EXPECT_EQ(m_x->Step, EvlgStepDnld);

    m_sink.aRow.clear();
    m_x->Step = EvlgStepNone;
    m_x->Ackn = 1;
    m_evlg->HeadSet(500, 0, 1017, 900, 1000);
    PollDnld();
    EXPECT_EQ(m_link.Reqs(7), (QList<HistReq>{{16, 65400, 1}, {3, 65400, 116}, {16, 65400, 1}, {3, 65400, 28},
                                              {16, 65400, 1}, {4, 40000, 5}, {3, 16, 2}}));

    m_sink.aRow.clear();
    m_x->Step = EvlgStepNone;
    m_x->Poll();
    m_x->Manl = true;
    // Set after the poll, because the poll fills in EvSt itself. The first write then covers two
    // registers, as the chosen start goes along with the command.
    m_x->EvSt = 1010;
    m_link.sim.LogClr();
    m_x->Dnld();
    EXPECT_EQ(m_link.Reqs(1).first(), (HistReq{16, 65400, 2}));
    EXPECT_EQ(m_sink.Evnt(), (QStringList{"1010", "1011", "1012", "1013", "1014", "1015", "1016"}));

    m_sink.aRow.clear();
    m_x->Step = EvlgStepNone;
    m_x->Manl = false;
    // The next number is 3 and the next to download 65534, so five events wait across the wrap
    // from 65535 to 0.
    m_evlg->HeadSet(500, 100, 3, 65100, 65534);
    PollDnld();
    EXPECT_EQ(m_sink.Evnt(), (QStringList{"65534", "65535", "0", "1", "2"}));
}

TEST_F(EvlgLink, BlockCountingMoreThanAskedGivesTheAskedRows)
{
    Firm(0x207);
    m_evlg->HeadSet(500, 0, 1014, 900, 1000);
    // The module now counts more events in its block than were asked for; the 14 asked for must be
    // the rows, and the read stays at 116 registers.
    m_evlg->OverSet(6);
    PollDnld();
    EXPECT_EQ(m_sink.aRow.size(), 14);
    EXPECT_EQ(m_link.Reqs(3)[1], (HistReq{3, 65400, 116}));
    EXPECT_EQ(m_x->Step, EvlgStepDnld);
}

TEST_F(EvlgLink, CommitAsksThenMarksOrPurges)
{
    MsgBoxRec box;
    PortLocl.CnctLvl = CnctLvlWrit;
    // From 2.06 the commit goes through the session block and marks the events; before that it
    // writes register 200 and purges them. The question to the user differs to match.
    for (int32_t f : {0x207, 0x205}) {
        Firm(f);
        m_x->Step = EvlgStepNone;
        m_evlg->HeadSet(500, 0, 1005, 900, 1000);
        PollDnld();
        // A commit follows saving, so the saved step is set by hand in place of writing a file.
        m_x->EvlgStepSet(EvlgStepSavd);
        box.Answer(vbYes);
        m_link.sim.LogClr();
        m_x->Cmit();
        EXPECT_EQ(m_link.Reqs(1).first(), f >= 0x206 ? (HistReq{16, 65400, 1}) : (HistReq{16, 200, 1}));
        EXPECT_EQ(m_evlg->NextDnld(), 1005);
        EXPECT_EQ(m_x->Step, EvlgStepEndd);
        EXPECT_EQ(m_x->Head.NextDnld, 1005) << "the header is read again";
    }
    EXPECT_EQ(box.Prompts(), (QStringList{"Do you want the module to mark the saved events as downloaded?",
                                          "Do you want the module to purge the downloaded events?"}));

    // A refused session commit times the session out.
    Firm(0x207);
    m_x->Step = EvlgStepNone;
    m_evlg->HeadSet(500, 0, 1005, 900, 1000);
    PollDnld();
    m_x->EvlgStepSet(EvlgStepSavd);
    // Set after the download, which writes to the same register and would otherwise be refused
    // first.
    m_link.sim.FaltSet(16, 65400, ModSimFalt::Excp(4));
    box.Answer(vbYes);
    m_x->Cmit();
    EXPECT_EQ(m_x->Step, EvlgStepTmot);
    EXPECT_EQ(m_evlg->NextDnld(), 1000);
}

// Calls the tick by hand instead of waiting. A time-out of 90 seconds runs as a period of 60 and
// one of 30, and the session ends when the second is over.
TEST_F(EvlgLink, SessionTimerTicksToTheTimeOut)
{
    Firm(0x207);
    SiteImage.EvlgTmot = 90;
    m_x->EvlgStepSet(EvlgStepDnld);
    EXPECT_TRUE(m_x->tmrSesn->isActive());
    EXPECT_EQ(m_x->TmrPerd, 60);
    m_x->TmrTick();
    EXPECT_EQ(m_x->Step, EvlgStepDnld);
    EXPECT_EQ(m_x->TmrPerd, 30);
    EXPECT_EQ(m_x->tmrSesn->interval(), 30000);
    // Saving does not start the time again: the 30 seconds left go on, and one more tick ends the
    // session.
    m_x->EvlgStepSet(EvlgStepSavd);
    EXPECT_TRUE(m_x->tmrSesn->isActive()) << "saving keeps the timer running";
    m_x->TmrTick();
    EXPECT_EQ(m_x->Step, EvlgStepTmot);
    EXPECT_FALSE(m_x->tmrSesn->isActive());

    // With a time-out of 0 the downloaded step starts no timer.
    SiteImage.EvlgTmot = 0;
    m_x->EvlgStepSet(EvlgStepDnld);
    EXPECT_FALSE(m_x->tmrSesn->isActive());
}

} // namespace
