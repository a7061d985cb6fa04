# cmake/calvix_module.cmake — how a module folder becomes libraries and tests.
#
# calvix_module(NAME <module> LIBRARY <target> DEPENDS <targets...>
#               [SOURCES <files...>] [SUBDIRS <folders...>] [TEST_DEPENDS <targets...>])
#   The module's library: its top-level .cpp files (or only SOURCES when
#   given) and those of the family folders listed in SUBDIRS, one static
#   library. tests/*.cpp form the GoogleTest executable <module>_tests.
#
# calvix_sublibrary(<folder> LIBRARY <target> DEPENDS <targets...>
#                   [EXCLUDE <files...>] [TEST_DEPENDS <targets...>])
#   A sub-folder of the current module with a layer of its own: its .cpp files
#   (but those named in EXCLUDE) form their own static library, linked only to
#   what DEPENDS lists, and <folder>/tests/*.cpp (when present) the executable
#   <module>_<folder>_tests (a slash in <folder> becomes an underscore). The
#   folder "." stands for the module's own top-level files, whose tests stay
#   with the module's executable.
#
# Layering. With CALVIX_TESTS, every library also gets <target>_layering: a
# program that links each object of the library (whole archive) with the
# declared dependencies alone. A symbol the library uses from a library it
# does not declare fails that link, so the layering inside a module is checked
# as between modules, whichever objects the tests happen to pull in.
#
# A folder named in SUBDIRS or given to calvix_sublibrary that does not exist
# stops the configure: a skipped folder would build a program without it.

# The module name of the current folder, for test executable names.
function(_calvix_module_name out)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" rel "${rel}")
  set(${out} ${rel} PARENT_SCOPE)
endfunction()

function(_calvix_require_folder dir)
  if(NOT IS_DIRECTORY ${dir})
    message(FATAL_ERROR "calvix: folder ${dir} is missing")
  endif()
endfunction()

# _calvix_layering(<library>): the link check described above.
function(_calvix_layering library)
  if(NOT CALVIX_TESTS)
    return()
  endif()
  set(main ${PROJECT_BINARY_DIR}/calvix_layering_main.cpp)
  if(NOT EXISTS ${main})
    file(WRITE ${main} "// Generated: the empty program that link-checks a library.\nint main() { return 0; }\n")
  endif()
  add_executable(${library}_layering ${main})
  target_link_libraries(${library}_layering PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
endfunction()

# _calvix_tests(<exe> <library> <folder> <extra deps...>): the GoogleTest
# executable of <folder>/tests, when that folder holds any test.
function(_calvix_tests exe library folder)
  if(NOT CALVIX_TESTS)
    return()
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${folder}/tests/*.cpp)
  if(NOT tests)
    return()
  endif()
  add_executable(${exe} ${tests})
  target_link_libraries(${exe} PRIVATE ${library} ${ARGN} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${exe} PRIVATE CALVIX_TEST_DATA="${folder}/tests/data")
  gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 60)
endfunction()

function(calvix_module)
  cmake_parse_arguments(M "" "NAME;LIBRARY" "DEPENDS;SOURCES;SUBDIRS;TEST_DEPENDS" ${ARGN})
  if(M_SOURCES)
    list(TRANSFORM M_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE globs)
    foreach(file ${globs})
      if(NOT EXISTS ${file})
        message(FATAL_ERROR "calvix: ${file}, a source of ${M_LIBRARY}, does not exist")
      endif()
    endforeach()
  else()
    set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  foreach(sub ${M_SUBDIRS})
    _calvix_require_folder(${CMAKE_CURRENT_SOURCE_DIR}/${sub})
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  add_library(${M_LIBRARY} STATIC ${sources})
  target_include_directories(${M_LIBRARY} PUBLIC ${PROJECT_SOURCE_DIR})
  # Our headers need C++23 in every program that includes them, an outer
  # project's too.
  target_compile_features(${M_LIBRARY} PUBLIC cxx_std_23)
  target_link_libraries(${M_LIBRARY} PUBLIC ${M_DEPENDS})
  _calvix_layering(${M_LIBRARY})
  _calvix_tests(${M_NAME}_tests ${M_LIBRARY} ${CMAKE_CURRENT_SOURCE_DIR} ${M_TEST_DEPENDS})
endfunction()

function(calvix_sublibrary folder)
  cmake_parse_arguments(S "" "LIBRARY" "DEPENDS;EXCLUDE;TEST_DEPENDS" ${ARGN})
  if(folder STREQUAL ".")
    set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  else()
    set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  endif()
  _calvix_require_folder(${dir})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(file ${S_EXCLUDE})
    if(NOT EXISTS ${dir}/${file})
      message(FATAL_ERROR "calvix: ${dir}/${file}, left out of ${S_LIBRARY}, does not exist")
    endif()
    list(REMOVE_ITEM sources ${dir}/${file})
  endforeach()
  if(NOT sources)
    message(FATAL_ERROR "calvix: folder ${dir} holds no .cpp file for ${S_LIBRARY}")
  endif()
  add_library(${S_LIBRARY} STATIC ${sources})
  target_include_directories(${S_LIBRARY} PUBLIC ${PROJECT_SOURCE_DIR})
  # Our headers need C++23 in every program that includes them, an outer
  # project's too.
  target_compile_features(${S_LIBRARY} PUBLIC cxx_std_23)
  target_link_libraries(${S_LIBRARY} PUBLIC ${S_DEPENDS})
  _calvix_layering(${S_LIBRARY})
  if(NOT folder STREQUAL ".")
    _calvix_module_name(module)
    string(REPLACE "/" "_" flat ${folder})
    _calvix_tests(${module}_${flat}_tests ${S_LIBRARY} ${dir} ${S_TEST_DEPENDS})
  endif()
endfunction()
