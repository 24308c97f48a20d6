# The shared dialogs: option bits, one-of-N choices, input scaling, PLC groups, the log file.
add_library(qmx_editors STATIC
  editors/FormReg.cpp
  editors/FormReg.h
  editors/frmBmap.cpp
  editors/frmBmap.h
  editors/frmEnum.cpp
  editors/frmEnum.h
  editors/frmIscl.cpp
  editors/frmIscl.h
  editors/frmLogf.cpp
  editors/frmLogf.h
  editors/frmPlcG.cpp
  editors/frmPlcG.h
)
target_link_libraries(qmx_editors PUBLIC qmx_forms)
