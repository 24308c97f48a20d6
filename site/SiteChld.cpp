/*
 * Gives child windows a shared life cycle: activation applies the link settings, focus shows a
 * control's note, and closing or destruction detaches from the link and frees the menu lock.
 */
#include "site/SiteChld.h"

#include "forms/FormUtil.h"
#include "link/CommCnct.h"
#include "model/ApplGlob.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiSubWindow>

SiteChld::SiteChld(const char *pName, const QString &sCptn, bool bLock, QWidget *pParent)
    : QWidget(pParent)
{
    FormActvBind(this, [this] { FormActv(); });
    setObjectName(QLatin1String(pName));
    setWindowTitle(sCptn);
    if (bLock)
        m_lock.emplace();
}

SiteChld::~SiteChld()
{
    FormUnld();
}

void SiteChld::FormUnld()
{
    // A closed window is also destroyed later, so both paths arrive here and only the first may
    // act.
    if (m_bUnld)
        return;
    m_bUnld = true;
    MbusDscn();
    m_lock.reset();
}

void SiteChld::closeEvent(QCloseEvent *e)
{
    FormUnld();
    QWidget::closeEvent(e);
}


void SiteChld::FormActv()
{
    if (!m_bUnld)
        MbusCnfg(this);
}

void SiteChld::NoteSet(QWidget *p, const QString &sNote)
{
    m_aNote.insert(p, sNote);
    p->installEventFilter(this);
}

bool SiteChld::eventFilter(QObject *o, QEvent *e)
{
    // lblNote stays null until a derived window sets it.
    if (e->type() == QEvent::FocusIn && lblNote) {
        const auto it = m_aNote.constFind(o);
        if (it != m_aNote.constEnd())
            lblNote->setText(*it);
    }
    return QWidget::eventFilter(o, e);
}
