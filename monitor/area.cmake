# The on-line monitors.
add_library(qmx_monitor STATIC
  monitor/MonrReg.cpp
  monitor/MonrReg.h
  monitor/MonrRpt.cpp
  monitor/MonrRpt.h
  monitor/MonrUtil.cpp
  monitor/MonrUtil.h
  monitor/MtrdDetl.cpp
  monitor/MtrdDetl.h
  monitor/MtrdRpt.cpp
  monitor/MtrdRow.cpp
  monitor/MtrdRow.h
  monitor/OvrlRow.cpp
  monitor/OvrlRow.h
  monitor/frmAcma.cpp
  monitor/frmAcma.h
  monitor/frmCkAl.cpp
  monitor/frmCkAl.h
  monitor/frmMtrd.cpp
  monitor/frmMtrd.h
  monitor/frmOvrl.cpp
  monitor/frmOvrl.h
  monitor/frmPvin.cpp
  monitor/frmPvin.h
)
target_link_libraries(qmx_monitor PUBLIC qmx_link qmx_projfile qmx_editors)
