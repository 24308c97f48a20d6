# The project's routines: defaults filled from the register rows, a new project, the caption, a
# change of module type, streams and archives.
add_library(qmx_project STATIC
  project/MdlTChng.cpp
  project/MdlTChng.h
  project/PjctMetr.cpp
  project/PjctNew.cpp
  project/PjctOper.h
  project/PjctPrvr.cpp
  project/PjctSite.cpp
  project/StrmData.cpp
  project/StrmData.h
)
target_link_libraries(qmx_project PUBLIC qmx_regmap)
