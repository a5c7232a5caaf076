# Helpers that give every library of the project the same shape:
#   <folder>/*.cpp            the library's sources
#   <folder>/tests/*.cpp      its unit tests (one test program per library)
# Headers live beside the sources and are included from the repository root
# ("engine/math/vec2.h").

set(QUORVEL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wconversion -Wsign-conversion
    -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)

function(quorvel_warnings target)
  target_compile_options(${target} PRIVATE ${QUORVEL_WARNINGS})
  if(QUORVEL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# quorvel_library(NAME DIR <dir> [DEPS ...])
function(quorvel_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    quorvel_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  if(QUORVEL_BUILD_TESTS)
    file(GLOB tests CONFIGURE_DEPENDS "${ARG_DIR}/tests/*.cpp")
    if(tests)
      add_executable(${name}_tests ${tests})
      target_link_libraries(${name}_tests PRIVATE ${name} GTest::gtest_main GTest::gmock)
      target_compile_definitions(${name}_tests PRIVATE
        QUORVEL_ASSETS_DIR="${QUORVEL_ASSETS_DIR}"
        QUORVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
      quorvel_warnings(${name}_tests)
      gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60)
    endif()
  endif()
endfunction()
