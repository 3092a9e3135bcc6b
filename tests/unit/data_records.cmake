# FClock.cpp is compiled in directly so these tests do not depend on the rest of the
# network layer.
vexo_test(test_data_records
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/data_records/JsonUtilTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/data_records/RecordFieldsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/data_records/RecordParseTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/data_records/DatesTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/data_records/EpgTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/data_records/ListsTest.cpp
          ${CMAKE_SOURCE_DIR}/Classes/net/FClock.cpp
  MODULES vexo_data)
