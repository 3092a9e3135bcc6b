vexo_test(test_engine_io
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_io/FileUtilsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/engine_io/UserDefaultTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/engine_io/ImageTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/engine_io/ImageFixtures.cpp
          ${CMAKE_CURRENT_LIST_DIR}/engine_io/TextureCacheTest.cpp
  MODULES stage_io stage_base)
