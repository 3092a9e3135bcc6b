# The test server is cpp-httplib, built with TLS support; its TLS test certificate is made
# with OpenSSL at run time.
if(NOT TARGET PkgConfig::HTTPLIB)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(NOT TARGET PkgConfig::OPENSSL)
  pkg_check_modules(OPENSSL REQUIRED IMPORTED_TARGET openssl)
endif()

vexo_test(test_net_http
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/net_http/FHttpClientTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/net_http/HttpClientTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/net_http/LoopbackServer.cpp
  MODULES stage_net vexo_netlayer vexo_platform ${STAGE_CORE})
target_link_libraries(test_net_http PRIVATE PkgConfig::HTTPLIB PkgConfig::OPENSSL)
