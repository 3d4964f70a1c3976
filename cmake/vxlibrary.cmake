# vx_glob(OUT PATTERNS...): the files of the current source folder (or of a
# folder under it) that match PATTERNS. A file added or removed changes its
# folder, which configures anew; a build with nothing changed checks nothing.
function(vx_glob out)
  file(GLOB files ${ARGN})
  set(folders "")
  foreach(pattern IN LISTS ARGN)
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR}/${pattern} DIRECTORY)
    if(IS_DIRECTORY ${folder})
      list(APPEND folders ${folder})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${folders})
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# vx_library(NAME DEPS...): a static library of every source in the current folder.
# Widget code of a folder lives in its ui/ subfolder and becomes NAME_ui, so the
# file formats and the compiler build and test without QtWidgets.
function(vx_library name)
  vx_glob(_src *.cpp *.h)
  if(NOT _src)
    set(_src ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# vx_ui_library(NAME DEPS...): the same for the ui/ subfolder, if present.
function(vx_ui_library name)
  vx_glob(_src ui/*.cpp ui/*.h)
  if(NOT _src)
    set(_src ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# vx_test(NAME DEPS...): one gtest binary of every .cpp in the current test folder.
function(vx_test name)
  vx_glob(_src *.cpp *.h)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE vx_testmain ${ARGN} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE VX_TEST_BIN_DIR="${VX_BIN_DIR}" VX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # The tests read the build's program folder: built alone, a test has it
  # laid out, with its plug-in.
  add_dependencies(${name} program_folder modbus_plugin)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# vx_bench(NAME SOURCES... LIBS ...): a Google Benchmark binary in bin/ (make bench runs bench_*).
function(vx_bench name)
  if(NOT benchmark_FOUND)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
endfunction()
