# The test server is cpp-httplib, built with TLS support, so it links OpenSSL.

vexo_test(test_net_tasks
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/net_tasks/ApiBaseTaskHelperTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/net_tasks/TaskDataCacheTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/net_tasks/TaskTestSupport.cpp
  MODULES vexo_netlayer vexo_data vexo_platform stage_net ${STAGE_CORE})
target_link_libraries(test_net_tasks PRIVATE PkgConfig::HTTPLIB PkgConfig::OPENSSL)
