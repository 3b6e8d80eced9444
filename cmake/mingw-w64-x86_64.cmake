# Cross-compiling for 64-bit Windows with Debian's mingw-w64. The posix
# threads variant: the win32 one has no std::mutex or std::thread.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MARUTAWARI_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MARUTAWARI_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MARUTAWARI_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MARUTAWARI_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MARUTAWARI_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests built for Windows run through wine on this machine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# Every program links the C and C++ runtimes statically: nothing to ship
# beside it, and wine runs the tests without mingw's DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
