#pragma once
// Archive tests: the module type and meter 3's module-side image as a connected module left them,
// with the daily file of a layout that holds every kind of item the decoding knows (fixture
// dictionary) or a gas meter's layout (installed dictionary).
#include "dict/DictMetr.h"
#include "history/RkivRead.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "project/StrmData.h"
#include "regmap/RegBlk.h"
#include "tests/support/ApplTest.h"

#include <QList>
#include <gtest/gtest.h>

// Record words 10.. of the fixture layout: the registers of the fixture dictionary.
inline const QList<int> RkivFixtLayo{100, -1, 102, -1, 104, -1, 106, -1, 108, 109, 110, 111, 112, 113, -1, 115, -1,
                                     -1, 1601, -1};

class RkivFixt : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        m_mdlT = MdlTCurr;
        m_appl = Appl;
        MsysInit();
        DnsUInit();
        PtfmInit();
        RegBlkInit();
        MdlTCurr.FirmVrsn = 0x0207;
        MdlTCurr.Mtrs = 16;
        MdlTCurr.Strs = 4;
        MdlTCurr.Mult = true;
        CurrMetr = 3;
        for (MetrOnlnRec &o : MetrOnln)
            o = MetrOnlnRec{};
        MetrOnlnRec &o = Onln();
        o.PollFlag = -1;
        o.Tag = QStringLiteral("FT-301");
        o.CtrlOpts = 0x8000;
        for (int f = 0; f < 2; ++f)
            RkivStatDflt(f, o.RkivStat[size_t(f)]);
        o.RkivStat[0].HedrWord = {3, 30, 35, 350, 0, 0};
        RkivStor.File = 0;
        RkivColmResize(0);
    }
    void TearDown() override
    {
        RkivColmResize(0);
        RkivStor.File = -1;
        MdlTCurr = m_mdlT;
        Appl = m_appl;
        CurrMetr = 1;
        for (MetrOnlnRec &o : MetrOnln)
            o = MetrOnlnRec{};
        ApplTest::TearDown();
    }
    static MetrOnlnRec &Onln() { return MetrOnln[2]; }
    // The daily layout of meter 3: record type and the registers of record words from the header on.
    static void Layo(int nType, const QList<int> &aReg)
    {
        RkivCnfg &r = Onln().Rkiv[0];
        r = RkivCnfg{};
        r.RcrdType = int16_t(nType);
        r.Word.fill(-1);
        const int h = nType == 1 ? 2 : nType == 2 ? 6 : (nType == 3 || nType == 4) ? 10 : 0;
        for (int j = 0; j < aReg.size(); ++j)
            r.Word[size_t(h + j)] = int16_t(aReg[j]);
    }
    static bool DictFixt() { return DictLoadFile(QStringLiteral(QMX_FIXTURES "/Rkiv/DictRkiv.dat")); }
    static bool DictReal() { return DictLoadFile(QStringLiteral(QMX_BIN_DIR "/DictMetr.dat")); }

    MdlTCurrRec m_mdlT;
    ApplGlobRec m_appl;
};

#include "tests/support/SimLink.h"

#include <QLabel>
#include <QVBoxLayout>
#include <memory>

// A window that only shows the status of its transactions.
class HistClnt : public QWidget {
public:
    HistClnt()
    {
        lblMbusStat = new QLabel(this);
        lblMbusStat->setObjectName(QStringLiteral("lblMbusStat"));
        (new QVBoxLayout(this))->addWidget(lblMbusStat);
    }
    QLabel *lblMbusStat;
};

using HistReq = SimReq;

// The simulated link, already on line (level 3).
class HistLink : public SimLink {
public:
    bool Start() { return SimLink::Start() && Bind(TmotSure, CnctLvlPoll); }
    void Stop()
    {
        SimLink::Stop();
        PortLocl = PortLoclRec{};
        BusyCnt = 0;
    }
};
