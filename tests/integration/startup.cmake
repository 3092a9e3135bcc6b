# The app's start in vexo-sim against vexo-demo-service.
vexo_sim_test(test_startup_against_demo
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/startup/StartupAgainstDemoTest.cpp)
