# How the tree is compiled and linked, kept apart from what is built. Included before the first
# target, so every target below takes these defaults.

# Unity builds: each target's sources are compiled a batch at a time, one translation unit per batch,
# so the standard library, JSON and test headers are parsed and their inline code generated once per
# batch instead of once per file. Touching one file rebuilds its batch only. A file whose internals
# cannot share a unit with others sets SKIP_UNITY_BUILD_INCLUSION; files with their own compile
# definitions are kept out by CMake itself. -DGROVE_UNITY_BUILD=OFF compiles file by file (to find a
# missing include that a neighbour in the batch hides).
option(GROVE_UNITY_BUILD "Compile each target's sources in batches" ON)
set(GROVE_UNITY_BATCH_SIZE 8 CACHE STRING "Source files per unity batch")
set(CMAKE_UNITY_BUILD ${GROVE_UNITY_BUILD})
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${GROVE_UNITY_BATCH_SIZE})
# stb's implementation must not follow a file that already included its declarations.
set_source_files_properties(engine/render/StbImplementation.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
if(GROVE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC takes a source included into a batch for a header, so a test fixture in an anonymous namespace
  # would be "a header's type using the anonymous namespace". What the warning guards against, a
  # header's own anonymous namespace, is refused here instead.
  add_compile_options(-Wno-subobject-linkage)
  file(GLOB_RECURSE grove_headers ${PROJECT_SOURCE_DIR}/engine/*.h ${PROJECT_SOURCE_DIR}/game/*.h
    ${PROJECT_SOURCE_DIR}/app/*.h ${PROJECT_SOURCE_DIR}/tools/*.h ${PROJECT_SOURCE_DIR}/tests/*.h
    ${PROJECT_SOURCE_DIR}/bench/*.h)
  foreach(header IN LISTS grove_headers)
    file(STRINGS ${header} anonymous REGEX "^[ ]*namespace[ ]*{")
    if(anonymous)
      message(FATAL_ERROR "${header} opens an anonymous namespace: each file including it gets its own copy")
    endif()
  endforeach()
endif()

if(NOT EMSCRIPTEN)
  # lld links the many test runners and the sanitizer build several times faster than ld.bfd.
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld GROVE_HAVE_LLD)
  if(GROVE_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# The sanitizer build's debug information serves its reports' stack traces, which need functions
# and lines only; nobody steps through that build in a debugger.
if(GROVE_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
  string(REPLACE "-g" "-g1" CMAKE_CXX_FLAGS_RELWITHDEBINFO "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
  string(REPLACE "-g" "-g1" CMAKE_C_FLAGS_RELWITHDEBINFO "${CMAKE_C_FLAGS_RELWITHDEBINFO}")
endif()
