# What the Linux cross toolchain files share: Debian's cross compiler for the target triplet in
# `songlist_triplet`, and the target's headers and libraries under /usr/<triplet>.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${songlist_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${songlist_triplet}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${songlist_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
