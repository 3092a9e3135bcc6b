# The bridge checked inside a real JVM: the host's Java classes and the test's own are
# compiled here, a small probe library reaches into libvexo.so, and java runs the test.

# The JDK whose jni.h the library is built with: JAVA_HOME's, else openjdk-17, else PATH's.
set(JVM_BIN_HINTS /usr/lib/jvm/java-17-openjdk-amd64/bin)
if(DEFINED ENV{JAVA_HOME} AND NOT "$ENV{JAVA_HOME}" STREQUAL "")
  list(PREPEND JVM_BIN_HINTS $ENV{JAVA_HOME}/bin)
endif()
find_program(VEXO_JAVAC javac HINTS ${JVM_BIN_HINTS} NO_DEFAULT_PATH)
find_program(VEXO_JAVAC javac)
find_program(VEXO_JAVA java HINTS ${JVM_BIN_HINTS} NO_DEFAULT_PATH)
find_program(VEXO_JAVA java)
if(NOT VEXO_JAVAC OR NOT VEXO_JAVA)
  message(WARNING "javac or java not found: the JVM tests are not built (./vexo setup installs the JDK)")
  return()
endif()

set(JVM_OUT ${CMAKE_BINARY_DIR}/jvm)
file(GLOB_RECURSE JVM_HOST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/jvm/src/*.java)
file(GLOB_RECURSE JVM_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/src/*.java)
file(GLOB_RECURSE JVM_BARE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/barehost/*.java)

add_custom_command(OUTPUT ${JVM_OUT}/classes.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${JVM_OUT}/classes
  COMMAND ${CMAKE_COMMAND} -E make_directory ${JVM_OUT}/classes
  COMMAND ${VEXO_JAVAC} -encoding UTF-8 -Xlint:all -Werror -d ${JVM_OUT}/classes ${JVM_HOST_SOURCES} ${JVM_TEST_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E touch ${JVM_OUT}/classes.stamp
  DEPENDS ${JVM_HOST_SOURCES} ${JVM_TEST_SOURCES}
  COMMENT "Compiling the JVM host and test classes"
  VERBATIM)
# A host without some methods, put before the full host on the class path.
add_custom_command(OUTPUT ${JVM_OUT}/classes-bare.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${JVM_OUT}/classes-bare
  COMMAND ${CMAKE_COMMAND} -E make_directory ${JVM_OUT}/classes-bare
  COMMAND ${VEXO_JAVAC} -encoding UTF-8 -Xlint:all -Werror -cp ${JVM_OUT}/classes -d ${JVM_OUT}/classes-bare
          ${JVM_BARE_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E touch ${JVM_OUT}/classes-bare.stamp
  DEPENDS ${JVM_BARE_SOURCES} ${JVM_OUT}/classes.stamp
  COMMENT "Compiling the bare JVM host"
  VERBATIM)
add_custom_target(jvm_classes ALL DEPENDS ${JVM_OUT}/classes.stamp ${JVM_OUT}/classes-bare.stamp)

add_library(vexo_jvmprobe SHARED ${CMAKE_CURRENT_LIST_DIR}/probe/BridgeProbe.cpp)
target_compile_options(vexo_jvmprobe PRIVATE ${VEXO_WARNINGS})
target_include_directories(vexo_jvmprobe PRIVATE ${CMAKE_SOURCE_DIR})
target_include_directories(vexo_jvmprobe SYSTEM PRIVATE ${JNI_INCLUDE_DIRS})
target_link_libraries(vexo_jvmprobe PRIVATE vexo PkgConfig::JSONCPP)
set_target_properties(vexo_jvmprobe PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
add_dependencies(vexo_jvmprobe jvm_classes)

# -Xcheck:jni makes the VM verify every JNI call of the library; any complaint fails. The
# application starts only with its service settings, as under a real host; the checks do
# not depend on anything answering at the demo settings' addresses.
set(JVM_RUN ${VEXO_JAVA} -Xcheck:jni -Djava.library.path=${CMAKE_BINARY_DIR}:${CMAKE_BINARY_DIR}/tests)
add_test(NAME jvm_bridge
  COMMAND ${JVM_RUN} -cp ${JVM_OUT}/classes com.quorvane.jvmtest.BridgeTest full
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
add_test(NAME jvm_bridge_bare_host
  COMMAND ${JVM_RUN} -cp ${JVM_OUT}/classes-bare:${JVM_OUT}/classes com.quorvane.jvmtest.BridgeTest bare
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(jvm_bridge jvm_bridge_bare_host PROPERTIES
  FAIL_REGULAR_EXPRESSION "WARNING in native method|FATAL ERROR in native method|FAILED: "
  ENVIRONMENT "VEXO_SOURCE_DIR=${CMAKE_SOURCE_DIR};VEXO_BUILD_DIR=${CMAKE_BINARY_DIR};VEXO_CONFIG=${CMAKE_SOURCE_DIR}/config/demo.json")
if(VEXO_SANITIZE)
  # The JVM is not instrumented: the runtime comes first, and the VM's own allocations are
  # not leak-checked (nor its signal use taken over).
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
    OUTPUT_VARIABLE VEXO_ASAN_RUNTIME OUTPUT_STRIP_TRAILING_WHITESPACE)
  set_property(TEST jvm_bridge jvm_bridge_bare_host APPEND PROPERTY ENVIRONMENT
    "LD_PRELOAD=${VEXO_ASAN_RUNTIME}" "ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1")
endif()
