vexo_test(test_engine_scroll
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_scroll/ScrollViewTest.cpp ${CMAKE_CURRENT_LIST_DIR}/engine_scroll/TableViewTest.cpp
  MODULES ${STAGE_CORE})
