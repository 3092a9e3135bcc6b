vexo_fuzzer(fuzz_text_codecs
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/net_utils/TextCodecsFuzz.cpp
  MODULES vexo_netlayer stage_base)
