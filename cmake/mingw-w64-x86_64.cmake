# Cross-builds the Windows program on Debian with mingw-w64
# (package g++-mingw-w64-x86-64) and runs its tests under Wine.
#   cmake --preset windows
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUILLSTASH_MINGW_TRIPLET x86_64-w64-mingw32)
# The posix thread model gives the standard library its threads and mutexes,
# which GCC 12's win32 thread model lacks; -static links winpthread in.
set(CMAKE_C_COMPILER ${QUILLSTASH_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUILLSTASH_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QUILLSTASH_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QUILLSTASH_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained .exe each: no libgcc, libstdc++ or winpthread DLLs to ship.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests and test discovery run the .exe files under Wine, in a Wine prefix of
# the build folder's own so that no user's ~/.wine is touched. Discovery waits
# until ctest runs, since the build itself cannot execute Windows programs.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(QUILLSTASH_WINE NAMES wine)
  if(QUILLSTASH_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        /usr/bin/env WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix WINEDEBUG=-all ${QUILLSTASH_WINE})
  endif()
endif()
