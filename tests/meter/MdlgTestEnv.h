#pragma once
// A project of a chosen module type with its reference tables, from the program's start-up state.
#include "ApplGlob.h"
#include "ApplTest.h"
#include "MdlType.h"
#include "MetrClss.h"
#include "MsysInfo.h"
#include "PjctData.h"
#include "SeamRec.h"
#include "WdgtUtil.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

// Row of the module type with that menu text; -1 when none.
inline int MdlTNamed(const QString &sName)
{
    for (int t = 1; t < MdlTCnt; ++t)
        if (MdlTInfo[t].Name == sName)
            return t;
    return -1;
}

inline int MdlTOf(const QString &sPtfm, int32_t nFirm, int nStrs)
{
    for (int t = 1; t < MdlTCnt; ++t)
        if (MdlTInfo[t].PtfmCode == sPtfm && MdlTInfo[t].FirmVrsn == nFirm && MdlTInfo[t].Strs == nStrs)
            return t;
    return -1;
}

class MdlgTest : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        MsysInit();
        DnsUInit();
        PtfmInit();
        ASSERT_TRUE(MdlTLoad(QStringLiteral(QMX_BIN_DIR "/ProcType.dat")));
        New(QStringLiteral("16 Meters, 4 Streams (Firmware 2.07)"));
    }
    void New(const QString &sType)
    {
        const int t = MdlTNamed(sType);
        ASSERT_GE(t, 1) << sType.toStdString();
        PjctNew(t);
        PjctChngFlag = false;
    }
    void NewOf(const QString &sPtfm, int32_t nFirm, int nStrs)
    {
        const int t = MdlTOf(sPtfm, nFirm, nStrs);
        ASSERT_GE(t, 1);
        PjctNew(t);
        PjctChngFlag = false;
    }
    // Meter m reclassified (and reset to the class's defaults the way the meter window does).
    static void Clss(int m, int16_t nWord, int16_t nGrup)
    {
        MetrCnfgRec &mc = MetrCnfg[m - 1];
        mc.Clss.ClssWord = nWord;
        mc.Clss.PrdGrup = nGrup;
        ClassDcod(mc.Clss);
        UnitDflt(mc.Unit, MdlTCurr.MdlTIndx, mc.Clss);
    }
};

// Shows a window and makes it the active one, so that it takes the focus as the user's would.
inline void Up(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}
