vexo_bench(bench_data_records
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/data_records/RecordsBench.cpp
          ${CMAKE_SOURCE_DIR}/Classes/net/FClock.cpp
  MODULES vexo_data)
