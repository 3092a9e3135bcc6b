# The test server is cpp-httplib, built with TLS support, so it links OpenSSL.
if(NOT TARGET PkgConfig::HTTPLIB)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(NOT TARGET PkgConfig::OPENSSL)
  pkg_check_modules(OPENSSL REQUIRED IMPORTED_TARGET openssl)
endif()

vexo_test(test_net_tasks
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/net_tasks/ApiBaseTaskHelperTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/net_tasks/TaskDataCacheTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/net_tasks/TaskTestSupport.cpp
  MODULES vexo_netlayer vexo_data vexo_platform stage_net ${STAGE_CORE})
target_link_libraries(test_net_tasks PRIVATE PkgConfig::HTTPLIB PkgConfig::OPENSSL)
