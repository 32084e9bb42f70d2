include_guard(GLOBAL)
include(GoogleTest)

# varonyx_add_test(<name> LABEL <subsystem> SOURCES ... LIBS ... [OFFSCREEN] [TIMEOUT <s>] [COST <n>])
# One test program per subsystem area; every GoogleTest case becomes its own CTest
# test carrying the subsystem's label, so `ctest -L foundation` runs one subsystem.
# OFFSCREEN: the tests make windows, on Qt's offscreen platform. TIMEOUT: the seconds
# each case may take (120 unless given), for the tests that run the whole server.
# COST: for the programs whose cases take minutes; ctest starts the costliest
# first, so on a fresh build (no timings kept yet) they do not end the run alone.
function(varonyx_add_test name)
  cmake_parse_arguments(T "OFFSCREEN" "LABEL;TIMEOUT;COST" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set(extra_properties "")
  if(T_COST)
    list(APPEND extra_properties COST ${T_COST})
  endif()
  if(T_OFFSCREEN)
    list(APPEND extra_properties ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen")
  endif()
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Listing the cases is quick, but a loaded machine can hold a sanitized
  # program past the default five seconds before it prints.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "VARONYX_PROGRAM_DIR=${VARONYX_PROGRAM_DIR}"
    ${extra_properties})
endfunction()
