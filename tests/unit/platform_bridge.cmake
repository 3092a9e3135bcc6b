vexo_test(test_platform_bridge
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform_bridge/HostSignatureTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/platform_bridge/InProcessHostBridgeTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/platform_bridge/JniTextTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/platform_bridge/FDeviceInfoTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/platform_bridge/HostNativesTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/platform_bridge/FakeEngine.cpp
  MODULES vexo_platform stage_base)
