# The app as a person meets it, against the demo service: start-up in app time, the main
# frame and live TV as the app builds them, still frames, and the demo tour's memory.
# The desktop host is built in, as vexo-sim has it, without its command line.
file(GLOB bench_app_host CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/desktop/*.cpp)
list(FILTER bench_app_host EXCLUDE REGEX "/main\\.cpp$")
vexo_bench(bench_app
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/app/AppBench.cpp
          ${CMAKE_SOURCE_DIR}/tests/integration/calls/DemoServiceProcess.cpp
          ${CMAKE_SOURCE_DIR}/tests/integration/process/ChildProcess.cpp
          ${bench_app_host})
find_library(BENCH_GIF_LIBRARY gif REQUIRED)
target_link_libraries(bench_app PRIVATE PkgConfig::SDL2 ${BENCH_GIF_LIBRARY} GTest::gtest)
target_compile_definitions(bench_app PRIVATE
  VEXO_SOURCE_ROOT="${CMAKE_SOURCE_DIR}"
  VEXO_SIM_BIN="$<TARGET_FILE:vexo-sim>"
  VEXO_DEMO_SERVICE_BIN="$<TARGET_FILE:vexo-demo-service>")
add_dependencies(bench_app vexo-sim vexo-demo-service)
