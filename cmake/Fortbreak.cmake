# Small helpers so that adding a source or test file never needs a CMake edit.

# fb_library(NAME DIR [DEPS ...]): a static library of every .cpp below DIR.
function(fb_library name dir)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT _srcs)
    set(_stub "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
    if(NOT EXISTS "${_stub}")
      file(WRITE "${_stub}" "// ${name} has no sources yet\n")
    endif()
    set(_srcs "${_stub}")
  endif()
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_compile_definitions(${name} PUBLIC FB_ASSET_DIR="${FB_ASSET_DIR}"
                             FB_GENERATED_ASSET_DIR="${FB_GENERATED_ASSET_DIR}")
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# fb_tests(NAME DIR [DEPS ...]): one GoogleTest program of every *_test.cpp below DIR.
function(fb_tests name dir)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS "${dir}/*_test.cpp")
  if(NOT _srcs)
    return()
  endif()
  file(GLOB_RECURSE _support CONFIGURE_DEPENDS "${dir}/*_fixture.cpp" "${dir}/support/*.cpp")
  add_executable(${name} ${_srcs} ${_support})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests" "${dir}")
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
