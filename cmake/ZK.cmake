# Warnings are errors on our own code only.
set(ZK_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)
# GCC 12 at -O2/-O3 reports -Wrestrict inside libstdc++ for every `"text" + std::string` (the string is
# inserted at position 0; GCC bug 105329, fixed in GCC 13). Real overlapping copies are still caught at
# run time by the sanitizer build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND ZK_WARNINGS -Wno-restrict)
endif()

# zk_library(<target> <STATIC|SHARED> <source-dir> [recurse])
# Every .cpp below <source-dir> belongs to the target; new files need no CMake edit.
function(zk_library target kind dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    message(FATAL_ERROR "${target}: no sources under ${dir}")
  endif()
  add_library(${target} ${kind} ${sources})
  target_compile_options(${target} PRIVATE ${ZK_WARNINGS})
endfunction()

# zk_program(<target> <output-name> <source-dir>)
function(zk_program target output dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  add_executable(${target} ${sources})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME "${output}")
  target_compile_options(${target} PRIVATE ${ZK_WARNINGS})
endfunction()

# zk_test(<target> <source-dir> <libraries...>): one GoogleTest program per library.
function(zk_test target dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_compile_options(${target} PRIVATE ${ZK_WARNINGS})
  target_link_libraries(${target} PRIVATE zk_test_support ${ARGN} GTest::gtest GTest::gmock)
  add_test(NAME ${target} COMMAND ${target} --gtest_color=no)
  set_tests_properties(${target} PROPERTIES
    ENVIRONMENT "ZK_RESOURCES_DIR=${PROJECT_SOURCE_DIR}/resources;ZK_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    TIMEOUT 1200)
endfunction()

# zk_bench(<target> <source...> LIBS <libraries...>)
function(zk_bench target)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${B_SOURCES})
  target_compile_options(${target} PRIVATE ${ZK_WARNINGS})
  target_link_libraries(${target} PRIVATE ${B_LIBS} benchmark::benchmark)
endfunction()
