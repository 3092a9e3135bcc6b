vexo_bench(bench_data_records
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/data_records/RecordsBench.cpp
  MODULES vexo_data)
