# The fault matrix: the app in vexo-sim against vexo-demo-service with one fault a row.
# One ctest entry per row, so that the rows run side by side.
if(NOT TARGET PkgConfig::HTTPLIB)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(NOT TARGET PkgConfig::OPENSSL)
  pkg_check_modules(OPENSSL REQUIRED IMPORTED_TARGET openssl)
endif()

set(fault_matrix_support
  ${CMAKE_CURRENT_LIST_DIR}/faults/FaultRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/faults/DroppingListener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startup/SimSession.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calls/DemoServiceProcess.cpp)
vexo_test(test_fault_matrix
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/faults/FaultMatrixTest.cpp ${fault_matrix_support}
  MODULES vexo_data stage_io stage_base)
target_link_libraries(test_fault_matrix PRIVATE PkgConfig::JSONCPP PkgConfig::HTTPLIB PkgConfig::OPENSSL)
target_compile_definitions(test_fault_matrix PRIVATE
  VEXO_SIM_BIN="$<TARGET_FILE:vexo-sim>"
  VEXO_DEMO_SERVICE_BIN="$<TARGET_FILE:vexo-demo-service>")
add_dependencies(test_fault_matrix vexo-sim vexo-demo-service)

# The binary's own entry runs the first row; each other row has an entry of its own.
set_tests_properties(test_fault_matrix PROPERTIES ENVIRONMENT
  "VEXO_SOURCE_DIR=${CMAKE_SOURCE_DIR};VEXO_BUILD_DIR=${CMAKE_BINARY_DIR};GTEST_FILTER=Rows/FaultMatrix.*/service_down_then_up")
foreach(row unreachable_address every_call_500 malformed_all malformed_guide malformed_token token_expiry_3 token_expiry_1
            failure_rate_50 latency_3s)
  add_test(NAME test_fault_matrix_${row} COMMAND test_fault_matrix --gtest_filter=Rows/FaultMatrix.*/${row}
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(test_fault_matrix_${row} PROPERTIES
    ENVIRONMENT "VEXO_SOURCE_DIR=${CMAKE_SOURCE_DIR};VEXO_BUILD_DIR=${CMAKE_BINARY_DIR}")
endforeach()
