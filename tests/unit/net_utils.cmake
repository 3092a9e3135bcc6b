vexo_test(test_net_utils
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/net_utils/MD5Test.cpp ${CMAKE_CURRENT_LIST_DIR}/net_utils/FUtilsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/net_utils/FLogMaskTest.cpp ${CMAKE_CURRENT_LIST_DIR}/net_utils/QVLogTest.cpp
  MODULES vexo_netlayer stage_base)
