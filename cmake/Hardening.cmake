# Hardening: the flags Debian's dpkg-buildflags gives with DEB_BUILD_MAINT_OPTIONS=hardening=+all,
# for every ELF target that GCC or clang builds in an optimised configuration (Release,
# RelWithDebInfo, MinSizeRel):
#   -fstack-protector-strong, -D_FORTIFY_SOURCE=2 (which needs optimisation), -Wformat
#   -Werror=format-security, position-independent executables, -Wl,-z,relro -Wl,-z,now;
#   on x86-64 also -fstack-clash-protection and -fcf-protection (dpkg gives these from 1.22 on).
# Left out where they do not apply or clash: MinGW (PE, not ELF), emscripten (wasm), the
# sanitizer build and the fuzzer build (their runtimes bring their own instrumentation).
# The static release link, -static-pie or -static, takes precedence over -pie.
# -DSONGLIST_HARDENING=OFF turns the block off.
option(SONGLIST_HARDENING "Harden optimised ELF builds as dpkg-buildflags hardening=+all does" ON)

set(songlist_hardening_applies OFF)
if(SONGLIST_HARDENING
   AND CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$"
   AND CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF"
   AND NOT WIN32 AND NOT EMSCRIPTEN
   AND NOT SONGLIST_SANITIZE AND NOT SONGLIST_FUZZ)
  set(songlist_hardening_applies ON)
endif()

if(songlist_hardening_applies)
  set(songlist_optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
  set(songlist_hardening_compile
    -fstack-protector-strong -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -Wformat -Werror=format-security)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    list(APPEND songlist_hardening_compile -fstack-clash-protection -fcf-protection)
  endif()
  # PIE: every object is built for an executable (the static libraries too, since nothing
  # else links them: -fPIC would make their functions interposable), every executable is -pie.
  list(APPEND songlist_hardening_compile -fPIE)
  set(songlist_executable "$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>")
  add_compile_options("$<${songlist_optimised}:${songlist_hardening_compile}>")
  add_link_options("$<${songlist_optimised}:LINKER:-z,relro;LINKER:-z,now>"
                   "$<$<AND:${songlist_optimised},${songlist_executable}>:-pie>")
  message(STATUS "Hardening: on for Release, RelWithDebInfo and MinSizeRel builds")
else()
  message(STATUS "Hardening: off (not an ELF build by GCC or clang, or a sanitizer, fuzzer or "
                 "SONGLIST_HARDENING=OFF build)")
endif()
