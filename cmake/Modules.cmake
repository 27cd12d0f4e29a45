# Every module is an OBJECT library built from the sources of its folder; all of
# them are linked once, into one shared library that every program uses, so that
# the static registrations of component types always reach the programs and no
# program links the modules again.
set_property(GLOBAL PROPERTY SANDTOWN_MODULES "")

# A unity build compiles the sources of each target in batches, one translation
# unit a batch, so the heavy headers (the standard library, JSON, GoogleTest)
# are read once a batch instead of once a file: a cold build takes a fraction
# of the time, but changing one file recompiles its whole batch (a one-file
# rebuild takes about 2.5 times as long). tools/test.sh turns it on for the build
# folders it makes; names local to one source file must differ within its folder.
option(SANDTOWN_UNITY "Compile each target's sources in batches (faster cold builds)" OFF)
set(SANDTOWN_UNITY_BATCH 16 CACHE STRING "Sources in one batch of the unity build")
if(SANDTOWN_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${SANDTOWN_UNITY_BATCH})
endif()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Calls inside the shared library may be inlined as in a program.
  add_compile_options(-fno-semantic-interposition)
endif()

function(sandtown_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
    -Wnon-virtual-dtor -Woverloaded-virtual -Wno-missing-field-initializers)
  if(SANDTOWN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(SANDTOWN_SANITIZE)
  # -O1 keeps the reports' stacks and runs the sanitized tests several times faster than -O0.
  add_compile_options(-O1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(SANDTOWN_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# sandtown_module(engine core DEPS lib...)
function(sandtown_module area name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  set(target ${area}_${name})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${area}/${name}/*.cpp)
  if(NOT sources)
    return()  # a module not written yet
  endif()
  add_library(${target} OBJECT ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${M_DEPS})
  sandtown_warnings(${target})
  set_property(GLOBAL APPEND PROPERTY SANDTOWN_MODULES ${target})
endfunction()

# Links an executable with every module, through the shared library of them all
# (made on first use, once every module is declared).
function(sandtown_link_modules target)
  if(NOT TARGET sandtown_modules)
    get_property(modules GLOBAL PROPERTY SANDTOWN_MODULES)
    add_library(sandtown_modules SHARED)
    target_link_libraries(sandtown_modules PUBLIC ${modules})
    target_link_options(sandtown_modules PRIVATE -Wl,-Bsymbolic-functions)
    set_target_properties(sandtown_modules PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
  endif()
  target_link_libraries(${target} PRIVATE sandtown_modules)
endfunction()
