vexo_fuzzer(fuzz_image_decode
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_io/ImageDecodeFuzz.cpp
  MODULES stage_io stage_base)
