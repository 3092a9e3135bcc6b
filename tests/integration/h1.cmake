# The video station's screens in vexo-sim against vexo-demo-service, both started by the test.
if(NOT TARGET PkgConfig::HTTPLIB)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(NOT TARGET PkgConfig::OPENSSL)
  pkg_check_modules(OPENSSL REQUIRED IMPORTED_TARGET openssl)
endif()

vexo_test(test_h1_station_screens
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/h1/StationScreensTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/i1/MemberSession.cpp
          ${CMAKE_CURRENT_LIST_DIR}/startup/SimSession.cpp
          ${CMAKE_CURRENT_LIST_DIR}/calls/DemoServiceProcess.cpp
  MODULES vexo_data stage_io stage_base)
target_link_libraries(test_h1_station_screens PRIVATE PkgConfig::JSONCPP PkgConfig::HTTPLIB PkgConfig::OPENSSL)
target_compile_definitions(test_h1_station_screens PRIVATE
  VEXO_SIM_BIN="$<TARGET_FILE:vexo-sim>"
  VEXO_DEMO_SERVICE_BIN="$<TARGET_FILE:vexo-demo-service>")
add_dependencies(test_h1_station_screens vexo-sim vexo-demo-service)
