# The main frame, against the screen tests' service stand-in on 127.0.0.1.
vexo_screen_test(test_main_frame
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/main_frame/MainFrameFixture.cpp
          ${CMAKE_CURRENT_LIST_DIR}/main_frame/MainFrameMenuTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/main_frame/MainFramePushTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/main_frame/MainFrameBoxTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/main_frame/MainFrameLifeTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/main_frame/PopUpBoxLookTest.cpp)
