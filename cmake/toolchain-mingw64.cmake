# A test vehicle only, never shipped: the same sources for 64-bit Windows, for
# machines whose Wine cannot run 32-bit programs (scripts/windows-target).
set(NORVIK_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain.cmake)
