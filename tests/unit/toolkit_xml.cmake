vexo_test(test_toolkit_xml
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/toolkit_xml/FTinyXMLTest.cpp ${CMAKE_CURRENT_LIST_DIR}/toolkit_xml/CCNodeBaseDataTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/toolkit_xml/FColorTextTest.cpp ${CMAKE_CURRENT_LIST_DIR}/toolkit_xml/FLayoutEnumsTest.cpp
  MODULES vexo_toolkit stage_base)
