# A native build with clang and LLVM's C++ standard library, libc++ (clang, libc++-14-dev,
# libc++abi-14-dev): the library of macOS, FreeBSD and the web toolchain.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_FLAGS_INIT -stdlib=libc++)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-stdlib=libc++")
