# Release archives and the Debian package, made by a plain `cpack` in the build folder:
#   the Windows build        songlist-<version>-windows-<processor>.zip: songlist.exe, README.md,
#                            LICENSE and the page, side by side;
#   a static Linux build     songlist-<version>-linux-<processor>.tar.gz: the binary, the manual
#   (SONGLIST_STATIC)        page, README, LICENSE and the page;
#   any other build          the Debian package of everything installed.
# SONGLIST_PAGE names the built page (build-web/songlist.html, which the release presets give).
# When it is set, the archive carries it as songlist.html and cpack writes it beside the archive
# as songlist-<version>.html; cpack stops if it is not built yet, so that no release lacks it.
set(SONGLIST_PAGE "" CACHE FILEPATH
    "The built page, packed into the release archive (cmake --preset web && cmake --build --preset web)")

if(WIN32)
  set(songlist_documents_destination .)
  set(songlist_page_destination .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME songlist-${PROJECT_VERSION}-windows-${CMAKE_SYSTEM_PROCESSOR})
elseif(SONGLIST_STATIC)
  set(songlist_documents_destination ${CMAKE_INSTALL_DOCDIR})
  set(songlist_page_destination ${CMAKE_INSTALL_DATADIR}/songlist)
  set(CPACK_GENERATOR TGZ)
  set(CPACK_PACKAGE_FILE_NAME songlist-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
else()
  set(CPACK_GENERATOR DEB)
endif()

if(WIN32 OR SONGLIST_STATIC)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
          DESTINATION ${songlist_documents_destination})
  if(SONGLIST_PAGE)
    # OPTIONAL: `cmake --install` works before the page is built; cpack does not (below).
    install(FILES ${SONGLIST_PAGE} DESTINATION ${songlist_page_destination} RENAME songlist.html
            OPTIONAL)
    set(CPACK_SONGLIST_PAGE ${SONGLIST_PAGE})
    set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/ReleasePage.cmake)
  endif()
endif()

set(SONGLIST_MAINTAINER "songlist developers <songlist@example.org>" CACHE STRING
    "The package's maintainer, as Name <address>")
set(CPACK_PACKAGE_NAME songlist)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "songlist reads a song catalogue file of either known edition and writes
one summary line, then one line per song of the chosen language: its number
and its title, exactly as the catalogue stores it. It reads strictly forward,
so pipes and FIFOs work like files, and a damaged catalogue, an unreadable
file or a failed write is a failure, never a short listing that claims
success. Completions for bash, zsh and fish are included.")
set(CPACK_PACKAGE_CONTACT "${SONGLIST_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The C library version the binary needs, as dpkg-shlibdeps (dpkg-dev) reads it from the binary:
# a bare "libc6" would let the package install where the tool cannot start.
find_program(SONGLIST_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(SONGLIST_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The same bytes from every build of one commit: cpack dates every entry SOURCE_DATE_EPOCH.
configure_file(${CMAKE_CURRENT_LIST_DIR}/CPackProjectConfig.cmake.in CPackProjectConfig.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
include(CPack)
