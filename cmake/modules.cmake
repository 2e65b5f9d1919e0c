# The program's modules as libraries, one a folder of src/, for the desktop's
# build (the top CMakeLists.txt) and the browser's (web/CMakeLists.txt) alike.
# Wanted before: ANALEMMA_PLATFORM, ANALEMMA_VERSION_TEXT, the compiler's
# options.
# ANALEMMA_MODULES_EXCLUDE_FROM_ALL: only what a target of the including
# project needs is built (the fuzz targets).
get_filename_component(ANALEMMA_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(ANALEMMA_MODULES_ALL "")
if(ANALEMMA_MODULES_EXCLUDE_FROM_ALL)
  set(ANALEMMA_MODULES_ALL EXCLUDE_FROM_ALL)
endif()

include_directories(${ANALEMMA_ROOT}/src)

# The numeric core (maths, astro, the year's numbers) puts each function on
# a 64-byte boundary: the Sun's place runs through a dozen small functions
# with extended values, and its time changed by several per cent with where
# the linker happened to put them.
set(ANALEMMA_NUMERIC_OPTIONS "")
if(NOT EMSCRIPTEN AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(ANALEMMA_NUMERIC_OPTIONS -falign-functions=64)
endif()

# A module's library from the given sources and dependencies; a module whose
# sources are not there yet is an interface library that only passes its
# dependencies on.
function(analemma_library name)
  cmake_parse_arguments(L "" "" "SOURCES;DEPS" ${ARGN})
  list(FILTER L_SOURCES INCLUDE REGEX "\\.cpp$")
  if(L_SOURCES)
    add_library(${name} STATIC ${L_SOURCES})
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

add_subdirectory(${ANALEMMA_ROOT}/src/texts ${CMAKE_BINARY_DIR}/src/texts ${ANALEMMA_MODULES_ALL})
add_subdirectory(${ANALEMMA_ROOT}/src/maths ${CMAKE_BINARY_DIR}/src/maths ${ANALEMMA_MODULES_ALL})
add_subdirectory(${ANALEMMA_ROOT}/src/astro ${CMAKE_BINARY_DIR}/src/astro ${ANALEMMA_MODULES_ALL})
add_subdirectory(${ANALEMMA_ROOT}/src/text ${CMAKE_BINARY_DIR}/src/text ${ANALEMMA_MODULES_ALL})
add_subdirectory(${ANALEMMA_ROOT}/src/picture ${CMAKE_BINARY_DIR}/src/picture ${ANALEMMA_MODULES_ALL})
add_subdirectory(${ANALEMMA_ROOT}/src/platform ${CMAKE_BINARY_DIR}/src/platform ${ANALEMMA_MODULES_ALL})
add_subdirectory(${ANALEMMA_ROOT}/src/window ${CMAKE_BINARY_DIR}/src/window ${ANALEMMA_MODULES_ALL})
add_subdirectory(${ANALEMMA_ROOT}/src/graphics ${CMAKE_BINARY_DIR}/src/graphics ${ANALEMMA_MODULES_ALL})
add_subdirectory(${ANALEMMA_ROOT}/src/dialog ${CMAKE_BINARY_DIR}/src/dialog ${ANALEMMA_MODULES_ALL})
add_subdirectory(${ANALEMMA_ROOT}/src/sphere ${CMAKE_BINARY_DIR}/src/sphere ${ANALEMMA_MODULES_ALL})
add_subdirectory(${ANALEMMA_ROOT}/src/analemma ${CMAKE_BINARY_DIR}/src/analemma ${ANALEMMA_MODULES_ALL})
