# Layers that hold by construction. A layer's headers are linked into an include tree of its own in the
# build folder (build/layers/<target>/), under the spelling code uses ("engine/core/Log.h"), and that
# tree is the only include folder the layer hands to what links it. So a header resolves only in a
# target that links the layer it belongs to: `#include "game/..."` does not compile in an engine target.
#
# A header in a `detail/` folder is private: it is linked into a tree of its own
# (build/layers/<target>.private/), seen only by the layer's own files and its tests' runner.
#
# Every layer also writes build/layers/<target>.layer: the files it owns, its private headers and the
# include folders its code sees. tools/check-includes.py reads them to name the file and line of an include that crosses a
# layer, headers included (a header is compiled only inside the files that include it).

set(GROVE_LAYER_TREES ${CMAKE_BINARY_DIR}/layers)

# Links `headers`, spelled relative to `base`, into the include tree `tree`. Made afresh at each
# configure step, so a removed or moved header no longer resolves. The links keep their headers'
# times, so nothing rebuilds for it.
function(grove_include_tree tree base)
  file(REMOVE_RECURSE ${tree})
  file(MAKE_DIRECTORY ${tree})
  foreach(header IN LISTS ARGN)
    file(RELATIVE_PATH spelling ${base} ${header})
    get_filename_component(folder ${tree}/${spelling} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${header} ${tree}/${spelling} SYMBOLIC)
  endforeach()
endfunction()

# Gives `target` the include tree of `headers`, spelled relative to `base`, and records that it owns
# `headers`, `private_headers` and `sources` (absolute paths). The private headers' tree is the
# target's own (property GROVE_PRIVATE_TREE). An INTERFACE target hands the tree on without using it.
function(grove_layer target base)
  cmake_parse_arguments(arg "" "" "HEADERS;PRIVATE_HEADERS;SOURCES" ${ARGN})
  set(tree ${GROVE_LAYER_TREES}/${target})
  grove_include_tree(${tree} ${base} ${arg_HEADERS})
  if(arg_PRIVATE_HEADERS)
    set(private_tree ${GROVE_LAYER_TREES}/${target}.private)
    grove_include_tree(${private_tree} ${base} ${arg_PRIVATE_HEADERS})
    target_include_directories(${target} PRIVATE ${private_tree})
    target_compile_options(${target} PRIVATE -ffile-prefix-map=${private_tree}/=${base}/)
    set_target_properties(${target} PROPERTIES GROVE_PRIVATE_TREE ${private_tree})
  endif()
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
    set(seen INTERFACE_INCLUDE_DIRECTORIES)
  else()
    set(scope PUBLIC)
    set(seen INCLUDE_DIRECTORIES)
  endif()
  target_include_directories(${target} ${scope} ${tree})
  # Messages, assertions and the debugger name a header by its place in the source tree.
  target_compile_options(${target} ${scope} -ffile-prefix-map=${tree}/=${base}/)
  list(JOIN arg_HEADERS "\n" header_lines)
  list(JOIN arg_PRIVATE_HEADERS "\n" private_lines)
  list(JOIN arg_SOURCES "\n" source_lines)
  file(GENERATE OUTPUT ${GROVE_LAYER_TREES}/${target}.layer CONTENT
    "[files]\n${header_lines}\n${private_lines}\n${source_lines}\n[private]\n${private_lines}\n[sees]\n$<JOIN:$<TARGET_PROPERTY:${target},${seen}>,\n>\n")
endfunction()

# Lets `target` (a layer's tests) include the private headers of `layer`.
function(grove_sees_private target layer)
  get_target_property(private_tree ${layer} GROVE_PRIVATE_TREE)
  if(private_tree)
    target_include_directories(${target} PRIVATE ${private_tree})
  endif()
endfunction()

# A library of the sources and headers below `dir` (relative to the project), leaving out paths that
# match EXCLUDE; its headers are spelled from the project's top folder, those in `detail/` folders
# are private. With VARIANT, only the files of `dir` itself and of its subfolder VARIANT (the one
# build's platform among several) belong to it.
function(grove_layer_library target dir)
  cmake_parse_arguments(arg "" "EXCLUDE;VARIANT" "" ${ARGN})
  set(top ${PROJECT_SOURCE_DIR}/${dir})
  if(arg_VARIANT)
    file(GLOB sources CONFIGURE_DEPENDS ${top}/*.cpp)
    file(GLOB headers CONFIGURE_DEPENDS ${top}/*.h)
    file(GLOB_RECURSE variant_sources CONFIGURE_DEPENDS ${top}/${arg_VARIANT}/*.cpp)
    file(GLOB_RECURSE variant_headers CONFIGURE_DEPENDS ${top}/${arg_VARIANT}/*.h)
    list(APPEND sources ${variant_sources})
    list(APPEND headers ${variant_headers})
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${top}/*.cpp)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${top}/*.h)
  endif()
  if(arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${arg_EXCLUDE}")
    list(FILTER headers EXCLUDE REGEX "${arg_EXCLUDE}")
  endif()
  set(private_headers ${headers})
  list(FILTER private_headers INCLUDE REGEX "/detail/[^/]*$")
  list(FILTER headers EXCLUDE REGEX "/detail/[^/]*$")
  add_library(${target} STATIC ${sources} ${headers} ${private_headers})
  target_include_directories(${target} SYSTEM PUBLIC ${GROVE_STB_INCLUDE_DIR})
  grove_layer(${target} ${PROJECT_SOURCE_DIR} HEADERS ${headers} PRIVATE_HEADERS ${private_headers}
    SOURCES ${sources})
endfunction()
