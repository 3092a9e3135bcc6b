vexo_test(test_data_manager
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/data_manager/LifecycleTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/data_manager/StatusTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/data_manager/ChannelHandlersTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/data_manager/CatalogueHandlersTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/data_manager/UserListsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/data_manager/StreamAndAccountTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/data_manager/RobustnessTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/data_manager/CredentialStoreTest.cpp
  MODULES vexo_app vexo_screens vexo_toolkit vexo_data vexo_netlayer vexo_platform stage_net ${STAGE_CORE})
