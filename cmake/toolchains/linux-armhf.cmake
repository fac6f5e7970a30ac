# 32-bit Linux on ARM with hardware floating point (Debian's armhf: ARMv7, Thumb-2, VFPv3-D16),
# with Debian's cross compiler (g++-arm-linux-gnueabihf, libc6-dev-armhf-cross); the build's
# programs and tests run under qemu-user. `char` is unsigned here. The processor is named as
# Debian names the architecture, which names the release tarball.
set(CMAKE_SYSTEM_PROCESSOR armhf)
set(songlist_triplet arm-linux-gnueabihf)
set(songlist_qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross-linux.cmake)
