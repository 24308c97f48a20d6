# Meter proving.
add_library(qmx_proving STATIC
  proving/PrntPrvg.cpp
  proving/PrntPrvg.h
  proving/PrvgGrid.cpp
  proving/PrvgGrid.h
  proving/PrvgLogc.cpp
  proving/PrvgLogc.h
  proving/PrvgPoll.cpp
  proving/PrvgPoll.h
  proving/PrvgView.cpp
  proving/PrvgView.h
  proving/frmPrvg.cpp
  proving/frmPrvg.h
  proving/frmVRsl.cpp
  proving/frmVRsl.h
)
target_link_libraries(qmx_proving PUBLIC qmx_link qmx_projfile qmx_editors)
