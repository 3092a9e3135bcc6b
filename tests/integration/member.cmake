# The member's screens (settings, favourites and play records, promotions) in vexo-sim
# against vexo-demo-service.
vexo_sim_test(test_member_screens_against_demo
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/member/SettingsViewTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/member/RecordsViewTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/member/PromoViewTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/member/MemberSession.cpp)

# The same tour by a remote's keys alone.
vexo_sim_test(test_key_tour_against_demo
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/member/KeyTourTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/member/MemberSession.cpp)
