# cmake --install into a fresh prefix puts every file where its reader looks for it.
#   cmake -DBINARY_DIR=... -DPREFIX=... -P install_test.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BINARY_DIR}" --prefix "${PREFIX}"
                OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
# The manual page and the changelog are compressed when the build found gzip.
set(gz "")
if(EXISTS "${BINARY_DIR}/docs/songlist.1.gz")
  set(gz .gz)
endif()
foreach(file bin/songlist share/man/man1/songlist.1${gz} share/doc/songlist/copyright
             share/doc/songlist/changelog${gz} share/bash-completion/completions/songlist
             share/zsh/vendor-completions/_songlist share/fish/vendor_completions.d/songlist.fish)
  if(NOT EXISTS "${PREFIX}/${file}")
    list(APPEND missing "${file}")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
if(missing)
  message(FATAL_ERROR "not installed: ${missing}")
endif()
message(STATUS "installed: the binary, the manual page, copyright, changelog and the completions")
