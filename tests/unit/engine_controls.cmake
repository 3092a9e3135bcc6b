vexo_test(test_engine_controls
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_controls/ControlsFixture.cpp
          ${CMAKE_CURRENT_LIST_DIR}/engine_controls/ControlTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/engine_controls/ControlButtonTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/engine_controls/ControlSliderTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/engine_controls/EditBoxTest.cpp
  MODULES ${STAGE_CORE})
