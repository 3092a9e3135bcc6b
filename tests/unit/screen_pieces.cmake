# The pieces the catalogue screens share: the poster grid and the catalogue play flow.
vexo_test(test_screen_pieces
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/screen_pieces/PosterGridTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/screen_pieces/CataloguePlayRecordTest.cpp
  MODULES vexo_app vexo_screens vexo_toolkit vexo_data vexo_netlayer vexo_platform stage_net stage_render ${STAGE_CORE})
