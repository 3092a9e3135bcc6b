# The shared screen-test fixture (tests/unit/screens) on its own.
vexo_screen_test(test_screen_fixture SOURCES ${CMAKE_CURRENT_LIST_DIR}/screens/ScreenFixtureTest.cpp)
