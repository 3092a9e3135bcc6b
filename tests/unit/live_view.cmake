# The live TV view, with a loopback stand-in of the service (cpp-httplib, built with TLS,
# so OpenSSL).
if(NOT TARGET PkgConfig::HTTPLIB)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(NOT TARGET PkgConfig::OPENSSL)
  pkg_check_modules(OPENSSL REQUIRED IMPORTED_TARGET openssl)
endif()

vexo_test(test_live_view
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/live_view/CarouselTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/live_view/GuideTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/live_view/PlayTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/live_view/ScreenshotTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/live_view/LiveViewFixture.cpp
  MODULES vexo_app vexo_screens vexo_toolkit vexo_data vexo_netlayer vexo_platform stage_net stage_render ${STAGE_CORE})
target_link_libraries(test_live_view PRIVATE PkgConfig::HTTPLIB PkgConfig::OPENSSL)
