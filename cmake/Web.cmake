# The browser build (emscripten): the libraries the desktop finds on the system come from elsewhere.
# SDL2 and FreeType are built for WebAssembly by tools/web.sh (GROVE_WEB_SDL2, GROVE_WEB_FREETYPE:
# their install prefixes); the header-only ones are Debian's, seen through a folder of their own so
# that no other system header reaches the cross compiler. Threads are off: the job queue runs its jobs
# from the frame.

set(GROVE_WEB_SDL2 "" CACHE PATH "SDL2 built for WebAssembly (install prefix)")
set(GROVE_WEB_FREETYPE "" CACHE PATH "FreeType built for WebAssembly (install prefix)")
foreach(prefix GROVE_WEB_SDL2 GROVE_WEB_FREETYPE)
  if(NOT IS_DIRECTORY "${${prefix}}/lib")
    message(FATAL_ERROR "${prefix} must name an install prefix of the library built for WebAssembly (tools/web.sh)")
  endif()
endforeach()

set(web_headers ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(folder glm nlohmann stb)
  if(NOT EXISTS ${web_headers}/${folder})
    file(CREATE_LINK /usr/include/${folder} ${web_headers}/${folder} SYMBOLIC)
  endif()
endforeach()
set(GROVE_STB_INCLUDE_DIR ${web_headers}/stb)
include_directories(SYSTEM ${web_headers})

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)

add_library(Freetype::Freetype STATIC IMPORTED)
set_target_properties(Freetype::Freetype PROPERTIES IMPORTED_LOCATION ${GROVE_WEB_FREETYPE}/lib/libfreetype.a
  INTERFACE_INCLUDE_DIRECTORIES ${GROVE_WEB_FREETYPE}/include/freetype2)

add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION ${GROVE_WEB_SDL2}/lib/libSDL2.a
  INTERFACE_INCLUDE_DIRECTORIES ${GROVE_WEB_SDL2}/include)

# WebGL 2 is GLES 3.0.
add_library(GLESv2 INTERFACE)
target_link_options(GLESv2 INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# No worker threads: each job runs as it is posted.
add_compile_definitions(GROVE_JOB_THREADS=0)

# C++ exceptions are caught by the job and routine runners; the browser's own exception handling is
# the small and fast way.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# The site ships the font cut for the game's texts, and no collection to fall back on.
set_property(SOURCE engine/render/Font.cpp APPEND PROPERTY COMPILE_DEFINITIONS GROVE_SOURCE_FONT=""
  GROVE_SOURCE_FONT_FACE=0)
