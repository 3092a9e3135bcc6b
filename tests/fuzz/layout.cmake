vexo_fuzzer(fuzz_layout_xml
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/layout/LayoutXmlFuzz.cpp
  MODULES vexo_toolkit stage_base)
