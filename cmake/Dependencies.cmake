# The libraries both targets use: natively Debian's packages, for Windows the
# static builds that scripts/bootstrap put into the deps prefix.
find_package(ZLIB REQUIRED)
if(WIN32)
  find_package(libzip CONFIG REQUIRED)
  set(NORVIK_LIBZIP libzip::zip)
else()
  # Debian's CMake package for libzip insists on command-line tools we do not install.
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
  set(NORVIK_LIBZIP PkgConfig::LIBZIP)
endif()
find_path(LIBDEFLATE_INCLUDE_DIR libdeflate.h REQUIRED)
find_library(LIBDEFLATE_LIBRARY NAMES deflate REQUIRED)
find_package(Threads REQUIRED)
find_package(CURL REQUIRED)
find_package(EXPAT REQUIRED)
find_path(PCRE2_INCLUDE_DIR pcre2.h REQUIRED)
find_library(PCRE2_8_LIBRARY NAMES pcre2-8 REQUIRED)
find_library(PCRE2_16_LIBRARY NAMES pcre2-16 REQUIRED)

add_library(norvik_deps INTERFACE)
target_link_libraries(norvik_deps INTERFACE ${NORVIK_LIBZIP} CURL::libcurl EXPAT::EXPAT ${PCRE2_8_LIBRARY}
                      ${PCRE2_16_LIBRARY} ${LIBDEFLATE_LIBRARY} ZLIB::ZLIB Threads::Threads)
target_include_directories(norvik_deps INTERFACE ${PCRE2_INCLUDE_DIR} ${LIBDEFLATE_INCLUDE_DIR})
if(WIN32)
  target_compile_definitions(norvik_deps INTERFACE PCRE2_STATIC CURL_STATICLIB XML_STATIC)
  target_link_libraries(norvik_deps INTERFACE bcrypt crypt32 secur32 ws2_32 iphlpapi normaliz wldap32)
endif()
