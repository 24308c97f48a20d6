/*
 * Keeps a count of live guards and one stop flag shared by them all. The constructor takes what
 * nHold names, and the destructor returns it.
 */
#include "forms/CmndGard.h"
#include "project/PjctOper.h"

#include "forms/FormUtil.h"
#include "forms/frmMain_MDI.h"
#include "forms/frmTrak.h"
#include "model/ApplGlob.h"
#include "model/PjctData.h"

#include <QTimer>
#include <QWidget>

namespace {
int32_t CmndLive = 0;
bool CmndStop = false;
} // namespace

CmndGard::CmndGard(QWidget *pForm, unsigned nHold) : m_pForm(pForm), m_bForm(pForm != nullptr), m_nHold(nHold)
{
    ++CmndLive;
    FormCmndBgin(pForm, m_nHold & HoldRfse);
    if (m_nHold & HoldBusy)
        BusyIncr();
    if (m_nHold & HoldMenu)
        MenuLock(1);
}

CmndGard::~CmndGard()
{
    if ((m_nHold & HoldTrak) && TrakForm())
        TrakTerm();
    if (m_sCptnEnd)
        MainCptn(*m_sCptnEnd);
    if (m_nHold & HoldMenu)
        MenuLock(-1);
    if (m_nHold & HoldBusy)
        BusyDecr();
    if (m_pForm)
        FormCmndEnd(m_pForm, m_nHold & HoldRfse);
    // Done last, so the main window's due close is looked at only after the final command has
    // given everything back and the stop flag is cleared.
    if (--CmndLive == 0) {
        CmndStop = false;
        MainWndwClosDue();
    }
}

bool CmndGard::Gone() const
{
    // m_bForm tells a guard made without a window, which never reports Gone, from one whose window
    // was destroyed and whose QPointer has become null.
    return m_bForm && (CmndStop || !m_pForm || FormClosPend(m_pForm) || FormGone(m_pForm));
}

void CmndGard::Cptn(const QString &sRun, const QString &sEnd)
{
    MainCptn(sRun);
    m_sCptnEnd = sEnd;
}

bool CmndRuns(const QWidget *pForm)
{
    return FormCmndRuns(pForm);
}

bool CmndClosPend(const QWidget *pForm)
{
    return FormClosPend(pForm);
}

int32_t CmndCount()
{
    return CmndLive;
}

void CmndStopAll()
{
    if (CmndLive > 0)
        CmndStop = true;
}

bool CmndStopAskd()
{
    return CmndStop;
}
