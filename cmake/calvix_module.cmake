# cmake/calvix_module.cmake — how a module folder becomes libraries and tests.
#
# calvix_module(NAME <module> LIBRARY <target> DEPENDS <targets...>
#               [SOURCES <files...>] [SUBDIRS <folders...>] [TEST_DEPENDS <targets...>]
#               [TESTS <folder>])
#   The module's library: its top-level .cpp files (or only SOURCES when
#   given) and those of the family folders listed in SUBDIRS, one static
#   library. tests/*.cpp (or <folder>/tests/*.cpp with TESTS) form the
#   GoogleTest executable <module>_tests.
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
# Layering. With CALVIX_LAYERING, every library also gets <target>_layering: a
# program that links each object of the library (whole archive) with the
# declared dependencies alone. A symbol the library uses from a library it
# does not declare fails that link, so the layering inside a module is checked
# as between modules, whichever objects the tests happen to pull in.
#
# A folder named in SUBDIRS or given to calvix_sublibrary that does not exist
# stops the configure: a skipped folder would build a program without it.
#
# Build cost. With CALVIX_UNITY (on by default), every test executable made
# here (and every library, when CALVIX_LIBRARY_BATCH is not 0) compiles its
# sources in batches (CMake's unity build): the headers the files of a batch
# share are parsed once for the batch, not once per file. A unity source
# includes each file by its full path, so a failure still names the file and
# line it is in. A library's batches are chosen by scripts/unity_groups.py
# (see _calvix_library_batch). The test files that cannot share a batch with
# their neighbours in order (two helpers of one name in anonymous namespaces,
# a `using namespace` that changes a neighbour's lookup), and the library
# files whose clash that script cannot see, are named in
# cmake/calvix_unity_skips.cmake: the library files compile alone, the test
# files in batches of their own that the same script chooses (see
# _calvix_batch). With CALVIX_TEST_PCH (on by default) the test
# executables also share one precompiled header of GoogleTest, gmock and the
# JSON library, built once for the whole build (calvix_test_pch). Test
# sources are compiled at CALVIX_TEST_OPTIMIZE (set in CMakeLists.txt: -O0,
# and -O1 in the sanitizer build, where the suites run).
# In the clang build that also makes the fuzz targets, the test sources go
# without the fuzzers' coverage instrumentation, which nothing reads there
# and which costs a third more compile time. CALVIX_TEST_OPTIONS (set in
# CMakeLists.txt) holds every option of the test sources and of their
# precompiled header.

include(${CMAKE_CURRENT_LIST_DIR}/calvix_unity_skips.cmake)

# _calvix_library_batch(<library> <batch size>): the unity build of one
# library. scripts/unity_groups.py sorts its sources into batches whose files
# cannot change each other's meaning (no name one file keeps to itself is
# written in another of its batch, no new overload of a function another
# declares): a production file must not call a neighbour's helper, or pick a
# neighbour's overload, only because the two share a batch. The sources it
# puts in no batch, and those of cmake/calvix_unity_skips.cmake, compile
# alone. Without a Python interpreter the library compiles file by file.
# The sorting runs when the folder's CMakeLists.txt is done, so that the
# sources a folder adds to a library after making it (target_sources) are
# sorted with the rest instead of compiling alone.
find_program(CALVIX_PYTHON NAMES python3)
function(_calvix_library_batch target size)
  if(NOT CALVIX_UNITY OR NOT size OR NOT CALVIX_PYTHON)
    return()
  endif()
  # A deferred call reads its arguments when it runs: EVAL writes them in now.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _calvix_library_groups [[${target}]] [[${size}]])")
endfunction()
function(_calvix_library_groups target size)
  set(alone ${PROJECT_BINARY_DIR}/calvix_unity_alone.txt)
  string(REPLACE ";" "\n" names "${CALVIX_UNITY_SKIPS}")
  file(CONFIGURE OUTPUT ${alone} CONTENT "${names}\n")
  # Sources generated at build time (the language tables) are not there to
  # read yet; they compile alone.
  get_target_property(all ${target} SOURCES)
  set(sources)
  foreach(file ${all})
    if(EXISTS ${file})
      list(APPEND sources ${file})
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  _calvix_checked_groups(${target} ${target} ${size} ${alone} ${sources})
endfunction()

# _calvix_checked_groups(<target> <group prefix> <batch size> <alone list>
#                        <sources...>): puts the sources of <target> into the
# batches scripts/unity_groups.py chooses for them, named <group prefix>_N.
function(_calvix_checked_groups target prefix size alone)
  execute_process(
    COMMAND ${CALVIX_PYTHON} ${PROJECT_SOURCE_DIR}/scripts/unity_groups.py ${size} ${alone} ${ARGN}
    OUTPUT_VARIABLE groups RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "calvix: scripts/unity_groups.py failed for ${target}")
  endif()
  string(REPLACE "\n" ";" lines "${groups}")
  foreach(line ${lines})
    if(line MATCHES "^([0-9]+)\t(.+)$")
      set_source_files_properties(${CMAKE_MATCH_2} TARGET_DIRECTORY ${target} PROPERTIES
                                  UNITY_GROUP ${prefix}_${CMAKE_MATCH_1})
    endif()
  endforeach()
endfunction()

# _calvix_shared_pch(<user> <pch> HEADERS <headers...> [LINK <targets...>]
#                    [OPTIONS <options...>]): <user> compiles with the
# precompiled header <pch>, made of HEADERS the first time a target asks for
# it, with the compile options and the link targets' usage given here.
#
# With clang, a compile that uses the header must still hit ccache in a
# checkout of another folder. CMake's own use of a precompiled header names
# it with -Xclang -include <absolute path>, which ccache hashes as written;
# -include-pch alone loads the same header, and ccache rewrites its path
# below CCACHE_BASEDIR. The header carries no timestamp (-fno-pch-timestamp),
# is always compiled, not taken from ccache (the file holds its folder's
# paths), and ccache hashes its .sum instead (CCACHE_PCH_EXTSUM, set in
# CMakeLists.txt): the digest of the headers' preprocessed text, the same in
# every folder, that cmake/calvix_pch_sum.cmake writes after each compile of
# the header. The flags are hashed with every compile that uses it.
function(_calvix_shared_pch user pch)
  cmake_parse_arguments(P "" "" "HEADERS;LINK;OPTIONS" ${ARGN})
  set(clang OFF)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(clang ON)
  endif()
  if(NOT TARGET ${pch})
    set(source ${PROJECT_BINARY_DIR}/${pch}.cpp)
    if(NOT EXISTS ${source})
      file(WRITE ${source} "// Generated: the source the precompiled header ${pch} is built with.\n")
    endif()
    add_library(${pch} OBJECT ${source})
    target_compile_features(${pch} PRIVATE cxx_std_23)
    if(P_LINK)
      target_link_libraries(${pch} PRIVATE ${P_LINK})
    endif()
    if(P_OPTIONS)
      target_compile_options(${pch} PRIVATE ${P_OPTIONS})
    endif()
    target_precompile_headers(${pch} PRIVATE ${P_HEADERS})
    if(clang)
      _calvix_clang_pch_sum(${pch})
    endif()
  endif()
  if(clang)
    get_target_property(file ${pch} CALVIX_PCH_FILE)
    target_compile_options(${user} PRIVATE -include-pch ${file})
    add_dependencies(${user} ${pch}_sum)
  else()
    target_precompile_headers(${user} REUSE_FROM ${pch})
  endif()
endfunction()

# _calvix_clang_pch_sum(<pch>): the clang side of _calvix_shared_pch: the
# header's file in the target's property CALVIX_PCH_FILE, and the target
# <pch>_sum that writes its .sum once the header is compiled.
function(_calvix_clang_pch_sum pch)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${pch}.dir)
  set(file ${dir}/cmake_pch.hxx.pch)
  set_target_properties(${pch} PROPERTIES CALVIX_PCH_FILE ${file} CXX_COMPILER_LAUNCHER "")
  target_compile_options(${pch} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  set(includes $<TARGET_PROPERTY:${pch},INCLUDE_DIRECTORIES>)
  set(defines $<TARGET_PROPERTY:${pch},COMPILE_DEFINITIONS>)
  add_custom_command(
    OUTPUT ${file}.sum
    COMMAND ${CMAKE_COMMAND} -DCXX=${CMAKE_CXX_COMPILER} -DHEADER=${dir}/cmake_pch.hxx -DOUT=${file}.sum
            "-DFLAGS=$<$<BOOL:${includes}>:-idirafter;$<JOIN:${includes},;-idirafter;>>;$<$<BOOL:${defines}>:-D$<JOIN:${defines},;-D>>"
            -P ${PROJECT_SOURCE_DIR}/cmake/calvix_pch_sum.cmake
    DEPENDS ${file} ${PROJECT_SOURCE_DIR}/cmake/calvix_pch_sum.cmake
    COMMENT "Digest of the precompiled header ${pch}"
    VERBATIM)
  add_custom_target(${pch}_sum DEPENDS ${file}.sum)
endfunction()

# _calvix_library_pch(<library>): the libraries' shared precompiled header of
# the standard headers most of their files include. Only standard headers:
# they never change, so a touched project header still rebuilds only the
# files that include it. A library whose own flags the header was not made
# with compiles it as text (GCC's check, reported by -Winvalid-pch), so the
# header can cost time, never meaning; clang refuses such a header instead,
# so with clang every library must keep the flags the header is made with
# (the sanitizer build of test.sh uses it). Every library compiles with
# -pthread, as those that use RE2 already do (its pkg-config flags): the
# macro it defines would otherwise set the header aside for one half or the
# other.
# The benchmarks, compiled with the libraries' flags, use it too
# (bench/CMakeLists.txt): a benchmark's compile is mostly parsing, and each
# includes most of these headers. The JSON library stays out: loading a
# larger header costs a small file more than the JSON users gain.
# The interface layers of the fuzz-and-sanitizer build, compiled without the
# fuzzers' coverage (CALVIX_NO_FUZZ_COVERAGE, see CMakeLists.txt), share a
# header of their own made with their flags.
function(_calvix_library_pch library)
  if(CALVIX_LIBRARY_PCH)
    target_compile_options(${library} PRIVATE -pthread)
    set(pch calvix_library_pch)
    if(CALVIX_NO_FUZZ_COVERAGE)
      set(pch calvix_interface_pch)
    endif()
    # A folder compiled at -O0 (CALVIX_O0_FOLDER, see CMakeLists.txt) needs a
    # header made at -O0: clang refuses one made with __OPTIMIZE__ defined.
    if(CALVIX_O0_FOLDER)
      set(pch ${pch}_o0)
    endif()
    _calvix_shared_pch(${library} ${pch} OPTIONS -pthread HEADERS
      <algorithm> <array> <charconv> <cmath> <cstddef> <cstdint> <expected> <functional>
      <limits> <map> <memory> <optional> <span> <string> <string_view> <unordered_map>
      <utility> <variant> <vector>)
  endif()
endfunction()

# _calvix_batch(<target> <batch size>): the unity build of a test executable.
# Its files go into batches of <batch size> in the order of its sources, but
# those named in cmake/calvix_unity_skips.cmake, which cannot share a batch
# with any neighbour: scripts/unity_groups.py sorts those into batches of
# their own, of files that cannot change each other's meaning; the ones it
# puts in no batch compile alone. Like a library's, the batches are made when
# the folder's CMakeLists.txt is done, so sources added later are in them.
function(_calvix_batch target size)
  if(NOT CALVIX_UNITY OR NOT size)
    return()
  endif()
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _calvix_test_groups [[${target}]] [[${size}]])")
endfunction()
function(_calvix_test_groups target size)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  get_target_property(sources ${target} SOURCES)
  set(checked)
  set(count 0)
  foreach(file ${sources})
    get_filename_component(name ${file} NAME)
    get_source_file_property(alone ${file} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    if(alone)
      # Compiles alone already (a generated path, calvix_test_path).
    elseif(name MATCHES "^x_.*[.]cpp$")
      # The tests' X sources include Xlib's headers, whose macros (None,
      # Bool, Status) would change how any neighbour reads: each compiles
      # alone, and the journeys that call them batch like other tests.
      set_source_files_properties(${file} TARGET_DIRECTORY ${target} PROPERTIES
                                  SKIP_UNITY_BUILD_INCLUSION ON)
    elseif(name IN_LIST CALVIX_UNITY_SKIPS)
      list(APPEND checked ${file})
    else()
      math(EXPR batch "${count} / ${size}")
      math(EXPR count "${count} + 1")
      set_source_files_properties(${file} TARGET_DIRECTORY ${target} PROPERTIES
                                  UNITY_GROUP ${target}_${batch})
    endif()
  endforeach()
  if(NOT checked OR NOT CALVIX_PYTHON)
    return()
  endif()
  set(none ${PROJECT_BINARY_DIR}/calvix_unity_none.txt)
  file(CONFIGURE OUTPUT ${none} CONTENT "\n")
  _calvix_checked_groups(${target} ${target}_checked ${size} ${none} ${checked})
endfunction()

# _calvix_test_pch(<exe>): the shared precompiled header of the tests. It is
# compiled with the flags every test source gets; the paths that differ
# between test executables (calvix_test_path) do not reach these headers.
#
# Each batch of the executable also opens with test_support/json_instances.h,
# which declares the JSON library's classes instantiated in the one source of
# calvix_test_json, linked into every test program: at -O0 a batch then
# calls that copy of their members instead of generating its own. The header
# is not in the precompiled one: GCC's would then hold the checkout's path,
# and every test compile would miss ccache in a checkout of another folder.
# Without the precompiled header the JSON library is left to the sources
# that include it.
function(_calvix_test_pch exe)
  if(CALVIX_TEST_PCH)
    _calvix_shared_pch(${exe} calvix_test_pch HEADERS <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp>
                       LINK GTest::gtest GTest::gmock OPTIONS ${CALVIX_TEST_OPTIONS})
    if(NOT TARGET calvix_test_json)
      add_library(calvix_test_json STATIC ${PROJECT_SOURCE_DIR}/test_support/json_instances.cpp)
      target_compile_features(calvix_test_json PRIVATE cxx_std_23)
      target_compile_options(calvix_test_json PRIVATE ${CALVIX_TEST_OPTIONS})
    endif()
    target_link_libraries(${exe} PRIVATE calvix_test_json)
    set_target_properties(${exe} PROPERTIES UNITY_BUILD_CODE_BEFORE_INCLUDE
                          "#include \"test_support/json_instances.h\"")
  endif()
endfunction()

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

# _calvix_layering(<library>): the link check described above. The target
# calvix_layering (CMakeLists.txt) links every one.
function(_calvix_layering library)
  if(NOT CALVIX_LAYERING)
    return()
  endif()
  set(main ${PROJECT_BINARY_DIR}/calvix_layering_main.cpp)
  if(NOT EXISTS ${main})
    file(WRITE ${main} "// Generated: the empty program that link-checks a library.\nint main() { return 0; }\n")
  endif()
  add_executable(${library}_layering ${main})
  target_link_libraries(${library}_layering PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
  set_property(GLOBAL APPEND PROPERTY CALVIX_LAYERING_PROGRAMS ${library}_layering)
endfunction()

# calvix_test_path(<exe> <name> <path>): the test program <exe> answers
# calvix::test_paths::<name>() (test_support/test_paths.h) with <path>, which
# may be a generator expression ($<TARGET_FILE:...>). The path is written
# into a small source generated for it, compiled alone: on a compile's
# command line (CCACHE_BASEDIR rewrites no definition's value) or in a header
# its sources include, the checkout's folder made every compile that saw it
# miss ccache in a checkout of another folder, as a fresh CI clone is, and a
# definition on the program's command line made all of its compiles miss.
function(calvix_test_path exe name path)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${exe}_paths/${name}.cpp)
  file(GENERATE OUTPUT ${source} CONTENT
       "// Generated: a path the test program ${exe} reads.\n#include \"test_support/test_paths.h\"\n\nconst char* calvix::test_paths::${name}() { return \"${path}\"; }\n")
  target_sources(${exe} PRIVATE ${source})
  set_source_files_properties(${source} TARGET_DIRECTORY ${exe} PROPERTIES GENERATED ON
                              SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# _calvix_tests(<exe> <library> <folder> <extra deps...>): the GoogleTest
# executable of <folder>/tests, when that folder holds any test. Every one
# is a dependency of the target calvix_test_programs (CMakeLists.txt), which
# builds what ctest runs and nothing else.
function(_calvix_tests exe library folder)
  if(NOT CALVIX_TESTS)
    return()
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${folder}/tests/*.cpp)
  if(CALVIX_TEST_FILES)
    # Only the test files named (their helpers beside them stay): a build
    # that runs a few suites compiles and links nothing else.
    set(kept)
    set(named OFF)
    foreach(file ${tests})
      get_filename_component(name ${file} NAME)
      if(NOT name MATCHES "_test[.]cpp$")
        list(APPEND kept ${file})
      elseif(name MATCHES "${CALVIX_TEST_FILES}")
        list(APPEND kept ${file})
        set(named ON)
      endif()
    endforeach()
    set(tests)
    if(named)
      set(tests ${kept})
    endif()
  endif()
  if(NOT tests)
    return()
  endif()
  add_executable(${exe} ${tests})
  # A test program compiles at the level of the tests' shared precompiled
  # header (clang refuses a header made at another), also in a folder whose
  # libraries go at -O0 (CALVIX_O0_FOLDER).
  if(CALVIX_O0_FOLDER)
    get_target_property(options ${exe} COMPILE_OPTIONS)
    list(REMOVE_ITEM options -O0)
    set_target_properties(${exe} PROPERTIES COMPILE_OPTIONS "${options}")
  endif()
  target_link_libraries(${exe} PRIVATE ${library} ${ARGN} GTest::gtest_main GTest::gmock)
  calvix_test_path(${exe} test_data "${folder}/tests/data")
  calvix_test_path(${exe} source_root "${PROJECT_SOURCE_DIR}")
  if(CALVIX_TEST_OPTIONS)
    target_compile_options(${exe} PRIVATE ${CALVIX_TEST_OPTIONS})
  endif()
  _calvix_batch(${exe} ${CALVIX_TEST_BATCH})
  _calvix_test_pch(${exe})
  set_property(GLOBAL APPEND PROPERTY CALVIX_TEST_PROGRAMS ${exe})
  calvix_test_suites(${exe})
endfunction()

function(calvix_module)
  cmake_parse_arguments(M "" "NAME;LIBRARY;TESTS" "DEPENDS;SOURCES;SUBDIRS;TEST_DEPENDS" ${ARGN})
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
  _calvix_library_batch(${M_LIBRARY} ${CALVIX_LIBRARY_BATCH})
  _calvix_library_pch(${M_LIBRARY})
  _calvix_layering(${M_LIBRARY})
  set(tests_folder ${CMAKE_CURRENT_SOURCE_DIR})
  if(M_TESTS)
    set(tests_folder ${CMAKE_CURRENT_SOURCE_DIR}/${M_TESTS})
  endif()
  _calvix_tests(${M_NAME}_tests ${M_LIBRARY} ${tests_folder} ${M_TEST_DEPENDS})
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
  _calvix_library_batch(${S_LIBRARY} ${CALVIX_LIBRARY_BATCH})
  _calvix_library_pch(${S_LIBRARY})
  _calvix_layering(${S_LIBRARY})
  if(NOT folder STREQUAL ".")
    _calvix_module_name(module)
    string(REPLACE "/" "_" flat ${folder})
    _calvix_tests(${module}_${flat}_tests ${S_LIBRARY} ${dir} ${S_TEST_DEPENDS})
  endif()
endfunction()
