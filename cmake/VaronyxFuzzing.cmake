include_guard(GLOBAL)

# varonyx_add_fuzzer(<name> SOURCES ... LIBS ...)
# A libFuzzer target (LLVMFuzzerTestOneInput) for a reader of outside files.
# With the `fuzz` preset (clang) it links libFuzzer for real fuzzing; in every
# other build it links a small driver that feeds each file of fuzz/corpus/<name>/
# to the target once, registered as a CTest test, so every damaged file ever
# found keeps being checked under the sanitizers.
function(varonyx_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  set(target fuzz_${name})
  if(VARONYX_FUZZ)
    add_executable(${target} ${F_SOURCES})
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${target} ${F_SOURCES} "${CMAKE_SOURCE_DIR}/fuzz/support/RunCorpus.cpp")
    set(corpus "${CMAKE_SOURCE_DIR}/fuzz/corpus/${name}")
    if(VARONYX_BUILD_TESTS AND EXISTS "${corpus}")
      add_test(NAME fuzz_corpus.${name} COMMAND ${target} "${corpus}")
      set_tests_properties(fuzz_corpus.${name} PROPERTIES LABELS fuzz TIMEOUT 300)
    endif()
  endif()
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
  # Helpers the targets share: fuzz/support/.
  target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/fuzz")
  target_link_libraries(${target} PRIVATE ${F_LIBS})
endfunction()
