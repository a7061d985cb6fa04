# cmake/calvix_pch_sum.cmake — writes the .sum that ccache hashes in place of
# a clang precompiled header (see _calvix_shared_pch in calvix_module.cmake):
# the SHA-256 of the header's preprocessed text, without line markers, so
# that it names no folder and changes whenever a header it includes does.
#
#   cmake -DCXX=<compiler> -DHEADER=<header> -DOUT=<file> [-DFLAGS=<options>]
#         -P calvix_pch_sum.cmake
#
# FLAGS holds the header's include folders (searched after the compiler's
# own, so that a system folder among them cannot reorder #include_next) and
# its definitions.
execute_process(
  COMMAND ${CXX} -std=c++23 ${FLAGS} -x c++-header -E -P ${HEADER}
  OUTPUT_VARIABLE text
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "calvix: preprocessing ${HEADER} failed")
endif()
string(SHA256 sum "${text}")
file(WRITE ${OUT} "${sum}\n")
