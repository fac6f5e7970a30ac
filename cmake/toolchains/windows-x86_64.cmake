# Windows x86-64 with Debian's MinGW-w64 cross compiler (g++-mingw-w64-x86-64-posix). The
# build's programs and tests run under Wine (wine, wine64), in a Wine prefix of the build's own,
# made when the build is configured.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Quiet, in the build folder's own prefix, and UTF-8 on the Unix side so that Wine hands UTF-8
# paths through.
find_program(SONGLIST_WINE wine)
if(SONGLIST_WINE)
  set(SONGLIST_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      env WINEDEBUG=-all WINEPREFIX=${SONGLIST_WINE_PREFIX} LC_ALL=C.UTF-8 ${SONGLIST_WINE}
      CACHE STRING "Runs the build's Windows programs")
endif()

# Wine makes its prefix at its first start, and programs started while it does so fail; so the
# prefix is made here, once, before any program of the build runs (and not for the compiler
# checks, which run nothing).
get_property(songlist_in_compiler_check GLOBAL PROPERTY IN_TRY_COMPILE)
if(SONGLIST_WINE AND NOT songlist_in_compiler_check AND NOT EXISTS ${SONGLIST_WINE_PREFIX}/system.reg)
  message(STATUS "Making the Wine prefix ${SONGLIST_WINE_PREFIX}")
  execute_process(COMMAND env WINEDEBUG=-all WINEPREFIX=${SONGLIST_WINE_PREFIX}
                          ${SONGLIST_WINE} wineboot --init OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND env WINEPREFIX=${SONGLIST_WINE_PREFIX} wineserver --wait)
endif()
