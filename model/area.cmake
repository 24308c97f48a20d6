# The program-wide records: the project and on-line records, module types, measurement and unit
# tables, the link state, the notifier, and the texts of numbers and units.
add_library(qmx_model STATIC
  model/ApplGlob.cpp
  model/ApplGlob.h
  model/ApplNtfy.cpp
  model/ApplNtfy.h
  model/DomnText.cpp
  model/DomnText.h
  model/EntrNmbr.cpp
  model/EntrNmbr.h
  model/HistStor.h
  model/IsclTabl.cpp
  model/IsclTabl.h
  model/LinkSesn.cpp
  model/LinkSesn.h
  model/LinkState.cpp
  model/LinkState.h
  model/LogCat.cpp
  model/LogCat.h
  model/MdlType.cpp
  model/MdlType.h
  model/MetrClss.cpp
  model/MetrClss.h
  model/MsysInfo.cpp
  model/MsysInfo.h
  model/OnlnData.cpp
  model/OnlnData.h
  model/PinpText.cpp
  model/PinpText.h
  model/PjctData.h
  model/PlcgTabl.cpp
  model/PlcgTabl.h
  model/PrntJob.h
  model/RkivTabl.cpp
  model/RkivTabl.h
  model/RmapTabl.cpp
  model/RmapTabl.h
  model/RptText.cpp
  model/RptText.h
  model/UnitUtil.cpp
  model/UnitUtil.h
  model/XferText.h
)
target_link_libraries(qmx_model PUBLIC qmx_platform)
