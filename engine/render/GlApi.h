#pragma once
// OpenGL 3.3 core entry points. libOpenGL (GLVND) exports every core function
// and dispatches to whichever context is current, EGL or the SDL window's, so
// the prototypes are linked directly and no loader is needed.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>

namespace engine {

/// Logs any pending GL errors with `where`; true when there were none.
bool GlCheck(const char* where);

}  // namespace engine
