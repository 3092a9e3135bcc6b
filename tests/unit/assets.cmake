# Checks the resource folder against the code and against the picture generator's table.
vexo_test(test_assets
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/assets/AssetsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/assets/PictureNames.cpp
  MODULES stage_base)
add_dependencies(test_assets vexo-assets)
target_compile_definitions(test_assets PRIVATE VEXO_ASSETS_GENERATOR="$<TARGET_FILE:vexo-assets>")
