# vexo-demo-service started on a free port, answering in the shapes the client reads.
find_library(GIF_LIBRARY gif REQUIRED)
find_path(GIF_INCLUDE_DIR gif_lib.h REQUIRED)

vexo_test(test_demo_service
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/service/DemoServiceTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/service/HeldAnswersTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/service/ServiceProcess.cpp
          ${CMAKE_CURRENT_LIST_DIR}/service/PictureProbe.cpp
  MODULES stage_base)
target_include_directories(test_demo_service SYSTEM PRIVATE ${GIF_INCLUDE_DIR})
target_compile_definitions(test_demo_service PRIVATE VEXO_DEMO_SERVICE_BIN="$<TARGET_FILE:vexo-demo-service>")
target_link_libraries(test_demo_service PRIVATE
  PkgConfig::HTTPLIB PkgConfig::OPENSSL PkgConfig::JSONCPP PkgConfig::PNG PkgConfig::JPEG ${GIF_LIBRARY})
add_dependencies(test_demo_service vexo-demo-service)
