# The Windows files (src/platform/windows, src/ui/win32) are compiled only by
# the cross build. The host build lists them in its compile database as well,
# as the cross compiler would see them (its target and its headers), so that
# clang-tidy checks them on Linux like every other file. The target is never
# built: GCC for the host could not compile it.
find_program(QUILLSTASH_MINGW_CXX x86_64-w64-mingw32-g++-posix)
if(NOT QUILLSTASH_MINGW_CXX)
  return()
endif()
execute_process(COMMAND ${QUILLSTASH_MINGW_CXX} -x c++ -E -v -
  INPUT_FILE /dev/null OUTPUT_QUIET ERROR_VARIABLE QUILLSTASH_MINGW_SEARCH)
string(REGEX MATCH "#include <\\.\\.\\.> search starts here:\n(.*)\nEnd of search list"
  QUILLSTASH_MINGW_SEARCH "${QUILLSTASH_MINGW_SEARCH}")
string(REGEX REPLACE "\n +" ";" QUILLSTASH_MINGW_INCLUDES " ${CMAKE_MATCH_1}")
string(STRIP "${QUILLSTASH_MINGW_INCLUDES}" QUILLSTASH_MINGW_INCLUDES)
list(FILTER QUILLSTASH_MINGW_INCLUDES EXCLUDE REGEX "^ *$")
# GCC's own headers (intrinsics) would shadow clang's.
list(FILTER QUILLSTASH_MINGW_INCLUDES EXCLUDE REGEX "/include(-fixed)?$")
list(APPEND QUILLSTASH_MINGW_INCLUDES /usr/x86_64-w64-mingw32/include)
list(REMOVE_DUPLICATES QUILLSTASH_MINGW_INCLUDES)

file(GLOB QUILLSTASH_WINDOWS_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/platform/windows/*.cpp ${PROJECT_SOURCE_DIR}/src/ui/win32/*.cpp)
add_library(quillstash_windows_tidy OBJECT EXCLUDE_FROM_ALL ${QUILLSTASH_WINDOWS_SOURCES})
target_include_directories(quillstash_windows_tidy PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_include_directories(quillstash_windows_tidy SYSTEM PRIVATE ${QUILLSTASH_MINGW_INCLUDES})
target_compile_definitions(quillstash_windows_tidy PRIVATE UNICODE _UNICODE)
target_compile_options(quillstash_windows_tidy PRIVATE --target=x86_64-w64-mingw32)
