# Helpers that keep folder CMakeLists short: sources are found by glob, so a
# new file in a folder needs no edit here.

set(VK_WARNINGS -Wall -Wextra)

# The build is free of warnings; scripts/test (and so CI) keeps it so by
# failing on any warning in our own targets.
option(VK_WERROR "Treat warnings in our own targets as errors" OFF)
if(VK_WERROR)
  list(APPEND VK_WARNINGS -Werror)
endif()

option(VK_UNITY_BUILD "Compile each library's files in groups (quicker clean builds)" ON)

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
# is built once, by vk_platform, and reused by every other target; the test
# and benchmark programs reuse vk_test_support's, which adds the test
# frameworks (PCH_FROM vk_test_support).
function(vk_setup_target target)
  cmake_parse_arguments(arg "" "PCH_FROM" "" ${ARGN})
  target_compile_options(${target} PRIVATE ${VK_WARNINGS})
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS_FIX)
  if(target STREQUAL "vk_platform")
    target_precompile_headers(${target} PRIVATE "${PROJECT_SOURCE_DIR}/src/pch.h")
  elseif(target STREQUAL "vk_test_support")
    target_precompile_headers(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support/pch_tests.h")
  elseif(arg_PCH_FROM)
    target_precompile_headers(${target} REUSE_FROM ${arg_PCH_FROM})
  else()
    target_precompile_headers(${target} REUSE_FROM vk_platform)
  endif()
  if(target STREQUAL "vk_test_support" OR arg_PCH_FROM STREQUAL "vk_test_support")
    # Line tables are enough for a test's or benchmark's backtrace; full
    # debug information of the test macros took a third of their compile time.
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Debug>:-g1>)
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
  # The libraries' files are compiled in groups of eight: each file alone
  # spent more time on the shared headers than on its own code. Names in
  # anonymous namespaces must therefore be unique within a library.
  if(VK_UNITY_BUILD)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()
