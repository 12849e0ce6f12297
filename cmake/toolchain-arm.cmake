# Cross-compiles for 32-bit little-endian ARM with Debian's cross compiler
# against a sysroot of Debian's packages of the same architecture
# (tools/arm-sysroot.sh builds one). BRAKKAL2_ARM_ARCH chooses which:
#   armhf  ARMv7, hardware floating point (arm-linux-gnueabihf); the default
#   armel  ARMv5TE, soft float (arm-linux-gnueabi), the nearest to the
#          handheld's ARM920T that Debian's userland runs on
# Programs built this way run on an ARM board, or here under qemu-user: CTest
# and test discovery run them through qemu-arm with the sysroot as the
# loader's root, armel ones on an emulated ARM926.
#
#   cmake -S . -B build-armel -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-arm.cmake \
#         -DBRAKKAL2_ARM_ARCH=armel -DBRAKKAL2_ARM_SYSROOT=/path/to/sysroot
#
# tools/arm-test.sh does all of it in one command.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

# Settings come from the command line on the first run; try_compile projects
# get them through the environment.
if(NOT BRAKKAL2_ARM_ARCH)
  if(DEFINED ENV{BRAKKAL2_ARM_ARCH})
    set(BRAKKAL2_ARM_ARCH "$ENV{BRAKKAL2_ARM_ARCH}")
  else()
    set(BRAKKAL2_ARM_ARCH armhf)
  endif()
endif()
set(ENV{BRAKKAL2_ARM_ARCH} "${BRAKKAL2_ARM_ARCH}")
if(BRAKKAL2_ARM_ARCH STREQUAL "armhf")
  set(brakkal2_arm_triplet arm-linux-gnueabihf)
  set(brakkal2_qemu_cpu)
elseif(BRAKKAL2_ARM_ARCH STREQUAL "armel")
  set(brakkal2_arm_triplet arm-linux-gnueabi)
  set(brakkal2_qemu_cpu -cpu arm926)
else()
  message(FATAL_ERROR "BRAKKAL2_ARM_ARCH is ${BRAKKAL2_ARM_ARCH}: armhf or armel")
endif()
set(CMAKE_LIBRARY_ARCHITECTURE ${brakkal2_arm_triplet})

set(CMAKE_C_COMPILER ${brakkal2_arm_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${brakkal2_arm_triplet}-g++)
# ARM state, as on the handheld's ARM920T, which has no Thumb-2. (In Thumb
# code a function's address has its low bit set, which UndefinedBehavior-
# Sanitizer takes for a misaligned reference when a std::function calls a
# plain function.)
# armel code is generated for the handheld's own processor, as the GP2X
# toolchain does (cmake/toolchain-gp2x.cmake), so the tests run the very
# instructions the handheld would; BRAKKAL2_ARM_CPU_FLAGS changes that.
if(NOT DEFINED BRAKKAL2_ARM_CPU_FLAGS)
  if(DEFINED ENV{BRAKKAL2_ARM_CPU_FLAGS})
    set(BRAKKAL2_ARM_CPU_FLAGS "$ENV{BRAKKAL2_ARM_CPU_FLAGS}")
  elseif(BRAKKAL2_ARM_ARCH STREQUAL "armel")
    set(BRAKKAL2_ARM_CPU_FLAGS "-mcpu=arm920t")
  else()
    set(BRAKKAL2_ARM_CPU_FLAGS "")
  endif()
endif()
set(ENV{BRAKKAL2_ARM_CPU_FLAGS} "${BRAKKAL2_ARM_CPU_FLAGS}")
set(CMAKE_C_FLAGS_INIT "-marm ${BRAKKAL2_ARM_CPU_FLAGS}")
# -Wno-psabi: GCC notes that std::vector<long long> passes differently
# from GCC 7.1 on; nothing here mixes code from older compilers.
set(CMAKE_CXX_FLAGS_INIT "-marm -Wno-psabi ${BRAKKAL2_ARM_CPU_FLAGS}")

if(NOT BRAKKAL2_ARM_SYSROOT)
  if(DEFINED ENV{BRAKKAL2_ARM_SYSROOT})
    set(BRAKKAL2_ARM_SYSROOT "$ENV{BRAKKAL2_ARM_SYSROOT}")
  else()
    set(BRAKKAL2_ARM_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../build-${BRAKKAL2_ARM_ARCH}/sysroot")
  endif()
endif()
get_filename_component(BRAKKAL2_ARM_SYSROOT "${BRAKKAL2_ARM_SYSROOT}" ABSOLUTE)
set(ENV{BRAKKAL2_ARM_SYSROOT} "${BRAKKAL2_ARM_SYSROOT}")
if(NOT EXISTS "${BRAKKAL2_ARM_SYSROOT}/usr/include/SDL/SDL.h")
  message(FATAL_ERROR "No ${BRAKKAL2_ARM_ARCH} sysroot with SDL at ${BRAKKAL2_ARM_SYSROOT}: run tools/arm-sysroot.sh --arch ${BRAKKAL2_ARM_ARCH}")
endif()
set(CMAKE_SYSROOT "${BRAKKAL2_ARM_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH "${BRAKKAL2_ARM_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRAKKAL2_ARM_ARCH BRAKKAL2_ARM_SYSROOT BRAKKAL2_ARM_CPU_FLAGS)

# pkg-config reads only the sysroot's .pc files and puts the sysroot in front
# of the paths they give.
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${BRAKKAL2_ARM_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR}
    "${BRAKKAL2_ARM_SYSROOT}/usr/lib/${brakkal2_arm_triplet}/pkgconfig:${BRAKKAL2_ARM_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Tests run under qemu-user, which finds the ARM loader and libraries in the
# sysroot; armel programs run on an emulated ARM926 (ARMv5TEJ, no floating-
# point unit), so that no newer instruction slips through. LeakSanitizer
# cannot stop the threads of an emulated process, so leak checking is off
# there; AddressSanitizer itself works. The sanitizers
# read their options from /proc/self/environ, which is qemu's own, so the
# option is set in qemu's environment rather than with qemu's -E.
find_program(BRAKKAL2_QEMU_ARM NAMES qemu-arm qemu-arm-static)
if(BRAKKAL2_QEMU_ARM)
  set(CMAKE_CROSSCOMPILING_EMULATOR env ASAN_OPTIONS=detect_leaks=0 "${BRAKKAL2_QEMU_ARM}"
      ${brakkal2_qemu_cpu} -L "${BRAKKAL2_ARM_SYSROOT}")
endif()
