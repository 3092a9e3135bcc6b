vexo_test(test_engine_actions
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_actions/ActionTestSupport.cpp
          ${CMAKE_CURRENT_LIST_DIR}/engine_actions/ActionInterpolationTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/engine_actions/SequenceTimingTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/engine_actions/ActionManagerTest.cpp
  MODULES stage_actions stage_nodes stage_director stage_input stage_io stage_base)
