vexo_test(test_toolkit_scene
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/toolkit_scene/FBaseSceneTest.cpp
  MODULES vexo_toolkit ${STAGE_CORE})
