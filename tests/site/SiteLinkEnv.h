#pragma once
// The area's windows against the simulated module: the project transfer rig (main window, serial
// control bound to the connection manager, a module of the project's type on COM3), the area's
// windows registered, message boxes answered Yes unless a test scripts them, and the window under
// test closed before the rig goes down.
#include "site/SiteForm.h"
#include "tests/site/SiteTestEnv.h"

#include "tests/support/SeamRec.h"
#include "tests/support/SimProg.h"

#include <QPointer>

class SiteRig : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        ASSERT_TRUE(m_rig.Init());
        SiteFormReg();
        m_box.nDflt = vbYes;
    }
    void TearDown() override
    {
        Close();
        m_rig.Term();
        ApplTest::TearDown();
    }
    void Close()
    {
        if (m_pForm)
            m_pForm->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    SimProg m_rig;
    MsgBoxRec m_box;
    QPointer<QWidget> m_pForm;
};
