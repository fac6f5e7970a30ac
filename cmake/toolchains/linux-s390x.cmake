# Linux on IBM Z (s390x), big-endian, with Debian's cross compiler (g++-s390x-linux-gnu,
# libc6-dev-s390x-cross). The build's programs and tests run under qemu-user (qemu-user), which
# finds the target's C library under /usr/s390x-linux-gnu.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(songlist_triplet s390x-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross-linux.cmake)

find_program(SONGLIST_QEMU qemu-s390x)
if(SONGLIST_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SONGLIST_QEMU} -L /usr/s390x-linux-gnu
      CACHE STRING "Runs the build's s390x programs")
endif()
