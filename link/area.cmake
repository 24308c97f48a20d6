# Modbus access, the connection manager, identification and passwords, codecs and transfers.
add_library(qmx_link STATIC
  link/AnlzXfer.cpp
  link/AnlzXfer.h
  link/CnfgCdec.cpp
  link/CnfgCdec.h
  link/CommCnct.cpp
  link/CommCnct.h
  link/LinkForm.cpp
  link/LinkForm.h
  link/MbusUtil.cpp
  link/MbusUtil.h
  link/MdulVrfy.cpp
  link/MdulVrfy.h
  link/MetrPart.cpp
  link/MetrPart.h
  link/MetrSync.cpp
  link/MetrSync.h
  link/MetrXfer.cpp
  link/MetrXfer.h
  link/PjctXfer.cpp
  link/PjctXfer.h
  link/PortPanl.cpp
  link/PortPanl.h
  link/PrvgRead.cpp
  link/PrvgRead.h
  link/PrvrXfer.cpp
  link/PrvrXfer.h
  link/RmapXfer.cpp
  link/RmapXfer.h
  link/SiteXfer.cpp
  link/SiteXfer.h
  link/XferTran.cpp
  link/XferTran.h
  link/frmMbusMstr.cpp
  link/frmMbusMstr.h
  link/frmPortLocl.cpp
  link/frmPortLocl.h
  link/frmPswd.cpp
  link/frmPswd.h
)
target_include_directories(qmx_link PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(qmx_link PUBLIC qmx_core)
