find_library(GIF_LIBRARY_FOR_TESTS gif REQUIRED)
vexo_test(test_desktop_host
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/desktop_host/HostBehavioursTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/desktop_host/TreeDumpTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/desktop_host/AppLogTest.cpp
          ${CMAKE_SOURCE_DIR}/host/desktop/HostBehaviours.cpp
          ${CMAKE_SOURCE_DIR}/host/desktop/TreeDump.cpp
          ${CMAKE_SOURCE_DIR}/host/desktop/AppLog.cpp
  MODULES vexo_platform stage_render)
target_link_libraries(test_desktop_host PRIVATE ${GIF_LIBRARY_FOR_TESTS})

# The window's map of frame pixels, read off SDL's software renderer (no display needed).
vexo_test(test_window_scale
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/desktop_host/WindowScaleTest.cpp
          ${CMAKE_SOURCE_DIR}/host/desktop/WindowScale.cpp
  MODULES stage_base)
target_link_libraries(test_window_scale PRIVATE PkgConfig::SDL2)

# What the desktop host and the demo service read and write: JSON files, the host log.
vexo_test(test_host_files
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/desktop_host/JsonReadersTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/desktop_host/HostLogLineTest.cpp
          ${CMAKE_SOURCE_DIR}/host/desktop/DeviceFile.cpp
          ${CMAKE_SOURCE_DIR}/host/desktop/HostLogLine.cpp
          ${CMAKE_SOURCE_DIR}/service/CatalogJson.cpp
  MODULES vexo_netlayer vexo_platform stage_io)
