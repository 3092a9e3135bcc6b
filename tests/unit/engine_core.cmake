vexo_test(test_engine_core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine/NodeTest.cpp ${CMAKE_CURRENT_LIST_DIR}/engine/TouchDispatcherTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/engine/DirectorTest.cpp ${CMAKE_CURRENT_LIST_DIR}/engine/GLViewTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/engine/FrameDamageTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/engine/FocusTest.cpp
  MODULES ${STAGE_CORE})
