# The resizer stand-in is cpp-httplib, built with TLS support, so it links OpenSSL.

# The codecs' own encoders make the JPEG, TIFF and WebP answers.
vexo_test(test_net_images
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/net_images/ImageStoreTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/net_images/ImageDownloadTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/net_images/ImageTestSupport.cpp
          ${CMAKE_CURRENT_LIST_DIR}/engine_io/ImageFixtures.cpp
  MODULES vexo_netlayer vexo_data vexo_platform stage_net ${STAGE_CORE})
target_link_libraries(test_net_images PRIVATE PkgConfig::HTTPLIB PkgConfig::OPENSSL)
