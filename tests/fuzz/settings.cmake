# The files named on the desktop host's command line.
vexo_fuzzer(fuzz_service_settings
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/settings/ServiceSettingsFuzz.cpp
  MODULES vexo_netlayer)
vexo_fuzzer(fuzz_device_file
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/settings/DeviceFileFuzz.cpp
          ${CMAKE_SOURCE_DIR}/host/desktop/DeviceFile.cpp
          ${CMAKE_SOURCE_DIR}/host/desktop/DeviceAnswers.cpp
  MODULES vexo_platform vexo_netlayer)
