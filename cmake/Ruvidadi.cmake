# ruvidadi_library(NAME DIR DEPS...): a static library of every .cpp/.h in DIR and in
# DIR/detail (what only the folder itself uses), not other subfolders, so that adding a file
# needs no edit here.
function(ruvidadi_library name dir)
  file(GLOB _src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/detail/*.cpp ${dir}/detail/*.h)
  if(_src)
    add_library(${name} STATIC ${_src})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    # A subsystem without sources yet still takes part in the link graph.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# ruvidadi_area(NAME DIR LOGIC_FILES globs... LOGIC deps... UI deps... [EXCLUDE globs...]): an area
# whose GUI-free files (those of DIR and DIR/detail matching a LOGIC_FILES glob) go into NAME_logic,
# which links no Qt Widgets, and every other file into NAME, which links NAME_logic, so that the
# window library stands for the whole area. A new file is thus window part until it is named
# logic. EXCLUDE names files that another library of the folder holds.
function(ruvidadi_area name dir)
  cmake_parse_arguments(A "" "" "LOGIC_FILES;LOGIC;UI;EXCLUDE" ${ARGN})
  file(GLOB _all CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/detail/*.cpp ${dir}/detail/*.h)
  set(_logic)
  foreach(_g ${A_LOGIC_FILES})
    file(GLOB _m CONFIGURE_DEPENDS ${dir}/${_g})
    list(APPEND _logic ${_m})
  endforeach()
  set(_out ${_logic})
  foreach(_g ${A_EXCLUDE})
    file(GLOB _m CONFIGURE_DEPENDS ${dir}/${_g})
    list(APPEND _out ${_m})
  endforeach()
  set(_win ${_all})
  if(_out)
    list(REMOVE_ITEM _win ${_out})
  endif()
  add_library(${name}_logic STATIC ${_logic})
  target_include_directories(${name}_logic PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name}_logic PUBLIC ${A_LOGIC})
  add_library(${name} STATIC ${_win})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${name}_logic ${A_UI})
endfunction()

# ruvidadi_tests(DIR [LOGIC deps...] [WINDOWS deps...] [WINDOW_TESTS globs...]): in test folder DIR
# every *_test.cpp goes into a GoogleTest executable named after the folder, which links only the
# LOGIC libraries and no Qt Widgets; the *_test.cpp files matching a WINDOW_TESTS glob go into
# test_<folder>_windows, and every tst_*.cpp becomes a Qt Test executable of its own, both linking
# the WINDOWS libraries and Qt Widgets and compiled with RUVIDADI_WINDOW_TESTS. Plain DEPS (no keyword) mean WINDOWS deps for every test.
function(ruvidadi_tests dir)
  cmake_parse_arguments(T "" "" "LOGIC;WINDOWS;WINDOW_TESTS" ${ARGN})
  if(NOT T_LOGIC AND NOT T_WINDOWS)
    set(T_WINDOWS ${T_UNPARSED_ARGUMENTS})
    set(T_WINDOW_TESTS "*_test.cpp")
  endif()
  get_filename_component(_area ${dir} NAME)
  file(GLOB _gtests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  set(_wtests)
  foreach(_g ${T_WINDOW_TESTS})
    file(GLOB _m CONFIGURE_DEPENDS ${dir}/${_g})
    list(APPEND _wtests ${_m})
  endforeach()
  if(_wtests)
    list(REMOVE_ITEM _gtests ${_wtests})
  endif()
  file(GLOB _helpers CONFIGURE_DEPENDS ${dir}/support/*.cpp ${dir}/support/*.h)
  if(_gtests)
    ruvidadi_gtest(test_${_area} ${dir} "${_gtests};${_helpers};${PROJECT_SOURCE_DIR}/tests/gtest_main_core.cpp"
                   ${T_LOGIC} Qt6::Core)
    set_property(GLOBAL APPEND PROPERTY RUVIDADI_LOGIC_TESTS test_${_area})
  endif()
  if(_wtests)
    set(_wname test_${_area}_windows)
    if(NOT _gtests)
      set(_wname test_${_area})
    endif()
    ruvidadi_gtest(${_wname} ${dir} "${_wtests};${_helpers};${PROJECT_SOURCE_DIR}/tests/gtest_main.cpp"
                   ${T_WINDOWS} Qt6::Widgets)
    target_compile_definitions(${_wname} PRIVATE RUVIDADI_WINDOW_TESTS)
  endif()
  file(GLOB _qtests CONFIGURE_DEPENDS ${dir}/tst_*.cpp)
  foreach(_t ${_qtests})
    get_filename_component(_n ${_t} NAME_WE)
    add_executable(${_area}_${_n} ${_t} ${_helpers})
    target_include_directories(${_area}_${_n} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${dir})
    target_link_libraries(${_area}_${_n} PRIVATE ${T_WINDOWS} Qt6::Test Qt6::Widgets)
    target_compile_definitions(${_area}_${_n} PRIVATE RUVIDADI_WINDOW_TESTS
                                                     RUVIDADI_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
                                                     RUVIDADI_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
    add_test(NAME ${_area}_${_n} COMMAND ${_area}_${_n})
    set_tests_properties(${_area}_${_n} PROPERTIES TIMEOUT 120 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
endfunction()

function(ruvidadi_gtest name dir sources)
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${dir})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE RUVIDADI_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
                                             RUVIDADI_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
