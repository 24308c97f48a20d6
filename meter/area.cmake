# The meter editors.
add_library(qmx_meter STATIC
  meter/AnlzCnfg.cpp
  meter/AnlzCnfg.h
  meter/MdlgUtil.cpp
  meter/MdlgUtil.h
  meter/MetrDlgs.cpp
  meter/MetrDlgs.h
  meter/MetrEdit.cpp
  meter/MetrEdit.h
  meter/MetrFld.cpp
  meter/MetrFld.h
  meter/MetrText.cpp
  meter/MetrText.h
  meter/RkivWork.cpp
  meter/RkivWork.h
  meter/frmAnalysis.cpp
  meter/frmAnalysis.h
  meter/frmCnfgAnlz.cpp
  meter/frmCnfgAnlz.h
  meter/frmCnfgMetr.cpp
  meter/frmCnfgMetr.h
  meter/frmCnfgMetrFld.cpp
  meter/frmCnfgRkiv.cpp
  meter/frmCnfgRkiv.h
  meter/frmCrvg.cpp
  meter/frmCrvg.h
  meter/frmDfme.cpp
  meter/frmDfme.h
  meter/frmDmtr.cpp
  meter/frmDmtr.h
  meter/frmIdntMetr.cpp
  meter/frmIdntMetr.h
  meter/frmRaSl.cpp
  meter/frmRaSl.h
  meter/frmRkivAddr.cpp
  meter/frmRkivAddr.h
)
target_include_directories(qmx_meter PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(qmx_meter PUBLIC qmx_core qmx_link)
