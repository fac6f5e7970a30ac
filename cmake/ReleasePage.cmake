# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) once the archive's files are staged: the archive must
# hold the page, and the page is also written beside the archive as songlist-<version>.html,
# the release's file for a browser.
if(NOT EXISTS "${CPACK_SONGLIST_PAGE}")
  message(FATAL_ERROR "${CPACK_SONGLIST_PAGE} is not built, and the archive carries it: "
                      "cmake --preset web && cmake --build --preset web, then cpack again")
endif()
file(COPY_FILE "${CPACK_SONGLIST_PAGE}"
     "${CPACK_PACKAGE_DIRECTORY}/songlist-${CPACK_PACKAGE_VERSION}.html" ONLY_IF_DIFFERENT)
