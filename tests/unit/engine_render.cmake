vexo_test(test_engine_render
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_render/RendererTest.cpp ${CMAKE_CURRENT_LIST_DIR}/engine_render/CanvasTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/engine_render/LabelRenderTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/engine_render/ScaledPictureTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/engine_render/LabelPictureTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/engine_render/FocusRingTest.cpp
  MODULES ${STAGE_CORE} stage_render)
