vexo_test(test_toolkit_widgets
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/toolkit_widgets/FMultiColumnTableViewTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/toolkit_widgets/FTinyCoverFlowTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/toolkit_widgets/FScissorFrameTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/toolkit_widgets/WidgetLayoutTest.cpp
  MODULES vexo_toolkit stage_render ${STAGE_CORE})
