# cmake -D EXE=<test program> -D OUT=<file> -D WORKING_DIR=<dir> -D EACH_TEST=<0|1>
#       [-D THREADLESS=<Suite>:<Suite>...] [-D SLOW=<Suite>=<seconds>:...] -P list_suites.cmake
# Writes OUT: one add_test per GoogleTest suite of EXE, or per group of small
# consecutive suites (see test_suites.cmake), or per test with EACH_TEST, with
# the number of tests it runs in a "# tests" line that ./test.sh adds up.
# A THREADLESS suite has an entry of its own with the label "threadless".
# A SLOW suite has an entry of its own whose COST is 1000 and its seconds, so
# that it starts before the rest (see test_suites.cmake).
cmake_policy(VERSION 3.25)
execute_process(
  COMMAND ${EXE} --gtest_list_tests
  WORKING_DIRECTORY ${WORKING_DIR}
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${result}):\n${errors}")
endif()

# The listing has a suite's name flush left ("Suite." or "Prefix/Suite/0.",
# a typed or parameterised suite's comment after it) and its tests indented.
# A parameter printed in the listing may hold ";" or brackets, which would
# split or join list items: neither is part of a name.
string(REPLACE ";" "_" listing "${listing}")
string(REPLACE "[" "_" listing "${listing}")
string(REPLACE "]" "_" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(content "")
set(suite "")
set(count 0)
# Consecutive small suites share an entry (and a process) until it holds
# kGroupTests tests: a sanitizer program's start and its leak check at exit
# cost about 0.09 s, which across some 1,500 one-suite entries was two CPU
# minutes of the run. A suite that large alone keeps its own entry.
set(kGroupTests 30)
set(group_name "")
set(group_filter "")
set(group_suites 0)
set(group_tests 0)
string(REPLACE ":" ";" threadless "${THREADLESS}")
string(REPLACE ":" ";" slow_items "${SLOW}")
foreach(item IN LISTS slow_items)
  if(item MATCHES "^([^=]+)=([0-9]+)$")
    set(slow_seconds_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
  elseif(NOT item STREQUAL "")
    message(FATAL_ERROR "CALVIX_SLOW_SUITES: \"${item}\" is not <Suite>=<seconds>")
  endif()
endforeach()
# _entry(<name> <filter> <tests> <cost> [<label>])
macro(_entry name filter tests cost)
  set(labels "")
  if(NOT "${ARGN}" STREQUAL "")
    set(labels " LABELS ${ARGN}")
  endif()
  string(APPEND content "add_test([==[${name}]==] [==[${EXE}]==] [==[--gtest_filter=${filter}]==])\n"
         "set_tests_properties([==[${name}]==] PROPERTIES COST ${cost}${labels} WORKING_DIRECTORY [==[${WORKING_DIR}]==])\n"
         "# tests ${tests} ${name}\n")
endmacro()
# _group_end(): writes the group gathered so far as one entry, named after
# its first suite ("First+2" for it and the two after it).
macro(_group_end)
  if(group_suites GREATER 0)
    set(name ${group_name})
    if(group_suites GREATER 1)
      math(EXPR more "${group_suites} - 1")
      set(name "${group_name}+${more}")
    endif()
    _entry(${name} "${group_filter}" ${group_tests} ${group_tests})
  endif()
  set(group_name "")
  set(group_filter "")
  set(group_suites 0)
  set(group_tests 0)
endmacro()
macro(_flush)
  set(cost ${count})
  set(is_slow OFF)
  if(NOT suite STREQUAL "" AND DEFINED slow_seconds_${suite})
    set(is_slow ON)
    math(EXPR cost "1000 + ${slow_seconds_${suite}}")
  endif()
  if(NOT EACH_TEST AND NOT suite STREQUAL "" AND count GREATER 0 AND suite IN_LIST threadless)
    _entry(${suite} "${suite}.*" ${count} ${cost} threadless)
  elseif(NOT EACH_TEST AND count GREATER 0 AND is_slow)
    _entry(${suite} "${suite}.*" ${count} ${cost})
  elseif(NOT EACH_TEST AND NOT suite STREQUAL "" AND count GREATER 0)
    if(group_suites EQUAL 0)
      set(group_name ${suite})
      set(group_filter "${suite}.*")
    else()
      string(APPEND group_filter ":${suite}.*")
    endif()
    math(EXPR group_suites "${group_suites} + 1")
    math(EXPR group_tests "${group_tests} + ${count}")
    if(NOT group_tests LESS kGroupTests)
      _group_end()
    endif()
  endif()
endmacro()
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    _flush()
    set(suite ${CMAKE_MATCH_1})
    set(count 0)
    # A disabled suite runs nothing unless asked; it gets no entry.
    if(suite MATCHES "(^|/)DISABLED_")
      set(suite "")
    endif()
  elseif(line MATCHES "^  ([^ ]+)")
    set(test ${CMAKE_MATCH_1})
    if(NOT suite STREQUAL "" AND NOT test MATCHES "^DISABLED_")
      math(EXPR count "${count} + 1")
      if(EACH_TEST)
        _entry(${suite}.${test} ${suite}.${test} 1 1000)
      endif()
    endif()
  endif()
endforeach()
_flush()
_group_end()
file(WRITE ${OUT} "${content}")
