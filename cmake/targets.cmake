add_library(vexo SHARED)
foreach(m ${VEXO_MODULES})
  target_link_libraries(vexo PRIVATE ${m})
endforeach()
set_target_properties(vexo PROPERTIES OUTPUT_NAME vexo LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

# vexo_test(NAME SOURCES... [MODULES mods...]): one gtest binary registered with ctest.
# Tests link the static library, which brings in just the objects they use; MODULES
# names the areas a test exercises.
# VEXO_LENIENT (for a tree that others are still writing) skips tests whose sources are
# not all there yet; CI leaves it off, so a missing file fails the build.
option(VEXO_LENIENT "Skip tests with missing sources" OFF)
# Starting and stopping the programs a test runs, and the temporary folder of each test
# process, for every test.
add_library(vexo_test_process STATIC ${CMAKE_SOURCE_DIR}/tests/integration/process/ChildProcess.cpp
            ${CMAKE_SOURCE_DIR}/tests/integration/process/ProcessTempDir.cpp
            ${CMAKE_SOURCE_DIR}/tests/integration/process/VirtualDisplay.cpp)
target_include_directories(vexo_test_process PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_options(vexo_test_process PRIVATE ${VEXO_WARNINGS})
target_link_libraries(vexo_test_process PUBLIC GTest::gtest)
# The main of every test binary runs the tests inside that folder.
add_library(vexo_test_main OBJECT ${CMAKE_SOURCE_DIR}/tests/integration/process/TestMain.cpp)
target_include_directories(vexo_test_main PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_options(vexo_test_main PRIVATE ${VEXO_WARNINGS})
target_link_libraries(vexo_test_main PRIVATE GTest::gtest GTest::gmock)

set(VEXO_TEST_TMPDIR ${CMAKE_BINARY_DIR}/test-tmp)
file(MAKE_DIRECTORY ${VEXO_TEST_TMPDIR})

function(vexo_test name)
  cmake_parse_arguments(T "" "" "SOURCES;MODULES" ${ARGN})
  if(VEXO_LENIENT)
    foreach(src ${T_SOURCES})
      if(NOT EXISTS ${src})
        message(WARNING "skipping ${name}: ${src} is missing")
        # A stand-in that is never built keeps the test's own cmake lines valid.
        add_executable(${name} EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
        return()
      endif()
    endforeach()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE ${VEXO_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE vexo_static vexo_test_main vexo_test_process GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  # The test's own folder (testing::TempDir()) is made inside this build's folder, so that
  # two builds or two processes running their tests at once never share one.
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "VEXO_SOURCE_DIR=${CMAKE_SOURCE_DIR};VEXO_BUILD_DIR=${CMAKE_BINARY_DIR};TEST_TMPDIR=${VEXO_TEST_TMPDIR}")
endfunction()

function(vexo_bench name)
  cmake_parse_arguments(T "" "" "SOURCES;MODULES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE vexo_static benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

file(GLOB test_lists CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*/CMakeLists.txt)
foreach(t ${test_lists})
  get_filename_component(d ${t} DIRECTORY)
  get_filename_component(n ${d} NAME)
  # Benchmarks measure the plain build; under the sanitizers they would only cost time.
  if(VEXO_SANITIZE AND n STREQUAL "bench")
    continue()
  endif()
  if(NOT n STREQUAL "fuzz")
    add_subdirectory(${d} ${CMAKE_BINARY_DIR}/tests-build/${n})
  endif()
endforeach()
file(GLOB host_lists CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/*/CMakeLists.txt ${CMAKE_SOURCE_DIR}/service/CMakeLists.txt
     ${CMAKE_SOURCE_DIR}/tools/*/CMakeLists.txt)
foreach(t ${host_lists})
  get_filename_component(d ${t} DIRECTORY)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${d})
  string(REPLACE "/" "-" n ${rel})
  add_subdirectory(${d} ${CMAKE_BINARY_DIR}/${n}-build)
endforeach()
