# The member's screens (settings, favourites and play records, promotions) inside a main
# frame, against the screen tests' service stand-in on 127.0.0.1.
vexo_screen_test(test_member_screens SOURCES ${CMAKE_CURRENT_LIST_DIR}/member_screens/MemberScreensTest.cpp)
