#pragma once
// The OpenGL entry points: OpenGL 3.3 core, resolved at run time by libepoxy for the current
// context; in the browser, WebGL 2 (OpenGL ES 3.0). The shaders are written once for both, and
// kGlslHeader gives each its version line and default precisions.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace carpark::client {

#ifdef __EMSCRIPTEN__
inline constexpr const char* kGlslHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
#else
inline constexpr const char* kGlslHeader = "#version 330 core\n";
#endif

}  // namespace carpark::client
