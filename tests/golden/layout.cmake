vexo_test(test_golden_layout
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/layout/SampleLayoutTest.cpp ${CMAKE_CURRENT_LIST_DIR}/render/GoldenImage.cpp
          ${CMAKE_SOURCE_DIR}/host/desktop/LayoutPreview.cpp
  MODULES vexo_toolkit stage_render)
