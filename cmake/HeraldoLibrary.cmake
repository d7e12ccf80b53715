# Every folder under src/ is one small library named heraldo_<folder>.
# Its sources are the folder's *.cpp files except tests (*_test.cpp),
# program entry points (*_main.cpp) and fuzz targets (*_fuzz.cpp).
# Its tests (*_test.cpp) form one GoogleTest binary <folder>_tests.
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

# Called once all libraries and programs exist: test binaries may use any
# library, and end-to-end tests run the built programs.
function(heraldo_tests)
  foreach(folder ${HERALDO_TEST_FOLDERS})
    file(GLOB tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*_test.cpp)
    if(tests)
      add_executable(${folder}_tests ${tests})
      target_link_libraries(${folder}_tests PRIVATE ${ARGN} heraldo_testsupport GTest::gtest_main)
      gtest_discover_tests(${folder}_tests DISCOVERY_TIMEOUT 120)
    endif()
  endforeach()
endfunction()

# Fuzz targets: every src/<folder>/<name>_fuzz.cpp becomes fuzz_<name>,
# linked with libFuzzer and all heraldo libraries.
function(heraldo_fuzz_targets)
  file(GLOB targets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*/*_fuzz.cpp)
  foreach(source ${targets})
    get_filename_component(name ${source} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" name ${name})
    add_executable(fuzz_${name} ${source})
    target_link_libraries(fuzz_${name} PRIVATE ${ARGN})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
  endforeach()
endfunction()
