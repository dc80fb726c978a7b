# MinGW-w64 cross build (posix threads) for YAT_MINGW_TRIPLE, set by the
# toolchain file that includes this one.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${YAT_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${YAT_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${YAT_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${YAT_MINGW_TRIPLE} ${YAT_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Link zlib statically: the import library would need zlib1.dll at run time.
set(ZLIB_USE_STATIC_LIBS ON)
set(ZLIB_LIBRARY /usr/${YAT_MINGW_TRIPLE}/lib/libz.a CACHE FILEPATH "")
set(ZLIB_INCLUDE_DIR /usr/${YAT_MINGW_TRIPLE}/include CACHE PATH "")
