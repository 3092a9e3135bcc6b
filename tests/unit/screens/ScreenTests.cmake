# The shared fixture of the screen tests, built once, and vexo_screen_test to add a suite:
#
#   vexo_screen_test(test_station SOURCES ${CMAKE_CURRENT_LIST_DIR}/station/StationTest.cpp)
#
# adds the suite with the fixture, cpp-httplib (built with TLS, so OpenSSL) and the
# modules a screen exercises; MODULES adds more.

set(VEXO_SCREEN_TEST_MODULES vexo_app vexo_screens vexo_toolkit vexo_data vexo_netlayer vexo_platform stage_net
    stage_render ${STAGE_CORE})

add_library(vexo_screen_fixture STATIC
  ${CMAKE_CURRENT_LIST_DIR}/NodeFinder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServiceStub.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TouchProbe.cpp)
target_compile_options(vexo_screen_fixture PRIVATE ${VEXO_WARNINGS})
target_include_directories(vexo_screen_fixture PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(vexo_screen_fixture PUBLIC vexo_static GTest::gtest PkgConfig::HTTPLIB PkgConfig::OPENSSL)

function(vexo_screen_test name)
  cmake_parse_arguments(S "" "" "SOURCES;MODULES" ${ARGN})
  vexo_test(${name} SOURCES ${S_SOURCES} MODULES ${VEXO_SCREEN_TEST_MODULES} ${S_MODULES})
  if(TARGET ${name})
    target_link_libraries(${name} PRIVATE vexo_screen_fixture)
  endif()
endfunction()
