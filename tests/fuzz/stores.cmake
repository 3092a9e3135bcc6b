# What the app reads back from its writable folder.
vexo_fuzzer(fuzz_settings_store
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/stores/SettingsStoreFuzz.cpp
  MODULES stage_io stage_base)
vexo_fuzzer(fuzz_cache_index
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/stores/CacheIndexFuzz.cpp
  MODULES vexo_netlayer vexo_platform stage_io stage_base)
