# The app's start in vexo-sim against vexo-demo-service, both started by the test.
vexo_test(test_startup_against_demo
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/startup/StartupAgainstDemoTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/startup/SimSession.cpp
          ${CMAKE_CURRENT_LIST_DIR}/calls/DemoServiceProcess.cpp
  MODULES vexo_data stage_io stage_base)
target_link_libraries(test_startup_against_demo PRIVATE PkgConfig::JSONCPP)
target_compile_definitions(test_startup_against_demo PRIVATE
  VEXO_SIM_BIN="$<TARGET_FILE:vexo-sim>"
  VEXO_DEMO_SERVICE_BIN="$<TARGET_FILE:vexo-demo-service>")
add_dependencies(test_startup_against_demo vexo-sim vexo-demo-service)
