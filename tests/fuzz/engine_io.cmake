# SpriteFrame is compiled in because the io module's sprite frame cache refers to it.
vexo_fuzzer(fuzz_image_decode
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_io/ImageDecodeFuzz.cpp ${CMAKE_SOURCE_DIR}/engine/nodes/SpriteFrame.cpp
  MODULES stage_io stage_base)
