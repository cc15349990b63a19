# Every third-party library comes from the system (Debian -dev packages); nothing is vendored.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(OpenGL REQUIRED)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(GLEW REQUIRED IMPORTED_TARGET glew)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
find_path(STB_INCLUDE_DIR stb/stb_image.h PATHS /usr/include REQUIRED)

# Call stacks with file and line come from the compiler's own libbacktrace (shipped with GCC's
# support files); without it the program still runs and reports empty stacks.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libbacktrace.a
  OUTPUT_VARIABLE OSTREVEL_BACKTRACE_LIB OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=include/backtrace.h
  OUTPUT_VARIABLE OSTREVEL_BACKTRACE_HEADER OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(IS_ABSOLUTE "${OSTREVEL_BACKTRACE_LIB}" AND EXISTS "${OSTREVEL_BACKTRACE_LIB}"
   AND IS_ABSOLUTE "${OSTREVEL_BACKTRACE_HEADER}" AND EXISTS "${OSTREVEL_BACKTRACE_HEADER}")
  # Only the one header is taken, copied into a folder of its own: the folder it sits in is
  # GCC's private one (its intrinsics headers among others), and clang given that folder would
  # read GCC's intrinsics instead of its own and fail on every file that includes SDL.
  set(OSTREVEL_BACKTRACE_INCLUDE ${CMAKE_BINARY_DIR}/backtrace-include)
  configure_file("${OSTREVEL_BACKTRACE_HEADER}" ${OSTREVEL_BACKTRACE_INCLUDE}/backtrace.h COPYONLY)
  add_library(ostrevel_backtrace INTERFACE)
  target_link_libraries(ostrevel_backtrace INTERFACE "${OSTREVEL_BACKTRACE_LIB}")
  target_include_directories(ostrevel_backtrace SYSTEM INTERFACE "${OSTREVEL_BACKTRACE_INCLUDE}")
  target_compile_definitions(ostrevel_backtrace INTERFACE OSTREVEL_HAVE_LIBBACKTRACE=1)
else()
  add_library(ostrevel_backtrace INTERFACE)
endif()
