# The project file's reader and writer, Load/Save and the reports.
add_library(qmx_projfile STATIC
  projfile/CnfgLoad.cpp
  projfile/CnfgRdr.cpp
  projfile/CnfgRead.cpp
  projfile/CnfgRead.h
  projfile/CnfgScript.h
  projfile/CnfgSect.h
  projfile/CnfgTabl.h
  projfile/CnfgText.cpp
  projfile/CnfgText.h
  projfile/CnfgWrit.cpp
  projfile/PrntCnfg.cpp
  projfile/PrntCnfg.h
  projfile/PrntMetr.cpp
  projfile/PrntPage.cpp
  projfile/PrntPage.h
  projfile/PrntPrvr.cpp
  projfile/PrntSite.cpp
  projfile/frmPrnt.cpp
  projfile/frmPrnt.h
)
target_link_libraries(qmx_projfile PUBLIC qmx_dict qmx_forms)
