# Cross build for 64-bit Windows with MinGW-w64 (posix threads). Used only to
# run the Windows tests on machines that cannot run 32-bit programs; the
# product is the 32-bit build.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(YAT_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
