# 32-bit Linux on x86 (i686) with Debian's cross compiler (g++-i686-linux-gnu,
# libc6-dev-i386-cross). An x86-64 machine with the i386 C library (libc6-i386) runs the
# build's programs and tests itself; no emulator is needed.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(songlist_triplet i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross-linux.cmake)

# The project's own switch: target programs run on this machine without an emulator.
if(CMAKE_HOST_SYSTEM_PROCESSOR STREQUAL "x86_64" AND EXISTS /lib/ld-linux.so.2)
  set(SONGLIST_HOST_RUNS_TARGET ON)
endif()
