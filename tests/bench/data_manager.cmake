vexo_bench(bench_data_manager
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/data_manager/DataManagerBench.cpp
  MODULES vexo_app vexo_screens vexo_toolkit vexo_data vexo_netlayer vexo_platform stage_net ${STAGE_CORE})
