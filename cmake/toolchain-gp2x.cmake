# Cross-compiles for a GP2X-family handheld (ARM920T, ARMv4T, no floating-
# point unit) with a GP2X-style cross toolchain, such as Open2x's
# arm-open2x-linux-gcc. The game is C++17, so the toolchain needs GCC 8 or
# newer for ARMv4T (an old SDK's gcc 4.x is too old); its sysroot holds the C
# and C++ libraries and the handheld's SDL 1.2, SDL_mixer 1.2 and SDL_ttf 2.0
# with their pkg-config files (sdl.pc, SDL_mixer.pc, SDL_ttf.pc).
#
#   cmake -S . -B build-gp2x -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-gp2x.cmake \
#         -DGP2X_TOOLCHAIN_PREFIX=/opt/open2x/bin/arm-open2x-linux- \
#         -DGP2X_SYSROOT=/opt/open2x/arm-open2x-linux \
#         -DBRAKKAL2_CONSOLE=ON -DBRAKKAL2_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
#   cmake --build build-gp2x --target brakkal2
#
# Settings (on the command line or in the environment):
#   GP2X_TOOLCHAIN_PREFIX  the compilers' path and name up to "gcc"/"g++";
#                          default arm-open2x-linux- (found on PATH)
#   GP2X_SYSROOT           the toolchain's sysroot; required
#   GP2X_CPU_FLAGS         code generation; default -mcpu=arm920t
#   GP2X_LIBRARY_ARCHITECTURE  the library directory's name in a Debian-style
#                          (multiarch) sysroot, e.g. arm-linux-gnueabi;
#                          default none (tools/arm-gp2x-build.sh sets it)
# Copy build-gp2x/brakkal2 with data/ and lang/ into the game's directory on
# the SD card.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

# Settings reach try_compile projects through the environment.
foreach(setting GP2X_TOOLCHAIN_PREFIX GP2X_SYSROOT GP2X_CPU_FLAGS GP2X_LIBRARY_ARCHITECTURE)
  if(NOT DEFINED ${setting} AND DEFINED ENV{${setting}})
    set(${setting} "$ENV{${setting}}")
  endif()
endforeach()
if(NOT DEFINED GP2X_TOOLCHAIN_PREFIX)
  set(GP2X_TOOLCHAIN_PREFIX arm-open2x-linux-)
endif()
if(NOT DEFINED GP2X_CPU_FLAGS)
  set(GP2X_CPU_FLAGS "-mcpu=arm920t")
endif()
if(NOT GP2X_SYSROOT)
  message(FATAL_ERROR "Set GP2X_SYSROOT to the GP2X toolchain's sysroot")
endif()
get_filename_component(GP2X_SYSROOT "${GP2X_SYSROOT}" ABSOLUTE)
foreach(setting GP2X_TOOLCHAIN_PREFIX GP2X_SYSROOT GP2X_CPU_FLAGS GP2X_LIBRARY_ARCHITECTURE)
  set(ENV{${setting}} "${${setting}}")
endforeach()

set(CMAKE_C_COMPILER "${GP2X_TOOLCHAIN_PREFIX}gcc")
set(CMAKE_CXX_COMPILER "${GP2X_TOOLCHAIN_PREFIX}g++")
set(CMAKE_C_FLAGS_INIT "${GP2X_CPU_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${GP2X_CPU_FLAGS}")

set(CMAKE_SYSROOT "${GP2X_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH "${GP2X_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads only the sysroot's .pc files, wherever the SDK keeps them.
set(gp2x_pkgconfig_dirs
    "${GP2X_SYSROOT}/usr/lib/pkgconfig:${GP2X_SYSROOT}/usr/share/pkgconfig:${GP2X_SYSROOT}/lib/pkgconfig")
if(GP2X_LIBRARY_ARCHITECTURE)
  set(CMAKE_LIBRARY_ARCHITECTURE ${GP2X_LIBRARY_ARCHITECTURE})
  set(gp2x_pkgconfig_dirs "${GP2X_SYSROOT}/usr/lib/${GP2X_LIBRARY_ARCHITECTURE}/pkgconfig:${gp2x_pkgconfig_dirs}")
endif()
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${GP2X_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR} "${gp2x_pkgconfig_dirs}")
set(ENV{PKG_CONFIG_PATH} "")
