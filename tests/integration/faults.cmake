# The fault matrix: the app in vexo-sim against vexo-demo-service with one fault a row.
# One ctest entry per row, so that the rows run side by side.
vexo_sim_test(test_fault_matrix
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/faults/FaultMatrixTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/faults/FaultRun.cpp
          ${CMAKE_CURRENT_LIST_DIR}/faults/DroppingListener.cpp)

# The binary's own entry runs the first row; each other row has an entry of its own.
set_tests_properties(test_fault_matrix PROPERTIES ENVIRONMENT
  "VEXO_SOURCE_DIR=${CMAKE_SOURCE_DIR};VEXO_BUILD_DIR=${CMAKE_BINARY_DIR};TEST_TMPDIR=${VEXO_TEST_TMPDIR};GTEST_FILTER=Rows/FaultMatrix.*/service_down_then_up")
foreach(row unreachable_address every_call_500 malformed_all malformed_guide malformed_token token_expiry_3 token_expiry_1
            failure_rate_50 latency_3s never_answers headers_then_stall byte_a_second silent_in_list silent_in_play
            answer_100mb)
  add_test(NAME test_fault_matrix_${row} COMMAND test_fault_matrix --gtest_filter=Rows/FaultMatrix.*/${row}
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(test_fault_matrix_${row} PROPERTIES
    ENVIRONMENT "VEXO_SOURCE_DIR=${CMAKE_SOURCE_DIR};VEXO_BUILD_DIR=${CMAKE_BINARY_DIR};TEST_TMPDIR=${VEXO_TEST_TMPDIR}")
endforeach()
