# A start of vexo-sim stopped inside each of its file writes, against vexo-demo-service.
vexo_test(test_stop_at_each_write
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/leftovers/StopAtEachWriteTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/calls/DemoServiceProcess.cpp
  MODULES vexo_netlayer stage_io)
target_compile_definitions(test_stop_at_each_write PRIVATE
  VEXO_SIM_BIN="$<TARGET_FILE:vexo-sim>"
  VEXO_DEMO_SERVICE_BIN="$<TARGET_FILE:vexo-demo-service>")
add_dependencies(test_stop_at_each_write vexo-sim vexo-demo-service)
