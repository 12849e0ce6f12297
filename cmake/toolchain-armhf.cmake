# Cross-compiles for 32-bit little-endian ARM (armhf) with Debian's
# arm-linux-gnueabihf compiler against a sysroot of Debian's armhf packages
# (tools/arm-sysroot.sh builds one). Programs built this way run on an ARM
# board, or here under qemu-user: CTest and test discovery run them through
# qemu-arm with the sysroot as the loader's root.
#
#   cmake -S . -B build-arm -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-armhf.cmake \
#         -DBRAKKAL2_ARM_SYSROOT=/path/to/sysroot
#
# tools/arm-test.sh does all of it in one command.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
# ARM state, as on the handheld's ARM920T, which has no Thumb-2. (In Thumb
# code a function's address has its low bit set, which UndefinedBehavior-
# Sanitizer takes for a misaligned reference when a std::function calls a
# plain function.)
set(CMAKE_C_FLAGS_INIT "-marm")
# -Wno-psabi: GCC notes that std::vector<long long> passes differently
# from GCC 7.1 on; nothing here mixes code from older compilers.
set(CMAKE_CXX_FLAGS_INIT "-marm -Wno-psabi")

# The sysroot comes from the command line on the first run; try_compile
# projects get it through the environment.
if(NOT BRAKKAL2_ARM_SYSROOT)
  if(DEFINED ENV{BRAKKAL2_ARM_SYSROOT})
    set(BRAKKAL2_ARM_SYSROOT "$ENV{BRAKKAL2_ARM_SYSROOT}")
  else()
    set(BRAKKAL2_ARM_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../build-arm/sysroot")
  endif()
endif()
get_filename_component(BRAKKAL2_ARM_SYSROOT "${BRAKKAL2_ARM_SYSROOT}" ABSOLUTE)
set(ENV{BRAKKAL2_ARM_SYSROOT} "${BRAKKAL2_ARM_SYSROOT}")
if(NOT EXISTS "${BRAKKAL2_ARM_SYSROOT}/usr/include/SDL/SDL.h")
  message(FATAL_ERROR "No armhf sysroot with SDL at ${BRAKKAL2_ARM_SYSROOT}: run tools/arm-sysroot.sh")
endif()
set(CMAKE_SYSROOT "${BRAKKAL2_ARM_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH "${BRAKKAL2_ARM_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRAKKAL2_ARM_SYSROOT)

# pkg-config reads only the sysroot's .pc files and puts the sysroot in front
# of the paths they give.
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${BRAKKAL2_ARM_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR}
    "${BRAKKAL2_ARM_SYSROOT}/usr/lib/arm-linux-gnueabihf/pkgconfig:${BRAKKAL2_ARM_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Tests run under qemu-user, which finds the ARM loader and libraries in the
# sysroot. LeakSanitizer cannot stop the threads of an emulated process, so
# leak checking is off there; AddressSanitizer itself works. The sanitizers
# read their options from /proc/self/environ, which is qemu's own, so the
# option is set in qemu's environment rather than with qemu's -E.
find_program(BRAKKAL2_QEMU_ARM NAMES qemu-arm qemu-arm-static)
if(BRAKKAL2_QEMU_ARM)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      "env;ASAN_OPTIONS=detect_leaks=0;${BRAKKAL2_QEMU_ARM};-L;${BRAKKAL2_ARM_SYSROOT}")
endif()
