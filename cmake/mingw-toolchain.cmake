# Shared by the two Windows toolchains; the including file sets NORVIK_MINGW_TRIPLE
# and CMAKE_SYSTEM_PROCESSOR.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER   ${NORVIK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NORVIK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${NORVIK_MINGW_TRIPLE}-windres)

# The Windows-side libraries that scripts/bootstrap builds, one prefix per architecture.
if(DEFINED ENV{NORVIK_DEPS_ROOT})
  set(NORVIK_DEPS_PREFIX $ENV{NORVIK_DEPS_ROOT}/${NORVIK_MINGW_TRIPLE})
else()
  set(NORVIK_DEPS_PREFIX /opt/norvik-deps/${NORVIK_MINGW_TRIPLE})
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${NORVIK_MINGW_TRIPLE} ${NORVIK_DEPS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ZLIB_USE_STATIC_LIBS ON)

# Windows test programs run in the project's Wine prefix and display.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
