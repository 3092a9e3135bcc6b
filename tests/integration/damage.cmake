# The demo tour drawn only on damaged frames against a full redraw of every frame. The
# desktop host is built in, as vexo-sim has it, without its command line.
file(GLOB damage_host CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/desktop/*.cpp)
list(FILTER damage_host EXCLUDE REGEX "/main\\.cpp$")
vexo_test(test_damage_tour_matches_full_redraw
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/damage/DamageTourTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/calls/DemoServiceProcess.cpp
          ${CMAKE_CURRENT_LIST_DIR}/startup/SimSession.cpp
          ${damage_host})
find_library(DAMAGE_GIF_LIBRARY gif REQUIRED)
target_link_libraries(test_damage_tour_matches_full_redraw PRIVATE PkgConfig::SDL2 PkgConfig::JSONCPP ${DAMAGE_GIF_LIBRARY})
target_compile_definitions(test_damage_tour_matches_full_redraw PRIVATE
  VEXO_SIM_BIN="$<TARGET_FILE:vexo-sim>"
  VEXO_DEMO_SERVICE_BIN="$<TARGET_FILE:vexo-demo-service>")
add_dependencies(test_damage_tour_matches_full_redraw vexo-sim vexo-demo-service)
