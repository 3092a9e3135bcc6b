vexo_fuzzer(fuzz_records
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/data_records/RecordsFuzz.cpp
  MODULES vexo_data)
