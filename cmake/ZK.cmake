# Warnings are errors on our own code only.
set(ZK_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)
# At -O3 GCC 12 reports -Wrestrict inside libstdc++'s string concatenation ("literal" + std::string,
# GCC bug 105329) and -Wstringop-overread inside the comparison of two byte vectors, where neither can
# happen; they stop Release builds of ordinary code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND ZK_WARNINGS -Wno-restrict -Wno-stringop-overread)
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
  if(kind STREQUAL "STATIC")
    # Each function and datum in a section of its own, so that a Release link of a program drops what
    # nothing reaches (see the root CMakeLists.txt).
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-ffunction-sections -fdata-sections>)
  endif()
endfunction()

# zk_program(<target> <output-name> <source-dir>)
function(zk_program target output dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  add_executable(${target} ${sources})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME "${output}")
  target_compile_options(${target} PRIVATE ${ZK_WARNINGS})
endfunction()

# zk_test(<target> <source-dir> [WRAP <script> [FILTER <gtest filter>]] [SHARDS <n>] <libraries...>): one
# GoogleTest program per library; WRAP runs it through a script of tests/support (the script takes the
# command line); SHARDS splits its tests among n test entries (<target>.part1 ...), which run side by side
# and each end in a fraction of the program's time.
function(zk_test target dir)
  cmake_parse_arguments(T "" "WRAP;FILTER;SHARDS" "" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_compile_options(${target} PRIVATE ${ZK_WARNINGS})
  target_link_libraries(${target} PRIVATE zk_test_support ${T_UNPARSED_ARGUMENTS} GTest::gtest GTest::gmock)
  set(command $<TARGET_FILE:${target}> --gtest_color=no)
  if(T_WRAP)
    set(command ${PROJECT_SOURCE_DIR}/tests/support/${T_WRAP} ${command})
  endif()
  if(T_FILTER)
    list(APPEND command "--gtest_filter=${T_FILTER}")
  endif()
  set(environment "ZK_RESOURCES_DIR=${PROJECT_SOURCE_DIR}/resources;ZK_SOURCE_DIR=${PROJECT_SOURCE_DIR};LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0")
  if(NOT T_SHARDS OR T_SHARDS LESS 2)
    add_test(NAME ${target} COMMAND ${command})
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 1200)
    return()
  endif()
  math(EXPR last "${T_SHARDS} - 1")
  foreach(index RANGE ${last})
    math(EXPR part "${index} + 1")
    add_test(NAME ${target}.part${part} COMMAND ${command})
    set_tests_properties(${target}.part${part} PROPERTIES
      ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${index}" TIMEOUT 1200)
  endforeach()
endfunction()

# zk_bench(<target> <source...> LIBS <libraries...>)
function(zk_bench target)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${B_SOURCES})
  target_compile_options(${target} PRIVATE ${ZK_WARNINGS})
  target_link_libraries(${target} PRIVATE ${B_LIBS} benchmark::benchmark)
endfunction()
