vexo_test(test_golden_render
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/render/GoldenRenderTest.cpp ${CMAKE_CURRENT_LIST_DIR}/render/GoldenImage.cpp
  MODULES ${STAGE_CORE} stage_render)
