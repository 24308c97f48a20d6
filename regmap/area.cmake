# The register tables: fields, words, maps, blocks, the history and proving registers.
add_library(qmx_regmap STATIC
  regmap/RegBlk.cpp
  regmap/RegBlk.h
  regmap/RegFld.h
  regmap/RegHist.cpp
  regmap/RegHist.h
  regmap/RegMap.cpp
  regmap/RegMap.h
  regmap/RegPrvg.cpp
  regmap/RegWord.cpp
  regmap/RegWord.h
)
target_link_libraries(qmx_regmap PUBLIC qmx_model)
