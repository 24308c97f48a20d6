# Archives, audit scans and the event log.
add_library(qmx_history STATIC
  history/AudtRead.cpp
  history/AudtRead.h
  history/AudtRpt.cpp
  history/AudtRpt.h
  history/EvlgDcod.cpp
  history/EvlgDcod.h
  history/EvlgRpt.cpp
  history/EvlgRpt.h
  history/EvlgXchg.cpp
  history/EvlgXchg.h
  history/HistBind.cpp
  history/HistBind.h
  history/HistCtrl.cpp
  history/HistCtrl.h
  history/RkivRead.cpp
  history/RkivRead.h
  history/RkivRpt.cpp
  history/RkivRpt.h
  history/frmArbi.cpp
  history/frmArbi.h
  history/frmAudt.cpp
  history/frmAudt.h
  history/frmAudtDetl.cpp
  history/frmAudtDetl.h
  history/frmEvlg.cpp
  history/frmEvlg.h
  history/frmRkiv.cpp
  history/frmRkiv.h
  history/frmRkivPlot.cpp
  history/frmRkivPlot.h
)
target_link_libraries(qmx_history PUBLIC qmx_link qmx_projfile qmx_editors qmx_dict)
