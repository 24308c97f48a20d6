# The program's start-up, and the reset of every program-wide record to it.
add_library(qmx_start STATIC
  start/ApplInit.cpp
  start/ApplInit.h
  start/ApplState.cpp
)
target_link_libraries(qmx_start PUBLIC qmx_editors qmx_dict)
