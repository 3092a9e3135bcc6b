# The fault matrix's worst row as a figure: the app in vexo-sim against vexo-demo-service.
vexo_bench(bench_faults
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/faults/FaultBench.cpp
          ${CMAKE_SOURCE_DIR}/tests/integration/faults/FaultRun.cpp
          ${CMAKE_SOURCE_DIR}/tests/integration/faults/DroppingListener.cpp
          ${CMAKE_SOURCE_DIR}/tests/integration/startup/SimSession.cpp
          ${CMAKE_SOURCE_DIR}/tests/integration/calls/DemoServiceProcess.cpp
          ${CMAKE_SOURCE_DIR}/tests/integration/process/ChildProcess.cpp)
target_link_libraries(bench_faults PRIVATE PkgConfig::JSONCPP PkgConfig::HTTPLIB PkgConfig::OPENSSL GTest::gtest)
target_compile_definitions(bench_faults PRIVATE
  VEXO_SIM_BIN="$<TARGET_FILE:vexo-sim>"
  VEXO_DEMO_SERVICE_BIN="$<TARGET_FILE:vexo-demo-service>")
add_dependencies(bench_faults vexo-sim vexo-demo-service)
