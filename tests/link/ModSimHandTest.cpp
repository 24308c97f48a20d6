// The simulated module as a user runs it by hand (the README's command): a whole module of the
// type chosen, on which Upload, Download and the monitors work at the first try.
#include "link/PjctXfer.h"
#include "project/PjctOper.h"
#include "tests/support/ApplTest.h"
#include "tests/support/SimProg.h"

#include "link/MbusUtil.h"
#include "link/XferTran.h"
#include "model/IsclTabl.h"
#include "platform/MsgBox.h"
#include "projfile/CnfgRead.h"
#include "projfile/CnfgScript.h"
#include "regmap/RegBlk.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString FileText(const QString &sPath)
{
    QFile f(sPath);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

const QString ModSimPath = QStringLiteral(QMX_BIN_DIR "/modsim");

TEST(ModSimHand, HelpListsItsOptions)
{
    QProcess p;
    p.start(ModSimPath, {QStringLiteral("--help")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    const QString sOut = QString::fromUtf8(p.readAllStandardOutput());
    for (const char *pOpt : {"--type N", "--list", "--slave N", "--ascii", "--link PATH", "--help"})
        EXPECT_TRUE(sOut.contains(QLatin1String(pOpt))) << pOpt;
    // An option it does not know is refused, with the usage.
    p.start(ModSimPath, {QStringLiteral("--bogus")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(p.readAllStandardError().contains("usage: modsim"));
}

class ModSimHandRun : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        ASSERT_TRUE(rig.Init(false));
        MsgBoxHookSet([this](const MsgBoxCall &c) {
            boxes.append(c.sPrompt);
            return answers.isEmpty() ? int(vbOK) : answers.takeFirst();
        });
    }
    void TearDown() override
    {
        MsgBoxHookSet({});
        rig.Term();
        // The module ends on an interrupt, as by hand; it never outlives its test.
        if (m_proc.state() != QProcess::NotRunning) {
            m_proc.terminate();
            if (!m_proc.waitForFinished(10000))
                m_proc.kill();
            m_proc.waitForFinished(5000);
        }
        ApplTest::TearDown();
    }
    // Starts the module by hand with these options; true once it says where it serves.
    bool Start(const QStringList &aOpt)
    {
        m_proc.start(ModSimPath, aOpt);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30000 && m_proc.state() != QProcess::NotRunning) {
            m_proc.waitForReadyRead(100);
            m_sOut += QString::fromUtf8(m_proc.readAllStandardOutput());
            if (m_sOut.contains(QLatin1Char('\n')))
                return true;
        }
        m_sOut += QString::fromUtf8(m_proc.readAllStandardError());
        return false;
    }

    SimProg rig;
    QProcess m_proc;
    QString m_sOut;
    QStringList boxes;
    QList<int> answers;
};

TEST_F(ModSimHandRun, UploadDownloadAndMonitorsWorkAtTheFirstTry)
{
    // The type chosen: eight meters of four streams, firmware 2.07.
    const int16_t t = MdlTFind(1756, 84, 0x0207);
    ASSERT_GE(t, 1);
    QTemporaryDir dir;
    const QString sLink = dir.filePath(QStringLiteral("qmx-com1"));
    ASSERT_TRUE(Start({QStringLiteral("--type"), QString::number(t), QStringLiteral("--link"), sLink}))
        << m_sOut.toStdString();
    EXPECT_TRUE(m_sOut.contains(MdlTInfo[t].Desc)) << m_sOut.toStdString();
    EXPECT_TRUE(m_sOut.contains(QStringLiteral("slave 244"))) << m_sOut.toStdString();

    // What a new project of that type holds, for comparison.
    PjctNew(t);
    const SiteCnfgRec site = SiteCnfg;
    const MetrCnfgRec metr = MetrCnfg[MdlTInfo[t].Mtrs - 1];
    const PrvrCnfgRec prvr = PrvrCnfg;
    PjctNew(0);
    CommReset();

    // The user's link: the COM number mapped to the link, the slave the README names.
    rig.conf.Set(QStringLiteral("COM3=%1\n").arg(sLink));
    SimLink::PortPut(PortLocl, 244, 1000, false);
    PortLocl.CnctLvl = CnctLvlPort;
    MbusPortCnfg(rig.Ocx(), PortLocl);

    // Going on line and the upload, as the Upload command runs them.
    ASSERT_TRUE(CommCnctNeed(nullptr, CnctLvlPoll, 0)) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(PjctUpld(nullptr, rig.Ocx(), {}).Stat, PjctXferRslt::Done);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(MdlTCurr.MdlTIndx, t);
    EXPECT_FALSE(UpldIncm);
    // The module held the site, meters and prover of a new project.
    EXPECT_EQ(SiteCnfg.SlavPrim, site.SlavPrim);
    EXPECT_TRUE(SiteCnfg.Port[0] == site.Port[0]);
    EXPECT_EQ(SiteCnfg.EodMint, site.EodMint);
    const MetrCnfgRec &m = MetrCnfg[MdlTInfo[t].Mtrs - 1];
    EXPECT_EQ(m.Tag, metr.Tag);
    EXPECT_EQ(m.Clss.ClssWord, metr.Clss.ClssWord);
    EXPECT_EQ(m.CtrlOpts, metr.CtrlOpts);
    EXPECT_FLOAT_EQ(m.RefTemp, metr.RefTemp);
    EXPECT_FLOAT_EQ(m.Strm[3].DfltKfac, metr.Strm[3].DfltKfac);
    EXPECT_EQ(PrvrCnfg.Type, prvr.Type);
    EXPECT_FLOAT_EQ(PrvrCnfg.BaseTemp, prvr.BaseTemp);
    // The link still reaches the module.
    EXPECT_EQ(PortLocl.SlavAddr, 244);
    // Slot and archive layouts came with the meters: the analysis window takes them, and the
    // project saves and loads again without a data error.
    for (int16_t n = 1; n <= MdlTInfo[t].Mtrs; ++n) {
        const MetrCnfgRec &c = MetrCnfg[n - 1];
        int16_t nStrm = 0, nSlot = 0;
        bool bHigh = false;
        EXPECT_EQ(ZpSaChek(c.SlotPrcs, c.StrmSlot, nStrm, nSlot, bHigh), QString()) << n;
        EXPECT_EQ(c.SlotPrcs, metr.SlotPrcs) << n;
        EXPECT_EQ(c.Rkiv[1].RcrdType, metr.Rkiv[1].RcrdType) << n;
        EXPECT_EQ(c.Rkiv[1].Word, metr.Rkiv[1].Word) << n;
    }
    EXPECT_EQ(MetrCnfg[0].CtrlOpts & 0x8000, 0x8000) << "meter 1 is in service";
    ASSERT_TRUE(CnfgSave(dir.filePath(QStringLiteral("hand"))));
    {
        CnfgRdr rdr;
        rdr.LoadLogPathSet(dir.filePath(QStringLiteral("hand.log")));
        EXPECT_EQ(CnfgRead(rdr, dir.filePath(QStringLiteral("hand.qmx"))), CnfgReadOk)
            << FileText(dir.filePath(QStringLiteral("hand.log"))).toStdString();
    }

    // Archives, audit scans and the event log hold records to try the windows with.
    MbusCtrl *pOcx = rig.Ocx();
    ASSERT_EQ(XferRead(nullptr, pOcx, MetrAddr(1) + 1990, 4, QString()), 0);
    EXPECT_EQ(MbusWordGet(pOcx, 2), 48);
    EXPECT_EQ(MbusWordGet(pOcx, 3), 72);
    ASSERT_EQ(XferRead(nullptr, pOcx, MetrAddr(1) + 1950, 10, QString()), 0);
    const uint32_t nClos = uint32_t(MbusLongGet(pOcx, 0)), nOpen = uint32_t(MbusLongGet(pOcx, 8));
    EXPECT_EQ(nOpen % 3600, 0u) << "the hour in progress";
    EXPECT_GE(nClos, nOpen);
    MbusTranSet(pOcx, 4, 40000, 5);
    ASSERT_EQ(XferRun(nullptr, pOcx, QString()), 0);
    EXPECT_EQ(MbusWordGet(pOcx, 0), 500);
    EXPECT_EQ(uint16_t(MbusWordGetU(pOcx, 2) - MbusWordGetU(pOcx, 4)), 40) << "events not yet downloaded";
    XferWritInit(pOcx, 382, 2);
    MbusWordPut(pOcx, 0, 1);
    MbusWordPut(pOcx, 1, 2);
    ASSERT_EQ(XferRun(nullptr, pOcx, QString()), 0);
    int nPoll = 0;
    do
        ASSERT_EQ(XferRead(nullptr, pOcx, 383, 1, QString()), 0);
    while (MbusWordGet(pOcx, 0) != 0 && ++nPoll < 10);
    EXPECT_LT(nPoll, 10) << "the audit capture completes";

    // Write access (the uploaded project has the module's name: nothing is asked), the download,
    // and the poll after it, as the Download command runs them.
    boxes.clear();
    ASSERT_TRUE(CommCnctNeed(nullptr, CnctLvlWrit, 0)) << boxes.join(QLatin1Char('|')).toStdString();
    const PjctXferRslt d = PjctDnld(nullptr, rig.Ocx(), {});
    EXPECT_EQ(d.Stat, PjctXferRslt::Done);
    EXPECT_EQ(d.AnlzFail | d.CrvgFail, 0u);
    CommCnctRlse(CnctLvlIdnt);
    EXPECT_TRUE(CommCnctNeed(nullptr, CnctLvlPoll, 0));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(MainWndwLoaded(), nullptr);

    // The monitors' reads: the site and each meter.
    EXPECT_EQ(SiteRead(nullptr, rig.Ocx()), 0);
    for (int16_t n = 1; n <= MdlTInfo[t].Mtrs; ++n)
        EXPECT_TRUE(MetrPoll(n, nullptr, rig.Ocx())) << n;
}

} // namespace
