# The push registration of a real start against vexo-demo-service.
vexo_test(test_push_against_demo
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/push/PushRegistrationTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/calls/DemoServiceProcess.cpp
  MODULES vexo_platform)
target_compile_definitions(test_push_against_demo PRIVATE VEXO_DEMO_SERVICE_BIN="$<TARGET_FILE:vexo-demo-service>")
add_dependencies(test_push_against_demo vexo-demo-service vexo-sim)
