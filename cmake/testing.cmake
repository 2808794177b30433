# GoogleTest: the system's for native builds, built from its sources for
# Windows, where ctest runs the programs under Wine (see wine-run.sh).
if(WIN32)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(VUKO_GTEST_MAIN gtest_main gmock)
else()
  find_package(GTest REQUIRED)
  set(VUKO_GTEST_MAIN GTest::gtest_main GTest::gmock)
endif()

# Windows tests share the one prefix the test run made (WINEPREFIX), so no
# two of them run at the same time; a whole-program test, with a prefix of
# its own, may run beside one.
set(VUKO_SHARED_PREFIX_LOCK wine_shared_prefix)

# How every test program's own code is compiled.
function(vuko_test_flags target)
  target_link_libraries(${target} PRIVATE ${VUKO_GTEST_MAIN})
  if(WIN32)
    target_compile_definitions(${target} PRIVATE GTEST_HAS_PTHREAD=0)
    # The code under test keeps the release build's optimisation; the tests'
    # own code needs none, and -Og compiles it in two thirds of the time.
    target_compile_options(${target} PRIVATE -Og)
  endif()
endfunction()

# GoogleTest's header is most of a test file's compile time: it is compiled
# once, here, and every test program reuses it.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/test_headers.cpp CONTENT "")
add_library(vuko_test_headers OBJECT ${CMAKE_BINARY_DIR}/test_headers.cpp)
vuko_test_flags(vuko_test_headers)
target_precompile_headers(vuko_test_headers PRIVATE <gtest/gtest.h> <string> <vector> <algorithm>)

# vuko_test(NAME SOURCES... LIBS ...): one test program, one ctest entry.
function(vuko_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  vuko_test_flags(${name})
  target_precompile_headers(${name} REUSE_FROM vuko_test_headers)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES TIMEOUT 120)
  if(WIN32)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK ${VUKO_SHARED_PREFIX_LOCK})
  endif()
endfunction()
