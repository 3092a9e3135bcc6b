vexo_bench(bench_net_tasks
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/net_tasks/TaskCacheBench.cpp
  MODULES vexo_netlayer vexo_data vexo_platform stage_net ${STAGE_CORE})
