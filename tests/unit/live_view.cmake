# The live TV view, against the screen tests' service stand-in on 127.0.0.1.
vexo_screen_test(test_live_view
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/live_view/CarouselTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/live_view/GuideTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/live_view/PlayTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/live_view/ScreenshotTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/live_view/LiveViewFixture.cpp)
