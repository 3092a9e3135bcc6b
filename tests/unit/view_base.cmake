# The view tests run a service stand-in of their own on 127.0.0.1 (cpp-httplib).
if(NOT TARGET PkgConfig::HTTPLIB)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(NOT TARGET PkgConfig::OPENSSL)
  pkg_check_modules(OPENSSL REQUIRED IMPORTED_TARGET openssl)
endif()

vexo_test(test_view_base
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/view_base/OverlayTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/view_base/PopUpBoxTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/view_base/SceneBaseChromeTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/view_base/SceneBaseFetchTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/view_base/ViewBaseFixture.cpp
  MODULES vexo_app vexo_screens vexo_toolkit vexo_data vexo_netlayer vexo_platform stage_net stage_render ${STAGE_CORE})
target_link_libraries(test_view_base PRIVATE PkgConfig::HTTPLIB PkgConfig::OPENSSL)
