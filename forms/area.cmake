# The window framework: window set-up, lifetime, event filters, colour presets, the window
# registry, the control kit, the command guard, the main window and the progress window.
add_library(qmx_forms STATIC
  forms/AboutCall.cpp
  forms/AboutCall.h
  forms/CmndGard.cpp
  forms/CmndGard.h
  forms/CtrlFit.cpp
  forms/CtrlFit.h
  forms/CtrlKit.cpp
  forms/CtrlKit.h
  forms/EntryUtil.cpp
  forms/EntryUtil.h
  forms/FormFltr.cpp
  forms/FormIntf.cpp
  forms/FormIntf.h
  forms/FormLife.cpp
  forms/FormName.h
  forms/FormPriv.h
  forms/FormRgst.cpp
  forms/FormSlct.cpp
  forms/FormSlct.h
  forms/FormStyl.cpp
  forms/FormUtil.h
  forms/GridCtrl.cpp
  forms/GridCtrl.h
  forms/SpinBtn.cpp
  forms/SpinBtn.h
  forms/frmMain_MDI.cpp
  forms/frmMain_MDI.h
  forms/frmTrak.cpp
  forms/frmTrak.h
)
target_link_libraries(qmx_forms PUBLIC qmx_project)
