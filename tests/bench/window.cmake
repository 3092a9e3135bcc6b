# The window host's CPU share while a person drags, under a virtual X server. The desktop
# host is built in, as vexo-sim has it, without its command line.
file(GLOB bench_window_host CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/desktop/*.cpp)
list(FILTER bench_window_host EXCLUDE REGEX "/main\\.cpp$")
vexo_bench(bench_window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window/WindowBench.cpp
          ${CMAKE_SOURCE_DIR}/tests/integration/calls/DemoServiceProcess.cpp
          ${CMAKE_SOURCE_DIR}/tests/integration/process/ChildProcess.cpp
          ${CMAKE_SOURCE_DIR}/tests/integration/process/VirtualDisplay.cpp
          ${bench_window_host})
find_library(BENCH_WINDOW_GIF_LIBRARY gif REQUIRED)
target_link_libraries(bench_window PRIVATE PkgConfig::SDL2 ${BENCH_WINDOW_GIF_LIBRARY} GTest::gtest)
target_compile_definitions(bench_window PRIVATE
  VEXO_SOURCE_ROOT="${CMAKE_SOURCE_DIR}"
  VEXO_DEMO_SERVICE_BIN="$<TARGET_FILE:vexo-demo-service>")
add_dependencies(bench_window vexo-demo-service)
