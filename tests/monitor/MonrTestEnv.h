#pragma once
// Shared set-up of the monitor tests: the program loaded from the installed data files, a pinned
// locale and clock, the main window with the monitors registered, a project of a chosen module type
// and meters of chosen kinds in the module's images. MonrLink adds the simulated module on COM3,
// the serial control bound to the connection manager and the link standing at level 3.
#include "editors/FormReg.h"
#include "forms/FormName.h"
#include "forms/FormUtil.h"
#include "forms/frmMain_MDI.h"
#include "link/CommCnct.h"
#include "link/LinkForm.h"
#include "link/MbusUtil.h"
#include "link/MetrSync.h"
#include "link/MetrXfer.h"
#include "link/SiteXfer.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/MetrClss.h"
#include "model/MsysInfo.h"
#include "model/PjctData.h"
#include "model/UnitUtil.h"
#include "monitor/MonrReg.h"
#include "platform/LoclFacts.h"
#include "platform/LumoUtl.h"
#include "platform/MbusCtrl.h"
#include "platform/PrntSink.h"
#include "project/PjctOper.h"
#include "projfile/PrntPage.h"
#include "regmap/RegBlk.h"
#include "tests/modsim/SimIdnt.h"
#include "tests/modsim/SimMdul.h"
#include "tests/modsim/SimMonr.h"
#include "tests/support/ApplTest.h"
#include "tests/support/PrntSinkFwd.h"
#include "tests/support/ProgLoad.h"
#include "tests/support/SeamRec.h"
#include "tests/support/SimLink.h"
#include "tests/support/WdgtUtil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// Classification words: bit 0 linear, 1 US, 2 relative density, 3 API, 4 flow-rate or frequency
// input.
enum : int16_t { ClssLinr = 0x01, ClssUs = 0x02, ClssRd = 0x04, ClssApi = 0x08, ClssIntg = 0x10 };

class MonrTest : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        ASSERT_TRUE(ProgLoad(false));
        LoclPin(QStringLiteral(","), QStringLiteral("."), true);
        LumoDttmSysFix(LumoDttmPak("2010-03-15.14:05:09"));
    }
    void TearDown() override
    {
        LumoDttmSysFix(0);
        LoclPin(QStringLiteral(","), QStringLiteral("."), true);
        ApplTest::TearDown();
    }

public:
    // The separators the reports use, and the language of their spellings.
    static void LoclPin(const QString &sListSep, const QString &sDcml, bool bUs)
    {
        Appl.ListSep = sListSep;
        Appl.DcmlSymb = sDcml;
        Appl.UsEnglish = bUs;
        Appl.LangId = bUs ? 1033 : 2057;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        MsysInit();
    }

    // A new project of the module type with these codes and firmware, as identified on line.
    static void PjctOf(int16_t nCode1, int16_t nCode2, int32_t nVrsn)
    {
        const int16_t t = MdlTFind(nCode1, nCode2, nVrsn);
        ASSERT_NE(t, 0);
        PjctNew(t);
        OnlnDataClr();
        for (int m = 1; m <= MetrMax; ++m) {
            MetrOnln[m - 1] = MetrOnlnRec{};
            MetrOnlnCopy(m);
        }
        SiteImage.MdlTIndx = t;
        SiteImage.SiteName = QStringLiteral("North Terminal");
        SiteImage.PjctName = QStringLiteral("Station 7");
    }

    // Meter m as the module reports it: its classification, product group, tag and enable bit.
    static void MetrKind(int m, int16_t nClss, int16_t nGrup, const QString &sTag, bool bEnab = true)
    {
        MetrOnlnRec &o = MetrOnln[m - 1];
        o.Clss.ClssWord = nClss;
        o.Clss.PrdGrup = nGrup;
        ClassDcod(o.Clss);
        UnitDflt(o.Unit, MdlTCurr.MdlTIndx, o.Clss);
        o.Tag = sTag;
        o.CtrlOpts = bEnab ? 0x8000 : 0;
        o.PollFlag = -1;
    }

    // The main window with the monitors registered.
    static void MainOpen()
    {
        ProgMain();
        EdtrFormReg();
        MonrFormReg();
        MainWndw()->show();
    }

    // Compares with a golden file in tests/fixtures/Monr; QMX_GOLDEN_WRITE=1 writes it instead.
    static void Golden(const QString &sText, const char *pName)
    {
        const QString sPath = QStringLiteral(QMX_FIXTURES "/Monr/") + QLatin1String(pName);
        if (qEnvironmentVariableIsSet("QMX_GOLDEN_WRITE")) {
            QFile f(sPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(sText.toUtf8());
            return;
        }
        QFile f(sPath);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << pName;
        EXPECT_EQ(sText, QString::fromUtf8(f.readAll())) << pName;
    }
};

using MonrReq = SimReq;

class MonrLink : public MonrTest {
protected:
    void SetUp() override
    {
        MonrTest::SetUp();
        MainOpen();
        m_link.Bind();
        LinkSesn.Poll.SiteRead = SiteRead;
        LinkSesn.Poll.MetrPoll = MetrPoll;
    }
    void TearDown() override
    {
        ApplStateLeft();
        m_link.Stop();
        MonrTest::TearDown();
    }

    // A project of that type and a module of it on COM3; the link stands at level 3 with the
    // images as PjctOf leaves them, unless bOnln asks for the connection manager to go on line.
    void Start(int16_t nCode1, int16_t nCode2, int32_t nVrsn, bool bOnln = false)
    {
        PjctOf(nCode1, nCode2, nVrsn);
        ASSERT_TRUE(m_link.Start()) << m_sim.Error().toStdString();
        SimIdntRec idnt;
        idnt.ProdCod1 = uint16_t(nCode1);
        idnt.ProdCod2 = uint16_t(nCode2);
        idnt.FirmCode = uint16_t(nVrsn);
        idnt.Grnt = 3;
        SimMdulInstall(m_sim, idnt, MdlTCurr.Mtrs, MdlTCurr.Strs);
        SimMonrCmdInstall(m_sim);
        SiteCnfg.SlavPrim = 1;
        m_link.PortPut(PortLocl, 1, SimLink::TmotSure);
        PortLocl.CnctLvl = CnctLvlPort;
        ASSERT_TRUE(MbusPortCnfg(Ocx(), PortLocl));
        if (bOnln) {
            ASSERT_TRUE(CommCnctNeed(nullptr, CnctLvlPoll, MdlTCurr.MdlTIndx));
        } else {
            PortLocl.CnctLvl = CnctLvlPoll;
        }
        m_sim.LogClr();
    }

    // The requests the module saw, once it has logged at least nWant of them.
    QList<MonrReq> Reqs(int nWant = 0) const { return m_link.Reqs(nWant, 3000); }

    // The data words of the writes (function 16) the module saw, in order.
    QList<uint16_t> Data() const
    {
        QList<uint16_t> a;
        for (const ModSimTran &t : m_sim.Log())
            for (int i = 0; t.nFctn == 16 && i < t.nQnty && 8 + 2 * i < t.bRaw.size(); ++i)
                a.append(uint16_t(uint8_t(t.bRaw[7 + 2 * i]) << 8 | uint8_t(t.bRaw[8 + 2 * i])));
        return a;
    }

    // Runs the event loop until fnDone holds or nMs pass.
    static bool Wait(const std::function<bool()> &fnDone, int nMs = 30000)
    {
        QElapsedTimer t;
        t.start();
        while (!fnDone() && t.elapsed() < nMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return fnDone();
    }

    MbusCtrl *Ocx() const { return m_link.Ocx(); }

    SimLink m_link;
    ModSim &m_sim = m_link.sim;
};
