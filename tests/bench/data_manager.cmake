vexo_bench(bench_data_manager
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/data_manager/DataManagerBench.cpp
          ${CMAKE_CURRENT_LIST_DIR}/data_manager/AnswerArrival.cpp
  MODULES vexo_app vexo_screens vexo_toolkit vexo_data vexo_netlayer vexo_platform stage_net ${STAGE_CORE})
target_link_libraries(bench_data_manager PRIVATE PkgConfig::HTTPLIB PkgConfig::OPENSSL)
target_include_directories(bench_data_manager PRIVATE ${CMAKE_CURRENT_LIST_DIR})
