vexo_test(test_data_records
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/data_records/JsonUtilTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/data_records/RecordFieldsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/data_records/RecordParseTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/data_records/DatesTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/data_records/EpgTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/data_records/ListsTest.cpp
  MODULES vexo_data)
