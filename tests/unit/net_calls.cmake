# The service calls against a loopback stand-in (cpp-httplib, built with TLS, so OpenSSL).

vexo_test(test_net_calls
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/net_calls/ZADUDAVCallsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/net_calls/ServiceSettingsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/net_calls/AppLaunchSettingsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/net_calls/QueryRoundTripTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/net_calls/ReadAheadTest.cpp
          ${CMAKE_SOURCE_DIR}/service/QueryText.cpp
          ${CMAKE_CURRENT_LIST_DIR}/net_calls/CallFixture.cpp
  MODULES vexo_netlayer vexo_data vexo_platform vexo_app vexo_screens stage_net ${STAGE_CORE})
target_link_libraries(test_net_calls PRIVATE PkgConfig::HTTPLIB PkgConfig::OPENSSL)
