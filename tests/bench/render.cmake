vexo_bench(bench_render
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/render/RenderBench.cpp
  MODULES ${STAGE_CORE} stage_render)
