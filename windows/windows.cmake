# What the Windows build does its own way (included by CMakeLists.txt when cross-compiling
# for Windows, after the programs it shares with the desktop build are defined): tq.exe of
# the GUI subsystem, both programs with their icon, version and manifest, the desktop
# build's tq.rhf, and the test files tq_tests.exe leaves out. The packages (the zip and the
# installer) are made by scripts/windows.sh from these.
enable_language(RC)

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

set_target_properties(tq PROPERTIES WIN32_EXECUTABLE TRUE)  # the GUI subsystem
tq_resources(tq tq "TORQUAN WORM DIMENSION")
tq_resources(tqtool tqtool "TORQUAN WORM DIMENSION's archive and level tool")

# The game's data is the desktop build's, byte for byte.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/tq.rhf
  COMMAND ${CMAKE_COMMAND} -E copy ${TQ_NATIVE_BUILD}/tq.rhf ${CMAKE_BINARY_DIR}/tq.rhf
  DEPENDS ${TQ_NATIVE_BUILD}/tq.rhf)
add_custom_target(tqdata ALL DEPENDS ${CMAKE_BINARY_DIR}/tq.rhf)

# The unit tests are CMakeLists.txt's, less the files windows/tests-left-out.txt names (with
# its reason each; the tests it names by pattern are passed over at the run).
file(STRINGS ${CMAKE_SOURCE_DIR}/windows/tests-left-out.txt tq_left_out REGEX "^tests/")
set(TQ_TESTS_LEFT_OUT "")
foreach(line ${tq_left_out})
  string(REGEX REPLACE "[ \t].*" "" file ${line})
  list(APPEND TQ_TESTS_LEFT_OUT ${CMAKE_SOURCE_DIR}/${file})
endforeach()
