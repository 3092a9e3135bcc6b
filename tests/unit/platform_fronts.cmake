# The push tests run a push server of their own on 127.0.0.1 (cpp-httplib).

vexo_test(test_platform_fronts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform_fronts/PlayParameterRecordTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/platform_fronts/PlayerTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/platform_fronts/AnalyticsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/platform_fronts/PushNotificationTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/platform_fronts/AlertMgrTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/platform_fronts/FacebookTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/platform_fronts/CCWebViewTest.cpp
  MODULES vexo_platform vexo_toolkit vexo_netlayer stage_net ${STAGE_CORE})
target_link_libraries(test_platform_fronts PRIVATE PkgConfig::HTTPLIB)
