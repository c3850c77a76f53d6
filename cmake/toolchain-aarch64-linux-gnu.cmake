# Cross build for 64-bit Arm Linux with Debian's g++-aarch64-linux-gnu. The
# programs run under qemu-user (qemu-aarch64) with the target's libraries
# from /usr/aarch64-linux-gnu, so ctest runs the tests on this machine.
# This compiler fuses multiplies and adds by default; the project's
# -ffp-contract=off turns that off (see the top CMakeLists.txt).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(HYGREL_CROSS_PREFIX aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${HYGREL_CROSS_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${HYGREL_CROSS_PREFIX}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${HYGREL_CROSS_PREFIX})
set(CMAKE_FIND_ROOT_PATH /usr/${HYGREL_CROSS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/${HYGREL_CROSS_PREFIX})
