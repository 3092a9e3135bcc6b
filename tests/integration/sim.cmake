vexo_test(test_sim_startup
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sim/SimStartupTest.cpp
  MODULES stage_base)
target_link_libraries(test_sim_startup PRIVATE PkgConfig::JSONCPP)
add_dependencies(test_sim_startup vexo-sim)
vexo_test(test_sim_window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sim/WindowTest.cpp
  MODULES stage_io)
add_dependencies(test_sim_window vexo-sim)
vexo_test(test_sim_options
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sim/SimOptionsTest.cpp
  MODULES stage_base)
target_link_libraries(test_sim_options PRIVATE PkgConfig::JSONCPP)
add_dependencies(test_sim_options vexo-sim)
