# What the Linux cross toolchain files share: Debian's cross compiler for the target triplet in
# `songlist_triplet`, and the target's headers and libraries under /usr/<triplet>. When the file
# names a qemu-user program in `songlist_qemu` (package qemu-user), the build's programs and
# tests run under it, and it finds the target's C library under /usr/<triplet>.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${songlist_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${songlist_triplet}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${songlist_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(songlist_qemu)
  find_program(SONGLIST_QEMU ${songlist_qemu})
  if(SONGLIST_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${SONGLIST_QEMU} -L /usr/${songlist_triplet}
        CACHE STRING "Runs the build's ${CMAKE_SYSTEM_PROCESSOR} programs")
  endif()
endif()
