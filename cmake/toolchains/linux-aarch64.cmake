# 64-bit Linux on ARM (aarch64) with Debian's cross compiler (g++-aarch64-linux-gnu,
# libc6-dev-arm64-cross); the build's programs and tests run under qemu-user. `char` is
# unsigned here.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(songlist_triplet aarch64-linux-gnu)
set(songlist_qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross-linux.cmake)
