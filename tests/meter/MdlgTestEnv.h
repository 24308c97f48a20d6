#pragma once
// The meter dialogs' tests: the meter window's fixture with a new project of a module type named
// by its menu text.
#include "model/ApplGlob.h"
#include "model/MdlType.h"
#include "model/MetrClss.h"
#include "model/MsysInfo.h"
#include "model/PjctData.h"
#include "project/PjctOper.h"
#include "tests/meter/MetrTestEnv.h"
#include "tests/support/SeamRec.h"
#include "tests/support/WdgtUtil.h"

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

class MdlgTest : public MetrWndwTest {
protected:
    void SetUp() override
    {
        MetrWndwTest::SetUp();
        New(QStringLiteral("16 Meters, 4 Streams (Firmware 2.07)"));
    }
    using MetrWndwTest::New;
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
};

// Shows a window and makes it the active one, so that it takes the focus as the user's would.
inline void Up(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}
