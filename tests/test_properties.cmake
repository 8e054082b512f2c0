# Run by ctest once it has read the tests (vnt_tests.cmake, written by
# CMakeLists.txt): gives every test the label of its kind, `slow` when it took
# two seconds or more on average in this build tree's earlier runs, and the
# sanitizers' settings.
#   VNT_TEST_PROGRAMS  "<program>=<label>": programs whose test cases ctest
#                      found (gtest_discover_tests, in <program>_TESTS)
#   VNT_NAMED_TESTS    "<test>=<label>": the other tests
#   VNT_COST_DATA      ctest's record of the tests' times, a line
#                      "<test> <runs> <average seconds>" per test
# The label follows the times as they change. A test that has not run in
# the tree yet is not slow: the next `ctest -LE slow` (make check) runs and
# measures it. A slow test is measured again by any run that includes it
# (make test, or ctest without -LE slow).

set(slow_tests)
if(EXISTS "${VNT_COST_DATA}")
  file(STRINGS "${VNT_COST_DATA}" records)
  foreach(record IN LISTS records)
    if(record STREQUAL "---")
      break()  # the tests that failed in the last run follow
    endif()
    if(record MATCHES "^(.+) [0-9]+ ([0-9.eE+-]+)$")
      if(CMAKE_MATCH_2 GREATER_EQUAL 2)
        list(APPEND slow_tests "${CMAKE_MATCH_1}")
      endif()
    endif()
  endforeach()
endif()

function(vnt_set_test_properties test label)
  list(FIND slow_tests "${test}" index)
  if(index GREATER_EQUAL 0)
    list(APPEND label slow)
  endif()
  set_tests_properties("${test}" PROPERTIES
    LABELS "${label}"
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()

foreach(entry IN LISTS VNT_TEST_PROGRAMS)
  string(REPLACE "=" ";" entry "${entry}")
  list(GET entry 0 program)
  list(GET entry 1 label)
  foreach(test IN LISTS ${program}_TESTS)
    vnt_set_test_properties("${test}" ${label})
  endforeach()
endforeach()
foreach(entry IN LISTS VNT_NAMED_TESTS)
  string(REPLACE "=" ";" entry "${entry}")
  list(GET entry 0 test)
  list(GET entry 1 label)
  vnt_set_test_properties("${test}" ${label})
endforeach()
