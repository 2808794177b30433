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

# vuko_test(NAME SOURCES... LIBS ...): one test program, one ctest entry.
function(vuko_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} ${VUKO_GTEST_MAIN})
  if(WIN32)
    target_compile_definitions(${name} PRIVATE GTEST_HAS_PTHREAD=0)
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES TIMEOUT 120)
  if(WIN32)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK ${VUKO_SHARED_PREFIX_LOCK})
  endif()
endfunction()
