# The opening scene against the view tests' service stand-in on 127.0.0.1.
vexo_screen_test(test_open_scene
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/open_scene/SceneOpenTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/open_scene/StartupRetryTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/view_base/ViewBaseFixture.cpp)
