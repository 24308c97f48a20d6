// The window registry: the makers by name, and the windows opened through them.
#include "forms/FormPriv.h"
#include "forms/FormUtil.h"

#include "forms/frmMain_MDI.h"
#include "model/ApplGlob.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace {
QHash<QString, FormMaker> &Makers()
{
    static QHash<QString, FormMaker> h;
    return h;
}
} // namespace

void FormMakerSet(const QString &sName, FormMaker fnMake)
{
    if (fnMake)
        Makers().insert(sName, std::move(fnMake));
    else
        Makers().remove(sName);
    if (frmMain_MDI *pMain = MainWndwLoaded())
        pMain->MenuRfsh();
}

bool FormMakerHas(const QString &sName)
{
    return Makers().contains(sName);
}

QWidget *FormFind(const QString &sName)
{
    if (frmMain_MDI *pMain = MainWndwLoaded()) {
        for (QMdiSubWindow *pSub : pMain->MdiArea()->subWindowList()) {
            QWidget *p = pSub->widget();
            // A window closed moments ago is on its way out (closing took its delete-on-close
            // mark): not the one to show again.
            if (p && p->objectName() == sName && !(p->isHidden() && !p->testAttribute(Qt::WA_DeleteOnClose)))
                return p;
        }
    }
    for (QWidget *p : QApplication::topLevelWidgets())
        if (p->objectName() == sName && !qobject_cast<QMdiSubWindow *>(p))
            return p;
    return nullptr;
}

bool FormIsOpen(const QString &sName)
{
    const QWidget *w = FormFind(sName);
    if (!w)
        return false;
    // A window that closed is hidden itself (its frame may only be hidden for a while, and a
    // minimised frame hides the window it holds).
    if (auto *pSub = qobject_cast<const QMdiSubWindow *>(w->parentWidget()); pSub && pSub->isMinimized())
        return true;
    return !w->isHidden();
}

QStringList FormMakerList()
{
    QStringList l = Makers().keys();
    l.sort();
    return l;
}

static void FormMiss(const QString &sName)
{
    if (FormMissHook)
        FormMissHook(sName);
}

QWidget *FormOpen(const QString &sName)
{
    const auto it = Makers().constFind(sName);
    if (it == Makers().constEnd()) {
        FormMiss(sName);
        return nullptr;
    }
    BusyGard busy;
    frmMain_MDI *pMain = MainWndwLoaded();
    QMdiSubWindow *pOpnr = pMain ? pMain->MdiArea()->currentSubWindow() : nullptr;
    QWidget *pForm = FormFind(sName);
    if (!pForm) {
        pForm = (*it)();
        if (pForm) {
            if (pForm->objectName().isEmpty())
                pForm->setObjectName(sName);
            pForm->setAttribute(Qt::WA_DeleteOnClose);
            // Dialogs and other top-level windows stay on their own; the rest live in the client area
            // (on their own too while there is no main window, as in a window's own tests).
            if (pMain && FormIsChld(pForm)) {
                QMdiSubWindow *pSub = pMain->MdiArea()->addSubWindow(pForm);
                pSub->setAttribute(Qt::WA_DeleteOnClose);
                GrowWatch(pSub);
                FormFrmeSet(pForm, pSub);
                FormMnemWatch(pForm);
                pSub->adjustSize();
                const QVariant vx = pForm->property("FormPlaceX"), vy = pForm->property("FormPlaceY");
                if (vx.isValid() && vy.isValid())
                    FormPlace(pForm, int16_t(vx.toInt()), int16_t(vy.toInt()));
                pSub->show();
            } else {
                pForm->show();
            }
        }
    }
    if (pForm) {
        FormOpenCount();
        if (auto *pSub = qobject_cast<QMdiSubWindow *>(pForm->parentWidget())) {
            if (pOpnr && pOpnr != pSub)
                FormOpnrSet(pForm, pOpnr);
            // A window it hid comes back with its frame, in front of the others.
            pForm->show();
            pSub->showNormal();
            pSub->raise();
            if (pMain)
                pMain->MdiArea()->setActiveSubWindow(pSub);
        } else {
            pForm->show();
            pForm->raise();
            pForm->activateWindow();
        }
        pForm->setFocus();
    }
    return pForm;
}

int FormOpenModal(const QString &sName)
{
    const auto it = Makers().constFind(sName);
    if (it == Makers().constEnd()) {
        FormMiss(sName);
        return -1;
    }
    QPointer<QWidget> pForm = (*it)();
    if (!pForm)
        return -1;
    if (pForm->objectName().isEmpty())
        pForm->setObjectName(sName);
    OpnrGard opnr;
    int nRslt = 0;
    if (auto *pDlg = qobject_cast<QDialog *>(pForm.data())) {
        nRslt = pDlg->exec();
    } else {
        pForm->setAttribute(Qt::WA_DeleteOnClose, false);
        pForm->setWindowFlag(Qt::Window, true);
        pForm->setWindowModality(Qt::ApplicationModal);
        QEventLoop loop;
        // Closing hides the window; a window that deletes itself ends the wait as well.
        struct CloseSpy : QObject {
            QEventLoop *pLoop;
            explicit CloseSpy(QEventLoop *p) : pLoop(p) {}
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Hide)
                    pLoop->quit();
                return false;
            }
        } spy(&loop);
        pForm->installEventFilter(&spy);
        QObject::connect(pForm.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
        pForm->show();
        if (pForm->isVisible())
            loop.exec();
        if (pForm)
            pForm->removeEventFilter(&spy);
    }
    delete pForm.data();
    return nRslt;
}

const char *const FormBindName[FormBindCount] = {"frmCnfgMetr", "frmOvrl", "frmMtrd", "frmRkiv", "frmAudtDetl"};

void FormBind()
{
    for (int i = 0; i < FormBindCount; ++i)
        FormBound[i] = FormMakerHas(QString::fromLatin1(FormBindName[i]));
}
