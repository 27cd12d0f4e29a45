/*
 * Turns a vertex and a fragment source into a linked GL program and sets its uniforms by name.
 * Build compiles both stages through Compile, links them and swaps the result in; Location
 * remembers where each uniform lives so that GL is asked once per name. Set writes to the program
 * in use, so Use has to come before it.
 */
#include "engine/render/GlShader.h"

#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"

namespace engine {
namespace {

// GL's length counts the closing null. The text has at least one byte so it is valid even for an
// empty log, and returning through c_str() cuts it at the first null.
std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
          : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::string text(static_cast<size_t>(length > 0 ? length : 1), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, text.data())
          : glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.c_str();
}

// Returns 0 after logging a failure; otherwise the caller owns the shader.
GLuint Compile(const std::string& name, GLenum stage, const char* source) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    Log::Error("Shader ", name, (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)"),
               " does not compile: ", InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlShader::~GlShader() {
  if (program_) glDeleteProgram(program_);
}

bool GlShader::Build(const std::string& name, const char* vertexSource, const char* fragmentSource) {
  GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (!vertex || !fragment) {
    // Either may be 0 here, which glDeleteShader ignores.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // An attached shader is only marked for deletion, and goes when its program does.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    Log::Error("Shader ", name, " does not link: ", InfoLog(program, true));
    glDeleteProgram(program);
    return false;
  }
  // The old program is replaced only after a successful link, so a failed rebuild leaves it in
  // place.
  if (program_) glDeleteProgram(program_);
  program_ = program;
  // Locations belong to one program, so the old ones could point at the wrong uniforms.
  locations_.clear();
  return true;
}

void GlShader::Use() const { glUseProgram(program_); }

// A uniform the program lacks is cached as -1, and GL silently ignores writes to that location.
int GlShader::Location(const char* uniform) {
  auto found = locations_.find(uniform);
  if (found != locations_.end()) return found->second;
  int location = glGetUniformLocation(program_, uniform);
  locations_.emplace(uniform, location);
  return location;
}

void GlShader::Set(const char* uniform, int value) { glUniform1i(Location(uniform), value); }
void GlShader::Set(const char* uniform, float value) { glUniform1f(Location(uniform), value); }
void GlShader::Set(const char* uniform, Vec2 value) {
  glUniform2fv(Location(uniform), 1, glm::value_ptr(value));
}
void GlShader::Set(const char* uniform, Vec3 value) {
  glUniform3fv(Location(uniform), 1, glm::value_ptr(value));
}
void GlShader::Set(const char* uniform, Vec4 value) {
  glUniform4fv(Location(uniform), 1, glm::value_ptr(value));
}
// GL_FALSE means no transposing: glm stores matrices by column, as GL expects.
void GlShader::Set(const char* uniform, const Mat4& value) {
  glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace engine
