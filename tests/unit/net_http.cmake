# The test server is cpp-httplib, built with TLS support; its TLS test certificate is made
# with OpenSSL at run time.

vexo_test(test_net_http
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/net_http/FHttpClientTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/net_http/HttpClientTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/net_http/LoopbackServer.cpp
  MODULES stage_net vexo_netlayer vexo_platform ${STAGE_CORE})
target_link_libraries(test_net_http PRIVATE PkgConfig::HTTPLIB PkgConfig::OPENSSL)
