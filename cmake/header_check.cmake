# cmake/header_check.cmake — with CALVIX_HEADER_CHECK, every header of the
# libraries, programs and benchmarks compiles alone.
#
# The build must then compile each of their sources on its own, with no
# precompiled header (CALVIX_LIBRARY_PCH off) and no unity batch
# (CALVIX_LIBRARY_BATCH 0): a source then sees only what it includes itself,
# and a header only what it includes, so one that forgets a standard header
# fails instead of borrowing it from a forced header or the file before it.
# A header that some source includes before anything else is compiled alone
# by that source already; every other header gets a unit of its own holding
# only its #include (scripts/header_units.py chooses them), in the object
# library calvix_header_check. Its objects are real ones, which ccache keeps.

if(CALVIX_LIBRARY_PCH OR (CALVIX_UNITY AND CALVIX_LIBRARY_BATCH))
  message(FATAL_ERROR "CALVIX_HEADER_CHECK needs CALVIX_LIBRARY_PCH=OFF and CALVIX_LIBRARY_BATCH=0: "
                      "a precompiled header or a batch would lend each source what it forgets")
endif()
if(NOT CALVIX_PYTHON)
  message(FATAL_ERROR "CALVIX_HEADER_CHECK needs python3")
endif()

# The libraries below <dir>, and the sources they and the programs compile
# (test programs and their sources left out), into <targets> and <sources>.
function(_calvix_built_sources dir targets sources)
  set(found_targets ${${targets}})
  set(found_sources ${${sources}})
  get_property(names DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(name ${names})
    get_target_property(type ${name} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$" OR name MATCHES "_tests$|_layering$")
      continue()
    endif()
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND found_targets ${name})
    endif()
    get_target_property(source_dir ${name} SOURCE_DIR)
    get_target_property(files ${name} SOURCES)
    foreach(file ${files})
      cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${source_dir})
      if(NOT file MATCHES "/tests/" AND EXISTS ${file})
        list(APPEND found_sources ${file})
      endif()
    endforeach()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _calvix_built_sources(${sub} found_targets found_sources)
  endforeach()
  set(${targets} ${found_targets} PARENT_SCOPE)
  set(${sources} ${found_sources} PARENT_SCOPE)
endfunction()

function(calvix_header_check)
  set(targets)
  set(sources)
  _calvix_built_sources(${PROJECT_SOURCE_DIR} targets sources)
  set(folders core formula numfmt model functions calc chart pdf engine formats mcp ostrel-libs ui apps)
  if(CALVIX_BENCH)
    list(APPEND folders bench)
  endif()
  set(globs)
  foreach(folder ${folders})
    list(APPEND globs ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  endforeach()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${globs})
  list(FILTER headers EXCLUDE REGEX "/tests/")
  set(listing "")
  foreach(header ${headers})
    string(APPEND listing "h ${header}\n")
  endforeach()
  foreach(source ${sources})
    string(APPEND listing "s ${source}\n")
  endforeach()
  set(list_file ${PROJECT_BINARY_DIR}/calvix_header_check.txt)
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${listing}")
  execute_process(COMMAND ${CALVIX_PYTHON} ${PROJECT_SOURCE_DIR}/scripts/header_units.py
                          ${PROJECT_SOURCE_DIR} ${list_file}
                  OUTPUT_VARIABLE alone RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "calvix: scripts/header_units.py failed")
  endif()
  string(REPLACE "\n" ";" alone "${alone}")
  set(units)
  foreach(header ${alone})
    if(header STREQUAL "")
      continue()
    endif()
    set(unit ${PROJECT_BINARY_DIR}/header_check/${header}.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${header}\"\n")
    list(APPEND units ${unit})
  endforeach()
  if(NOT units)
    return()
  endif()
  add_library(calvix_header_check OBJECT ${units})
  target_compile_features(calvix_header_check PRIVATE cxx_std_23)
  # Each header gets the include folders and definitions of every library,
  # those of the one it belongs to among them, and the benchmarks' library.
  target_link_libraries(calvix_header_check PRIVATE ${targets})
  if(CALVIX_BENCH)
    target_link_libraries(calvix_header_check PRIVATE benchmark::benchmark)
  endif()
endfunction()
calvix_header_check()
