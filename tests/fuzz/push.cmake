# Every text the push notifications read from the host, the push server or the disk.
vexo_fuzzer(fuzz_push_inputs
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/push/PushInputsFuzz.cpp
  MODULES vexo_platform vexo_screens vexo_netlayer stage_net stage_io stage_base)
