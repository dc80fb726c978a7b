# Shared settings and helpers for the project's own targets.

set(YAT_GTEST_SOURCE "/usr/src/googletest" CACHE PATH "googletest source tree")
set(YAT_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix" CACHE PATH "private Wine prefix of the win32 tests")

if(YAT_SANITIZE AND NOT YAT_WIN32)
  set(YAT_SAN_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${YAT_SAN_FLAGS})
  add_link_options(${YAT_SAN_FLAGS})
endif()

if(YAT_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(YAT_WIN32)
  # Static runtime: the program runs on PCs without the MinGW DLLs.
  add_link_options(-static -static-libgcc -static-libstdc++)
  add_compile_definitions(_CRT_SECURE_NO_WARNINGS)
  # Resource scripts (windres, from the toolchain file).
  enable_language(RC)
endif()

# Project targets: warnings and GBK narrow literals (g++ only: clang knows
# no other execution charset than UTF-8, and builds only the fuzz targets).
function(yat_target target)
  target_compile_options(${target} PRIVATE
    $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>>:-fexec-charset=GB18030>
    $<$<AND:$<COMPILE_LANGUAGE:C>,$<C_COMPILER_ID:GNU>>:-fexec-charset=GB18030>
    $<$<COMPILE_LANGUAGE:C,CXX>:-Wall -Wextra -Wno-unused-parameter>)
endfunction()

# Adds resource scripts to a Windows executable (nothing on the host). A
# script may be GBK with "#pragma code_page(936)": windres reads the pragma,
# so captions and texts become the right UTF-16. Headers beside the script
# are found by its #include lines. Resources linked from a static library
# are dropped by the linker: give them to the executable.
function(yat_add_resources target)
  if(NOT YAT_WIN32 OR NOT TARGET ${target})
    return()
  endif()
  target_sources(${target} PRIVATE ${ARGN})
endfunction()

# The client's own resources (res/kobu.rc: its dialog templates, the program
# icon and the sounds) for the product and for test programs that show the
# framework's windows. Ids in res/kobu_res.h.
set(YAT_RES_DIR "${CMAKE_SOURCE_DIR}/res")
function(yat_add_client_resources target)
  yat_add_resources(${target} ${YAT_RES_DIR}/kobu.rc)
endfunction()

# Puts files and folders beside a Windows program as it finds them beside
# itself: FILES copied into its folder, each of DIRECTORIES copied under its
# own name. A target of its own that runs on every build, so a rebuilt file
# is copied even when the program is not relinked; one per folder and kind,
# since targets of one folder share their output folder and two copies into
# it at once fail. DEPENDS: the targets that make the files.
#   yat_copy_beside(target kind [FILES f...] [DIRECTORIES d...] [DEPENDS t...])
function(yat_copy_beside target kind)
  cmake_parse_arguments(C "" "" "FILES;DIRECTORIES;DEPENDS" ${ARGN})
  if(NOT YAT_WIN32)
    return()
  endif()
  get_property(copy DIRECTORY PROPERTY YAT_COPY_${kind})
  if(NOT copy)
    set(copy ${target}_${kind})
    set(commands)
    foreach(file IN LISTS C_FILES)
      list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} $<TARGET_FILE_DIR:${target}>)
    endforeach()
    foreach(dir IN LISTS C_DIRECTORIES)
      get_filename_component(name ${dir} NAME)
      list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_directory ${dir} $<TARGET_FILE_DIR:${target}>/${name})
    endforeach()
    add_custom_target(${copy} ALL ${commands} COMMENT "The ${kind} beside ${target}")
    if(C_DEPENDS)
      add_dependencies(${copy} ${C_DEPENDS})
    endif()
    set_property(DIRECTORY PROPERTY YAT_COPY_${kind} ${copy})
  endif()
  add_dependencies(${target} ${copy})
endfunction()

# One test executable is one ctest entry (each Wine start costs time).
# Screenshots of UI tests go to one folder of the build (YAT_SCREENSHOT_DIR;
# Wine sees the host's root as drive Z:). FOREGROUND marks a Windows test
# that needs the display's foreground (tracked menus, focus): another
# program's window taking the focus ends a menu early. MACHINE_INI marks one
# that writes the prefix's machine INI (the hall's ExePath), which every
# client reads to find the hall's files. Both run alone.
set(YAT_SCREENSHOT_DIR "${CMAKE_BINARY_DIR}/screenshots")
function(yat_add_test name)
  cmake_parse_arguments(T "FOREGROUND;MACHINE_INI" "" "SOURCES;LIBS" ${ARGN})
  if(YAT_FUZZ)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  yat_target(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(YAT_WIN32)
    add_test(NAME ${name}
      COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh $<TARGET_FILE:${name}> --gtest_color=no)
    set_tests_properties(${name} PROPERTIES
      WORKING_DIRECTORY $<TARGET_FILE_DIR:${name}>
      ENVIRONMENT "YAT_SOURCE_DIR=${CMAKE_SOURCE_DIR};WINEPREFIX=${YAT_WINEPREFIX};YAT_SCREENSHOT_DIR=Z:${YAT_SCREENSHOT_DIR}")
    if(T_FOREGROUND OR T_MACHINE_INI)
      set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
    endif()
  else()
    add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
    set_tests_properties(${name} PROPERTIES
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      ENVIRONMENT "YAT_SOURCE_DIR=${CMAKE_SOURCE_DIR};YAT_SCREENSHOT_DIR=${YAT_SCREENSHOT_DIR}")
  endif()
endfunction()

# Benchmarks build on the host only, against Debian's Google Benchmark.
if(YAT_BENCH AND NOT YAT_WIN32)
  find_package(benchmark QUIET)
endif()
function(yat_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${B_SOURCES})
  yat_target(${name})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# libFuzzer targets (host, clang). Each is also registered as a short ctest run
# over its committed seed corpus.
function(yat_add_fuzzer name)
  cmake_parse_arguments(F "" "CORPUS;RUNS" "SOURCES;LIBS" ${ARGN})
  if(NOT YAT_FUZZ)
    return()
  endif()
  add_executable(${name} ${F_SOURCES})
  yat_target(${name})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  if(NOT F_RUNS)
    set(F_RUNS 20000)
  endif()
  # New inputs go to a work folder in the build tree, never to the committed seeds.
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  file(MAKE_DIRECTORY ${work})
  add_test(NAME ${name}
    COMMAND ${name} -runs=${F_RUNS} -max_len=8192 -seed=1 ${work} ${F_CORPUS})
endfunction()
