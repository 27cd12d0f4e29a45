/*
 * Empties the current context's queue of pending errors and its driver strings into the log.
 */
#include "engine/render/GlContext.h"

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"

namespace engine {
namespace {

const char* GlErrorName(GLenum error) {
  switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "GL error";
  }
}

// glGetString returns null on failure, for instance with no current context, so the log gets a
// question mark instead.
const char* GlString(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? text : "?";
}

}  // namespace

bool GlCheck(const char* where) {
  bool clean = true;
  // Bounded: a lost context can report errors forever.
  for (int i = 0; i < 8; ++i) {
    // One call takes one pending error off and several can wait, so the loop goes on until
    // GL_NO_ERROR or eight reads.
    GLenum error = glGetError();
    if (error == GL_NO_ERROR) break;
    Log::Error("OpenGL: ", GlErrorName(error), " in ", where);
    clean = false;
  }
  return clean;
}

void GlContext::LogDriver(const char* kind) {
  Log::Info("OpenGL ", kind, ": ", GlString(GL_VERSION), " on ", GlString(GL_RENDERER));
}

}  // namespace engine
