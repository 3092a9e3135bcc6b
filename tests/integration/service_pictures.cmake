# The demo service's picture drawing and encoding, on their own.
find_library(GIF_LIBRARY gif REQUIRED)
find_path(GIF_INCLUDE_DIR gif_lib.h REQUIRED)
vexo_test(test_service_pictures
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/service_pictures/LogoPictureTest.cpp
          ${CMAKE_SOURCE_DIR}/service/PictureRenderer.cpp
          ${CMAKE_SOURCE_DIR}/service/PictureEncoder.cpp
  MODULES stage_base)
target_include_directories(test_service_pictures SYSTEM PRIVATE ${GIF_INCLUDE_DIR})
target_link_libraries(test_service_pictures PRIVATE PkgConfig::PANGOCAIRO PkgConfig::PNG PkgConfig::JPEG ${GIF_LIBRARY})
