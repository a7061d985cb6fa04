# calvix_test_suites(<exe>): registers the GoogleTest suites of <exe> as
# ctest entries, "<Suite>" running `<exe> --gtest_filter=<Suite>.*`, or, for
# small suites that follow one another, "<First>+<n>" running the first and
# the n after it in one process (cmake/list_suites.cmake).
#
# Not one entry per test: under the sanitizers a test program takes about
# 0.09 s to start and end (it maps its shadow memory, walks the coverage
# tables of every object, and checks for leaks at exit), and with one
# process per test those starts were a tenth of the whole run on two cores;
# one per suite still spent two CPU minutes on them, which the groups of at
# least 30 tests save. Suites of a program run in one process whenever the
# program is run whole, and a failure still names its test in the output
# ctest prints. Each entry's COST is its number of tests, so that the longest
# start first and none is left running alone at the end.
#
# A program whose tests each start the real program (its target property
# CALVIX_EACH_TEST set) gets one entry per test instead: such a test takes
# seconds, so its start costs nothing beside it, and the two jobs of a small
# machine share those tests out one by one. They come first (COST 1000).
#
# Suites named in the program's CALVIX_THREADLESS_SUITES property (a list)
# start no thread: each gets an entry of its own, labelled "threadless", so
# that the ThreadSanitizer run, which has no race to find in them, leaves
# them out (ctest -LE threadless) while every other run keeps them.
#
# Suites named in the program's CALVIX_SLOW_SUITES property (a list of
# <Suite>=<seconds>, the seconds the suite took alone on one core under the
# slower sanitizer, measured) take many times the time of a group: each gets
# an entry of its own with COST 1000 and its seconds, so that the slowest
# start first, before the journeys, and none is left running alone at the end
# (on two cores the ThreadSanitizer run took 196 s when the slowest, grouped
# with small suites, started seventh; 168 s, its tests' sum over two, with
# them first). A threadless suite may be slow too.
#
# As with gtest_discover_tests, the suites are listed after each link (the
# program is asked with --gtest_list_tests) and an unbuilt program shows as
# one "<exe>_NOT_BUILT" entry.
set(_calvix_list_suites_script ${CMAKE_CURRENT_LIST_DIR}/list_suites.cmake)

function(calvix_test_suites exe)
  set(listing ${CMAKE_CURRENT_BINARY_DIR}/${exe}_suites.cmake)
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${exe}_suites_include.cmake)
  add_custom_command(
    TARGET ${exe}
    POST_BUILD
    BYPRODUCTS ${listing}
    COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${exe}> -D OUT=${listing}
            -D WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}
            -D EACH_TEST=$<BOOL:$<TARGET_PROPERTY:${exe},CALVIX_EACH_TEST>>
            "-D THREADLESS=$<JOIN:$<TARGET_PROPERTY:${exe},CALVIX_THREADLESS_SUITES>,:>"
            "-D SLOW=$<JOIN:$<TARGET_PROPERTY:${exe},CALVIX_SLOW_SUITES>,:>"
            -P ${_calvix_list_suites_script}
    VERBATIM)
  file(WRITE ${include}
       "if(EXISTS \"${listing}\")\n  include(\"${listing}\")\nelse()\n  add_test(${exe}_NOT_BUILT ${exe}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()
