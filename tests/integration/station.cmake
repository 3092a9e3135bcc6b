# The video station's screens in vexo-sim against vexo-demo-service.
vexo_sim_test(test_station_screens_against_demo
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/station/StationScreensTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/member/MemberSession.cpp)
