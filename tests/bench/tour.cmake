# Every frame of a scripted tour of the app against the demo service. The desktop host is
# built in, as vexo-sim has it, without its command line.
file(GLOB bench_tour_host CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/desktop/*.cpp)
list(FILTER bench_tour_host EXCLUDE REGEX "/main\\.cpp$")
vexo_bench(bench_tour
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tour/TourBench.cpp
          ${CMAKE_SOURCE_DIR}/tests/integration/calls/DemoServiceProcess.cpp
          ${CMAKE_SOURCE_DIR}/tests/integration/process/ChildProcess.cpp
          ${bench_tour_host})
find_library(BENCH_TOUR_GIF_LIBRARY gif REQUIRED)
target_link_libraries(bench_tour PRIVATE PkgConfig::SDL2 ${BENCH_TOUR_GIF_LIBRARY} GTest::gtest)
target_compile_definitions(bench_tour PRIVATE
  VEXO_SOURCE_ROOT="${CMAKE_SOURCE_DIR}"
  VEXO_DEMO_SERVICE_BIN="$<TARGET_FILE:vexo-demo-service>")
add_dependencies(bench_tour vexo-demo-service)
