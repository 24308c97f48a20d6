# The Modbus dictionary window and PLC tag generation.
add_library(qmx_plctags STATIC
  plctags/DictNode.cpp
  plctags/DictNode.h
  plctags/QntmDict.cpp
  plctags/QntmDict.h
  plctags/TagFile.cpp
  plctags/TagFile.h
  plctags/frmDictDspl.cpp
  plctags/frmDictDspl.h
  plctags/frmPlcTagGn.cpp
  plctags/frmPlcTagGn.h
)
target_link_libraries(qmx_plctags PUBLIC qmx_dict qmx_forms)
