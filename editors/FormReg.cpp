// The shared dialogs, made by name like every area's windows.
#include "editors/FormReg.h"
#include "editors/frmBmap.h"
#include "editors/frmEnum.h"
#include "editors/frmIscl.h"
#include "editors/frmLogf.h"
#include "editors/frmPlcG.h"
#include "forms/FormName.h"
#include "forms/FormUtil.h"
#include "platform/MsgBox.h"

namespace {
// The option-bit editor opened on its own shows a blank record; its callers go through BmapEdit.
template <class T> QWidget *BmapMake()
{
    auto *p = new T;
    BmapDefn d;
    BmapDefnInit(d);
    p->ShowDefn(d);
    return p;
}
} // namespace

void EdtrFormReg()
{
    DlgTitlFitInstall();
    FormMakerSet(FormName::frmBmap, [] { return BmapMake<frmBmap>(); });
    FormMakerSet(FormName::frmBmap_Mod, [] { return BmapMake<frmBmap_Mod>(); });
    FormMakerSet(FormName::frmEnum, [] { return new frmEnum; });
    FormMakerSet(FormName::frmIscl, [] { return new frmIscl; });
    FormMakerSet(FormName::frmPlcG, [] { return new frmPlcG; });
    FormMakerSet(FormName::frmLogf, [] { return new frmLogf; });
}
