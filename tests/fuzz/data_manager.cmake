vexo_fuzzer(fuzz_data_manager
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/data_manager/DataManagerFuzz.cpp
  MODULES vexo_app vexo_screens vexo_toolkit vexo_data vexo_netlayer vexo_platform stage_net ${STAGE_CORE})
