vexo_test(test_engine_visuals
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_visuals/Scale9SpriteTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/engine_visuals/LabelTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/engine_visuals/MenuTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/engine_visuals/MenuItemTest.cpp
  MODULES ${STAGE_CORE})
