vexo_test(test_engine_base
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine/RefTest.cpp ${CMAKE_CURRENT_LIST_DIR}/engine/SchedulerTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/engine/NotificationCenterTest.cpp
  MODULES stage_base)
