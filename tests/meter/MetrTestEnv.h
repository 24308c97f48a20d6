#pragma once
// A project of a chosen module type with its reference tables, and the widget helpers the meter
// window tests share.
#include "ApplGlob.h"
#include "MdlType.h"
#include "MetrClss.h"
#include "MsysInfo.h"
#include "PjctData.h"
#include "SeamRec.h"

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

class MetrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MsysInit();
        DnsUInit();
        PtfmInit();
        ASSERT_TRUE(MdlTLoad(QStringLiteral(QMX_BIN_DIR "/ProcType.dat")));
        MainCptnShow = nullptr;
        PjctWndwList = nullptr;
        New(QStringLiteral("16 Meters, 4 Streams (Firmware 2.07)"));
    }
    void TearDown() override
    {
        CurrMetr = 1;
        CurrStrm = 1;
        PjctChngFlag = false;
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

template <class T> T *Ctl(QWidget *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

inline void Up(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// Types into a box and commits with Enter.
inline void Entr(QLineEdit *e, const QString &text)
{
    e->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
}
