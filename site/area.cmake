# The site, port, remap and prover editors.
add_library(qmx_site STATIC
  site/PrvrEdit.cpp
  site/PrvrEdit.h
  site/SiteChld.cpp
  site/SiteChld.h
  site/SiteEdit.cpp
  site/SiteEdit.h
  site/SiteEntr.h
  site/SiteForm.cpp
  site/SiteForm.h
  site/SpinPair.cpp
  site/SpinPair.h
  site/frmCnfgPrvr.cpp
  site/frmCnfgPrvr.h
  site/frmCnfgSite.cpp
  site/frmCnfgSite.h
  site/frmIdntPrvr.cpp
  site/frmIdntPrvr.h
  site/frmMchg.cpp
  site/frmMchg.h
  site/frmPortRmot.cpp
  site/frmPortRmot.h
  site/frmRmap.cpp
  site/frmRmap.h
  site/frmVlmt.cpp
  site/frmVlmt.h
)
target_link_libraries(qmx_site PUBLIC qmx_link qmx_editors)
