# The station's screens in a real main frame on the shared screen-test fixture.
vexo_screen_test(test_station_screens SOURCES ${CMAKE_CURRENT_LIST_DIR}/station_screens/StationScreensUnitTest.cpp)
