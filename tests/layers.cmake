cmake_minimum_required(VERSION 3.20)
# Fails when a logic test executable was linked with a library above its layer: LINKED is the
# link closure CMake gave it, FORBIDDEN what must not be in it, and the executable's own shared
# libraries (ldd) must hold no Qt Widgets or PrintSupport (Qt Gui is allowed: the
# office documents are laid out with its text document).
# The lists come comma-separated, as a semicolon would not survive the command line.
string(REPLACE "," ";" LINKED "${LINKED}")
string(REPLACE "," ";" FORBIDDEN "${FORBIDDEN}")
foreach(_lib ${LINKED})
  if(_lib IN_LIST FORBIDDEN)
    message(FATAL_ERROR "${EXE} links ${_lib}, a library above its layer")
  endif()
endforeach()
execute_process(COMMAND ldd ${EXE} OUTPUT_VARIABLE _ldd RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "ldd ${EXE} failed")
endif()
if(NOT _ldd MATCHES "libQt6Core")
  message(FATAL_ERROR "ldd ${EXE} shows no Qt at all, so the check below would prove nothing:\n${_ldd}")
endif()
foreach(_qt Widgets PrintSupport)
  if(_ldd MATCHES "libQt6${_qt}")
    message(FATAL_ERROR "${EXE} loads libQt6${_qt}")
  endif()
endforeach()
