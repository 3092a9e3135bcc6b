# The view base and its overlays, against the screen tests' service stand-in on 127.0.0.1.
vexo_screen_test(test_view_base
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/view_base/OverlayTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/view_base/PopUpBoxTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/view_base/SceneBaseChromeTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/view_base/SceneBaseFetchTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/view_base/ViewBaseFixture.cpp)
