# The dictionary of module values and its texts.
add_library(qmx_dict STATIC
  dict/DictMetr.cpp
  dict/DictMetr.h
  dict/DictText.cpp
  dict/DictText.h
)
target_link_libraries(qmx_dict PUBLIC qmx_project)
