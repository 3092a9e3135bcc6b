# The opening scene against the view tests' service stand-in on 127.0.0.1.
if(NOT TARGET PkgConfig::HTTPLIB)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(NOT TARGET PkgConfig::OPENSSL)
  pkg_check_modules(OPENSSL REQUIRED IMPORTED_TARGET openssl)
endif()

vexo_test(test_open_scene
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/open_scene/SceneOpenTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/view_base/ViewBaseFixture.cpp
  MODULES vexo_app vexo_screens vexo_toolkit vexo_data vexo_netlayer vexo_platform stage_net stage_render ${STAGE_CORE})
target_link_libraries(test_open_scene PRIVATE PkgConfig::HTTPLIB PkgConfig::OPENSSL)
