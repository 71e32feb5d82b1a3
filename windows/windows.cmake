# The Windows build's programs (included by CMakeLists.txt when cross-compiling for
# Windows): tq.exe, a program of the GUI subsystem with its icon, version and manifest;
# tqtool.exe, a console program; tq_tests.exe, the unit tests that run under Wine. The
# packages (the zip and the installer) are made by scripts/windows.sh from these.
enable_language(RC)

add_library(tqgame INTERFACE)
target_link_libraries(tqgame INTERFACE tq_${TQ_FLOOR_BELOW})

function(tq_resources target name description)
  set(TQ_ICO ${TQ_NATIVE_BUILD}/icons/tq.ico)
  set(TQ_MANIFEST ${CMAKE_SOURCE_DIR}/windows/tq.manifest)
  set(TQ_NAME ${name})
  set(TQ_DESCRIPTION ${description})
  configure_file(${CMAKE_SOURCE_DIR}/windows/tq.rc.in ${CMAKE_BINARY_DIR}/${name}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/${name}.rc)
  set_source_files_properties(${CMAKE_BINARY_DIR}/${name}.rc PROPERTIES
                              OBJECT_DEPENDS "${TQ_ICO};${TQ_MANIFEST}")
endfunction()

add_executable(tq WIN32 src/app/main.cpp)
target_link_libraries(tq PRIVATE tqgame)
tq_resources(tq tq "TORQUAN WORM DIMENSION")

file(GLOB TQ_ART_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/art/*.cpp
     ${CMAKE_SOURCE_DIR}/tools/level/*.cpp ${CMAKE_SOURCE_DIR}/tools/music/*.cpp)
add_library(tqart STATIC ${TQ_ART_SOURCES})
target_include_directories(tqart PUBLIC ${CMAKE_SOURCE_DIR}/tools/art ${CMAKE_SOURCE_DIR}/tools/level)
target_link_libraries(tqart PUBLIC tqgame Freetype::Freetype)

file(GLOB TQ_TOOL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/tqtool/*.cpp)
add_executable(tqtool ${TQ_TOOL_SOURCES})
target_link_libraries(tqtool PRIVATE tqgame tqart)
tq_resources(tqtool tqtool "TORQUAN WORM DIMENSION's archive and level tool")

# The game's data is the desktop build's, byte for byte.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/tq.rhf
  COMMAND ${CMAKE_COMMAND} -E copy ${TQ_NATIVE_BUILD}/tq.rhf ${CMAKE_BINARY_DIR}/tq.rhf
  DEPENDS ${TQ_NATIVE_BUILD}/tq.rhf)
add_custom_target(tqdata ALL DEPENDS ${CMAKE_BINARY_DIR}/tq.rhf)

# The unit tests, less the files that test what Windows has not (windows/tests-left-out.txt
# names each with its reason; the tests left out by name are passed over at the run).
find_package(GTest REQUIRED)
file(GLOB TQ_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*/*_test.cpp)
file(STRINGS ${CMAKE_SOURCE_DIR}/windows/tests-left-out.txt tq_left_out REGEX "^tests/")
foreach(line ${tq_left_out})
  string(REGEX REPLACE "[ \t].*" "" file ${line})
  list(REMOVE_ITEM TQ_TEST_SOURCES ${CMAKE_SOURCE_DIR}/${file})
endforeach()
add_executable(tq_tests ${TQ_TEST_SOURCES} tests/support/dirs.cpp
               ${CMAKE_SOURCE_DIR}/src/platform/web/dom_key_codes.cpp)
target_link_libraries(tq_tests PRIVATE tqgame tqart GTest::gtest GTest::gtest_main)
target_include_directories(tq_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
set_source_files_properties(tests/support/dirs.cpp PROPERTIES COMPILE_DEFINITIONS
  "TQ_BINARY_DIR=\"${CMAKE_BINARY_DIR}\";TQ_SOURCE_DIR=\"${CMAKE_SOURCE_DIR}\"")
add_dependencies(tq_tests tqtool tqdata)
