include_guard(GLOBAL)

# The version of the server build, four parts, most significant first; the
# patch installer reads it from the program's version block.
set(VARONYX_SERVER_VERSION "3.1.1.0" CACHE STRING "Version of the server build (four parts)")

# varonyx_version_note(<target> VERSION <a.b.c.d> MODEL <press model>)
# Gives a program its version block: ELF notes of the owner "Varonyx" with the
# file version (type 1) and the press model of the build (type 2), which the
# patch installer reads as Windows' version resource would be read.
function(varonyx_version_note target)
  cmake_parse_arguments(N "" "VERSION;MODEL" "" ${ARGN})
  string(REPLACE "." ";" parts "${N_VERSION}")
  list(LENGTH parts count)
  if(NOT count EQUAL 4)
    message(FATAL_ERROR "varonyx_version_note: VERSION must have four parts, not ${N_VERSION}")
  endif()
  foreach(i RANGE 3)
    list(GET parts ${i} part)
    if(NOT part MATCHES "^[0-9]+$" OR part GREATER 65535)
      message(FATAL_ERROR "varonyx_version_note: version part ${part} is not 0 to 65535")
    endif()
    set(NOTE_PART${i} ${part})
  endforeach()
  set(NOTE_MODEL "${N_MODEL}")
  string(LENGTH "${N_MODEL}" model_length)
  math(EXPR NOTE_MODEL_SIZE "${model_length} + 1")
  math(EXPR NOTE_MODEL_SPACE "(${NOTE_MODEL_SIZE} + 3) / 4 * 4")
  set(note_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_version_note.cpp")
  configure_file("${CMAKE_SOURCE_DIR}/cmake/VersionNote.cpp.in" "${note_file}" @ONLY)
  target_sources(${target} PRIVATE "${note_file}")
endfunction()
