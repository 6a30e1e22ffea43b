# 64-bit ARM, as in Apple Silicon and the Raspberry Pi.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
