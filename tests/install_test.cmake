# cmake --install into a fresh prefix puts every file of the installed-file list where its reader
# looks for it, and the README's install table names exactly those files.
#   cmake -DBINARY_DIR=... -DPREFIX=... -DFILES=cmake/installed-files.txt -DREADME=README.md
#         -P install_test.cmake
file(STRINGS "${FILES}" installed)
# The README's table: a row per file, its second cell `PREFIX/<file>`.
file(STRINGS "${README}" rows REGEX "^\\| .* \\| `PREFIX/[^`]+` \\|$")
set(documented "")
foreach(row IN LISTS rows)
  string(REGEX REPLACE "^.*`PREFIX/([^`]+)` \\|$" "\\1" file "${row}")
  list(APPEND documented "${file}")
endforeach()
if(NOT documented STREQUAL installed)
  message(FATAL_ERROR "the README's install table names ${documented}, the list ${installed}")
endif()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BINARY_DIR}" --prefix "${PREFIX}"
                OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
# The manual page and the changelog are compressed only when the build found gzip.
set(compressed TRUE)
if(NOT EXISTS "${BINARY_DIR}/docs/songlist.1.gz")
  set(compressed FALSE)
endif()
foreach(file IN LISTS installed)
  if(NOT compressed)
    string(REGEX REPLACE "\\.gz$" "" file "${file}")
  endif()
  if(NOT EXISTS "${PREFIX}/${file}")
    list(APPEND missing "${file}")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
if(missing)
  message(FATAL_ERROR "not installed: ${missing}")
endif()
list(LENGTH installed count)
message(STATUS "installed: the ${count} files of the list, each where its reader looks")
