# Linux on IBM Z (s390x), big-endian, with Debian's cross compiler (g++-s390x-linux-gnu,
# libc6-dev-s390x-cross); the build's programs and tests run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(songlist_triplet s390x-linux-gnu)
set(songlist_qemu qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross-linux.cmake)
