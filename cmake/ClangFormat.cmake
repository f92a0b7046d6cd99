# The `format` target runs clang-format (Debian's `clang-format` package) with the repository's
# .clang-format over every source of src/, tests/ and bench/; `format-check` only reports the files
# that differ and fails when any does. Both look for the files when they run, so a new file needs
# no edit here.
find_program(CLANG_FORMAT_EXECUTABLE NAMES clang-format clang-format-14)
if(CLANG_FORMAT_EXECUTABLE)
  foreach(_mode format check)
    if(_mode STREQUAL "format")
      set(_target format)
    else()
      set(_target format-check)
    endif()
    add_custom_target(${_target}
      COMMAND ${CMAKE_COMMAND} -DCLANG_FORMAT=${CLANG_FORMAT_EXECUTABLE} -DROOT=${PROJECT_SOURCE_DIR} -DMODE=${_mode}
              -P ${PROJECT_SOURCE_DIR}/cmake/RunClangFormat.cmake
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      COMMENT "clang-format (${_mode}) over src/, tests/ and bench/"
      VERBATIM)
  endforeach()
else()
  message(STATUS "clang-format not found: no `format` target (apt-get install clang-format)")
endif()
