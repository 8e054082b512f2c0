# Run by ctest once it has read the discovered tests (see CMakeLists.txt):
# gives every test of each test program its program's label, `slow` to the
# slow ones, and the sanitizers' settings.
#   VNT_TEST_PROGRAMS  the test programs as "<program>=<label>"
#   VNT_SLOW_TESTS     a regular expression matching the names of slow tests
foreach(entry IN LISTS VNT_TEST_PROGRAMS)
  string(REPLACE "=" ";" entry "${entry}")
  list(GET entry 0 program)
  list(GET entry 1 label)
  foreach(test IN LISTS ${program}_TESTS)
    set(labels ${label})
    if(test MATCHES "${VNT_SLOW_TESTS}")
      list(APPEND labels slow)
    endif()
    set_tests_properties("${test}" PROPERTIES
      LABELS "${labels}"
      ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
  endforeach()
endforeach()
