vexo_fuzzer(fuzz_text_codecs
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/net_utils/TextCodecsFuzz.cpp ${CMAKE_SOURCE_DIR}/service/QueryText.cpp
  MODULES vexo_netlayer stage_base)
