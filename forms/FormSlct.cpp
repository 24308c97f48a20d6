#include "forms/FormSlct.h"

#include "forms/FormIntf.h"
#include "model/ApplGlob.h"
#include "model/ApplNtfy.h"
#include "model/MdlType.h"
#include "model/PjctData.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

QList<QWidget *> PjctWndwOpen()
{
    if (PjctWndwList)
        return PjctWndwList();
    QList<QWidget *> list;
    auto add = [&list](QWidget *w) {
        if (w && !list.contains(w))
            list.append(w);
    };
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        add(top);
        for (QMdiArea *area : top->findChildren<QMdiArea *>())
            for (QMdiSubWindow *sub : area->subWindowList(QMdiArea::CreationOrder))
                add(sub->widget());
    }
    return list;
}

// Tells every open window through fnTell. A window may close while an earlier one is being told
// (a member can yield to the event loop), so each is held weakly.
static void PjctBrdc(void (FormIntf::*fnTell)())
{
    QList<QPointer<QWidget>> list;
    for (QWidget *w : PjctWndwOpen())
        list.append(w);
    for (const QPointer<QWidget> &w : list) {
        try {
            if (FormIntf *f = FormIf(w.data()))
                (f->*fnTell)();
        } catch (...) {
            // A window's own failure never stops the others from following the selection.
        }
    }
}

void MetrSlct(int m, bool bForced)
{
    if (m < 1 || m > MdlTCurr.Mtrs || m > MetrMax || (m == CurrMetr && !bForced))
        return;
    CurrMetr = int16_t(m);
    PjctBrdc(&FormIntf::Form_SlctMetr);
    emit ApplNtfy()->MetrSlctd(m);
}

void StrmSlct(int s)
{
    if (s < 1 || s > MdlTCurr.Strs || s > StrmMax || s == CurrStrm)
        return;
    CurrStrm = int16_t(s);
    PjctBrdc(&FormIntf::Form_SlctStrm);
    emit ApplNtfy()->StrmSlctd(s);
}

void FormNoOp(QWidget *)
{
}
