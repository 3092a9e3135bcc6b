vexo_bench(bench_focus
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/focus/FocusBench.cpp
  MODULES ${STAGE_CORE})
