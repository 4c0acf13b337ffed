# The libraries of the browser build, from the cache that tools/web_deps.sh fills (CARPARK_WEB_DEPS),
# under the names the native build finds them by, so that every target links the same way.
if(NOT CARPARK_WEB_DEPS OR NOT EXISTS "${CARPARK_WEB_DEPS}/versions.txt")
  message(FATAL_ERROR "CARPARK_WEB_DEPS must name the folder that tools/web_deps.sh prints (make web does this)")
endif()
set(deps "${CARPARK_WEB_DEPS}")

function(carpark_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${ARGN})
    list(APPEND libs "${deps}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
                                           INTERFACE_INCLUDE_DIRECTORIES "${deps}/include")
endfunction()

carpark_web_library(SQLite::SQLite3 sqlite3)
carpark_web_library(PkgConfig::BULLET BulletDynamics BulletCollision LinearMath)
set_property(TARGET PkgConfig::BULLET APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${deps}/include/bullet")
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)  # one thread in the browser

# ICU natively; here its header-only UTF-8 macros alone, since the text rules go through the
# browser's Unicode (web/unicode_text_browser.cpp).
find_path(ICU_HEADERS unicode/utf8.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/icu")
file(CREATE_LINK "${ICU_HEADERS}/unicode" "${CMAKE_BINARY_DIR}/icu/unicode" SYMBOLIC)
add_library(ICU::uc INTERFACE IMPORTED GLOBAL)
set_target_properties(ICU::uc PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_BINARY_DIR}/icu")

set(RECAST_INCLUDE_DIR "${deps}/include/recastnavigation")
set(RECAST_LIBRARY "${deps}/lib/libRecast.a")
set(DETOUR_LIBRARY "${deps}/lib/libDetour.a")

# The client: SDL2 (video, events, audio, WebGL 2 through the browser), SDL2_ttf over FreeType, libpng.
carpark_web_library(PkgConfig::CLIENT_DEPS SDL2_ttf freetype SDL2 png16 z)

# The game catches exceptions (a shader that does not compile, for one); Emscripten leaves that off.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# A coroutine hands over to the next one with a tail call (WebAssembly's tail calls, in every
# browser with WebGL 2 since 2023).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# Emscripten 3.1.6's libc++ lacks <coroutine> and the floating point <charconv>: web/compat/ fills them in.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)
