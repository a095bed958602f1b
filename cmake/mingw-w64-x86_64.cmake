# Cross-compiles for 64-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-x86-64-posix)
# and runs what it builds, the tests included, under Wine:
#     cmake -S . -B build-mingw -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DCMAKE_PREFIX_PATH="<Qt for Windows>;<GoogleTest for Windows>"
# scripts/test-windows does so with the Qt that scripts/build-qt-windows makes.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VOV_MINGW_TRIPLET x86_64-w64-mingw32)
# The posix flavour: its libstdc++ has std::thread and std::mutex.
set(CMAKE_C_COMPILER ${VOV_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VOV_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VOV_MINGW_TRIPLET}-windres)

# Libraries and headers for the target only, MinGW's and those of the folders in
# CMAKE_PREFIX_PATH, which hold nothing else; programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${VOV_MINGW_TRIPLET} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs link MinGW's runtime (libstdc++, libgcc, winpthread) as DLLs, as Qt's DLLs
# do: one copy of it in each process. cmake/WindowsRuntime.cmake puts the DLLs beside them.

# /usr/lib/wine/wine64 rather than /usr/bin/wine, which complains on every call that
# wine32 is missing; through run-under-wine, which starts a program again when Wine failed
# to start it.
find_program(VOV_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(VOV_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/run-under-wine ${VOV_WINE})
endif()
