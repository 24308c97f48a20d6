/*
 * Starts a blank project and carries project-wide changes to the rest of the program: the changed
 * state, the window caption and the current meter and stream. The functions update the shared
 * globals first and notify afterwards. A selection goes to the open windows through FormIntf and
 * then out as an ApplNtfy signal.
 */
#include "PjctData.h"

#include "ApplGlob.h"
#include "ApplNtfy.h"
#include "FormIntf.h"
#include "FormUtil.h"
#include "LumoUtl.h"
#include "MdlType.h"
#include "MetrClss.h"
#include "RmapTabl.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

void PjctRset()
{
    SiteDflt();
    RmapCler();
    for (int m = 1; m <= MetrMax; ++m) {
        // The class has to be reset first, because MetrDflt derives its values from it.
        ClassRset(MetrCnfg[m - 1].Clss);
        MetrDflt(m);
    }
    PrvrClassRset();
    PrvrDflt();
}

void PjctNew(int nMdlT)
{
    MdlTSlct(int16_t(nMdlT));
    PjctRset();
    PjctPath.clear();
    PjctDspl = QStringLiteral("(new file)");
    PjctChngFlag = false;
    LoadIncm = false;
    UpldIncm = false;
    // Emitted last, so that receivers find the path, description and flags of the new project in
    // place.
    emit ApplNtfy()->PjctNewDone();
}

QString MainCptnText(const QString &sSufx)
{
    QString sTail = sSufx;
    // An incomplete load outranks an incomplete upload, and either one replaces the caller's
    // suffix.
    if (LoadIncm)
        sTail = QStringLiteral(" (file load was incomplete)");
    else if (UpldIncm)
        sTail = QStringLiteral(" (upload was incomplete)");
    return ApplName + QStringLiteral("  -  ") + MdlTCurr.Desc + QLatin1Char(' ') + PjctDspl + sTail;
}

void MainCptn(const QString &sSufx)
{
    const QString sCptn = MainCptnText(sSufx);
    emit ApplNtfy()->CptnChng(sCptn);
}

void PjctChng()
{
    // Cleared before the caption is built, since MainCptnText would otherwise show the incomplete
    // notice instead of " (changed)".
    LoadIncm = false;
    UpldIncm = false;
    if (!PjctChngFlag) {
        PjctChngFlag = true;
        MainCptn(QStringLiteral(" (changed)"));
    }
    // The time is renewed on every call, the caption only on the first change.
    SiteCnfg.ChngTime = LumoDttmSys();
    SiteCnfg.ChngTimeText = DttmText(SiteCnfg.ChngTime);
}

QList<QWidget *> PjctWndwOpen()
{
    // When PjctWndwList is set, its answer replaces the search below altogether.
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
    // bForced lets the current meter be announced again; it does not lift the range limits.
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
