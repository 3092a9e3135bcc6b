find_library(GIF_LIBRARY_FOR_TESTS gif REQUIRED)
vexo_test(test_desktop_host
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/desktop_host/HostBehavioursTest.cpp
          ${CMAKE_SOURCE_DIR}/host/desktop/HostBehaviours.cpp
  MODULES vexo_platform stage_render)
target_link_libraries(test_desktop_host PRIVATE ${GIF_LIBRARY_FOR_TESTS})
