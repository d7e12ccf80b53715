# Every folder under src/ is one small library named heraldo_<folder>.
# Its sources are the folder's *.cpp files except tests (*_test.cpp),
# program entry points (*_main.cpp) and fuzz targets (*_fuzz.cpp).
# Its tests (*_test.cpp) form one GoogleTest binary <folder>_tests, linked
# with the folder's library (and so with the layers below it) only.
set(HERALDO_TEST_FOLDERS "" CACHE INTERNAL "")

function(heraldo_library folder)
  set(dir ${PROJECT_SOURCE_DIR}/src/${folder})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "(_test|_main|_fuzz)\\.cpp$")
  if(srcs)
    add_library(heraldo_${folder} STATIC ${srcs})
    target_include_directories(heraldo_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(heraldo_${folder} PUBLIC ${ARGN})
  else()
    add_library(heraldo_${folder} INTERFACE)
    target_include_directories(heraldo_${folder} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(heraldo_${folder} INTERFACE ${ARGN})
  endif()
  set(HERALDO_TEST_FOLDERS ${HERALDO_TEST_FOLDERS} ${folder} CACHE INTERNAL "")
endfunction()

# Every folder named in the layer file (lowest layer first, one line a layer,
# '#' starts a comment) becomes its library, linked with every library of the
# layers below it.
function(heraldo_layered_libraries layer_file)
  file(STRINGS ${layer_file} lines)
  set(below "")
  foreach(line ${lines})
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" folders "${line}")
    foreach(folder ${folders})
      heraldo_library(${folder} ${below})
    endforeach()
    set(layer "")
    foreach(folder ${folders})
      list(PREPEND layer heraldo_${folder})
    endforeach()
    list(PREPEND below ${layer})
  endforeach()
endfunction()

# A program: its main source and the one library it stands on.
function(heraldo_program name source library)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${library})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
endfunction()

# Called once all libraries and programs exist; end-to-end tests run the
# built programs.
function(heraldo_tests)
  foreach(folder ${HERALDO_TEST_FOLDERS})
    file(GLOB tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*_test.cpp)
    if(tests)
      add_executable(${folder}_tests ${tests})
      target_link_libraries(${folder}_tests PRIVATE heraldo_${folder} heraldo_testsupport GTest::gtest_main)
      gtest_discover_tests(${folder}_tests DISCOVERY_TIMEOUT 120)
    endif()
  endforeach()
endfunction()

# Fuzz targets: every src/<folder>/<name>_fuzz.cpp becomes fuzz_<name>,
# linked with libFuzzer and its folder's library; fuzz/support holds the
# checks and scratch files they share.
function(heraldo_fuzz_targets)
  file(GLOB targets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*/*_fuzz.cpp)
  foreach(source ${targets})
    get_filename_component(name ${source} NAME_WE)
    get_filename_component(dir ${source} DIRECTORY)
    get_filename_component(folder ${dir} NAME)
    string(REGEX REPLACE "_fuzz$" "" name ${name})
    add_executable(fuzz_${name} ${source})
    target_link_libraries(fuzz_${name} PRIVATE heraldo_${folder})
    target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/support)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
  endforeach()
endfunction()
