# The main frame tests run a video service stand-in of their own on 127.0.0.1 (cpp-httplib).
if(NOT TARGET PkgConfig::HTTPLIB)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(NOT TARGET PkgConfig::OPENSSL)
  pkg_check_modules(OPENSSL REQUIRED IMPORTED_TARGET openssl)
endif()

vexo_test(test_main_frame
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/main_frame/MainFrameFixture.cpp
          ${CMAKE_CURRENT_LIST_DIR}/main_frame/MainFrameMenuTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/main_frame/MainFramePushTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/main_frame/MainFrameBoxTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/main_frame/MainFrameLifeTest.cpp
  MODULES vexo_app vexo_screens vexo_toolkit vexo_data vexo_netlayer vexo_platform stage_net stage_render ${STAGE_CORE})
target_link_libraries(test_main_frame PRIVATE PkgConfig::HTTPLIB PkgConfig::OPENSSL)
