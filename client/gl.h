#pragma once
// OpenGL 3.3 core entry points, resolved at run time by libepoxy for the current context.
#include <epoxy/gl.h>
