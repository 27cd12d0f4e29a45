# Every module is an OBJECT library built from the sources of its folder, so that
# the static registrations of component types always reach the executables.
set_property(GLOBAL PROPERTY SANDTOWN_MODULES "")

function(sandtown_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
    -Wnon-virtual-dtor -Woverloaded-virtual -Wno-missing-field-initializers)
  if(SANDTOWN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(SANDTOWN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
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

# Links every module into an executable.
function(sandtown_link_modules target)
  get_property(modules GLOBAL PROPERTY SANDTOWN_MODULES)
  target_link_libraries(${target} PRIVATE ${modules})
endfunction()
