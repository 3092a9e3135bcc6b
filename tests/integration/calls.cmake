# The service calls against vexo-demo-service, started by the test on a free port.

vexo_test(test_calls_against_demo
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/calls/CallsAgainstDemoTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/calls/DemoServiceProcess.cpp
          ${CMAKE_SOURCE_DIR}/tests/unit/net_calls/CallFixture.cpp
  MODULES vexo_netlayer vexo_data vexo_platform stage_net ${STAGE_CORE})
target_compile_definitions(test_calls_against_demo PRIVATE VEXO_DEMO_SERVICE_BIN="$<TARGET_FILE:vexo-demo-service>")
target_link_libraries(test_calls_against_demo PRIVATE PkgConfig::HTTPLIB PkgConfig::OPENSSL)
add_dependencies(test_calls_against_demo vexo-demo-service)

vexo_test(test_sim_settings
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/calls/SimSettingsTest.cpp
  MODULES vexo_netlayer)
target_compile_definitions(test_sim_settings PRIVATE VEXO_SIM_BIN="$<TARGET_FILE:vexo-sim>")
add_dependencies(test_sim_settings vexo-sim)
