/*
 * Reaches the result views by window name through the form registry and holds no pointers to them,
 * so a view that is not loaded is simply not found. The name table is indexed by PrvgViewIndx and
 * must keep that order, and PrvgViewReg must run before a view can be made on demand.
 */
#include "proving/PrvgView.h"

#include "forms/FormIntf.h"
#include "forms/FormName.h"
#include "forms/FormUtil.h"
#include "proving/frmVRsl.h"

#include <QWidget>

const QString PrvgViewName[PrvgViewCount] = {FormName::frmVRslRept, FormName::frmVRslPinp, FormName::frmVRslPuls,
                                             FormName::frmVRslCalc};

bool PrvgViewIsOpen(int nView)
{
    return nView >= 0 && nView < PrvgViewCount && FormIsOpen(PrvgViewName[nView]);
}

void PrvgViewRfshOne(int nView, bool bFmat)
{
    if (!PrvgViewIsOpen(nView))
        return;
    // A view that cannot refresh is passed over: the poll goes on.
    if (FormIntf *f = FormIf(FormFind(PrvgViewName[nView])))
        f->Form_Rfsh(bFmat);
}

void PrvgViewRfsh(bool bFmat)
{
    for (int v = PrvgViewRept; v < PrvgViewCount; ++v)
        PrvgViewRfshOne(v, bFmat);
}

void PrvgViewClos(int nFrst)
{
    // The report has index 0, so counting down closes it last; called with PrvgViewPinp, the loop
    // stops at 1 and leaves it open.
    for (int v = PrvgViewCount - 1; v >= nFrst; --v)
        if (QWidget *p = FormFind(PrvgViewName[v]))
            p->close();
}

bool PrvgViewOpen(int nView)
{
    return nView >= 0 && nView < PrvgViewCount && FormOpen(PrvgViewName[nView]);
}

void PrvgViewReg()
{
    FormMakerSet(PrvgViewName[PrvgViewRept], [] { return new frmVRslRept; });
    FormMakerSet(PrvgViewName[PrvgViewPinp], [] { return new frmVRslPinp; });
    FormMakerSet(PrvgViewName[PrvgViewPuls], [] { return new frmVRslPuls; });
    FormMakerSet(PrvgViewName[PrvgViewCalc], [] { return new frmVRslCalc; });
}
