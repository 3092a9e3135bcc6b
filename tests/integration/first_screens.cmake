# The first screens in vexo-sim against vexo-demo-service.
vexo_sim_test(test_first_screens_against_demo
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/first_screens/FirstScreensTest.cpp)
