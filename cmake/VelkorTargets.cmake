# Helpers that keep folder CMakeLists short: sources are found by glob, so a
# new file in a folder needs no edit here.

set(VK_WARNINGS -Wall -Wextra)

# Collects the .cpp/.h files of the given folders (relative to the calling
# CMakeLists) into OUT.
function(vk_glob_sources OUT)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp"
      "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h")
    list(APPEND files ${found})
  endforeach()
  set(${OUT} ${files} PARENT_SCOPE)
endfunction()

# Shared compile settings of every target of ours. The precompiled Qt header
# is built once, by vk_platform, and reused by every other target.
function(vk_setup_target target)
  target_compile_options(${target} PRIVATE ${VK_WARNINGS})
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS_FIX)
  if(target STREQUAL "vk_platform")
    target_precompile_headers(${target} PRIVATE "${PROJECT_SOURCE_DIR}/src/pch.h")
  else()
    target_precompile_headers(${target} REUSE_FROM vk_platform)
  endif()
endfunction()

# A static library over the given source folders. A folder set that holds no
# code yet still gives a library, so that targets can link it from day one.
function(vk_add_library name)
  vk_glob_sources(sources ${ARGN})
  if(NOT sources)
    set(stub "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
    file(WRITE "${stub}" "// no sources yet\n")
    set(sources "${stub}")
  endif()
  add_library(${name} STATIC ${sources})
endfunction()
