set(VEXO_APP_MODULES vexo_app vexo_screens vexo_toolkit vexo_data vexo_netlayer vexo_platform stage_net ${STAGE_CORE})
vexo_test(test_app_start
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_start/AppStartTest.cpp
  MODULES ${VEXO_APP_MODULES})
vexo_test(test_app_project_file
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_start/ProjectFileTest.cpp
  MODULES ${VEXO_APP_MODULES})
