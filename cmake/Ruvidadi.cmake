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

# ruvidadi_tests(DIR DEPS...): in test folder DIR every *_test.cpp goes into one
# GoogleTest executable named after the folder, and every tst_*.cpp becomes a Qt
# Test executable of its own.
function(ruvidadi_tests dir)
  get_filename_component(_area ${dir} NAME)
  file(GLOB _gtests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  file(GLOB _helpers CONFIGURE_DEPENDS ${dir}/support/*.cpp ${dir}/support/*.h)
  if(_gtests)
    add_executable(test_${_area} ${_gtests} ${_helpers} ${PROJECT_SOURCE_DIR}/tests/gtest_main.cpp)
    target_include_directories(test_${_area} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${dir})
    target_link_libraries(test_${_area} PRIVATE ${ARGN} GTest::gtest GTest::gmock Qt6::Widgets)
    target_compile_definitions(test_${_area} PRIVATE RUVIDADI_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
                                                     RUVIDADI_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
    gtest_discover_tests(test_${_area} DISCOVERY_TIMEOUT 60
                         PROPERTIES TIMEOUT 300 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  file(GLOB _qtests CONFIGURE_DEPENDS ${dir}/tst_*.cpp)
  foreach(_t ${_qtests})
    get_filename_component(_n ${_t} NAME_WE)
    add_executable(${_area}_${_n} ${_t} ${_helpers})
    target_include_directories(${_area}_${_n} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${dir})
    target_link_libraries(${_area}_${_n} PRIVATE ${ARGN} Qt6::Test Qt6::Widgets)
    target_compile_definitions(${_area}_${_n} PRIVATE RUVIDADI_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
                                                     RUVIDADI_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
    add_test(NAME ${_area}_${_n} COMMAND ${_area}_${_n})
    set_tests_properties(${_area}_${_n} PROPERTIES TIMEOUT 120 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
endfunction()
