/*
 * Turns two shader sources into one linked GL program, compiling the vertex stage first, then the
 * fragment stage. Each failure deletes the GL objects made so far before throwing, since the
 * destructor does not run for an object whose constructor threw.
 */
#include "engine/render/GLProgram.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/render/GLShaders.h"

namespace furrow {
namespace {

GLuint compileStage(GLenum type, const std::string& source, const std::string& name) {
  const GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The length counts the terminating zero and may be 0; at least one byte keeps the buffer
    // non-empty.
    std::string log(std::size_t(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    glDeleteShader(shader);
    throw std::runtime_error("shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                             " does not compile: " + log);
  }
  return shader;
}

}  // namespace

GLProgram::GLProgram(GraphicsApi api, const std::string& name, const char* vertex, const char* fragment,
                     const std::string& defines) {
  const GLuint vs = compileStage(GL_VERTEX_SHADER, glsl::withHeader(api, glsl::Stage::Vertex, vertex, defines), name);
  GLuint fs = 0;
  // The vertex shader is a bare handle, so a failing fragment stage must release it here.
  try {
    fs = compileStage(GL_FRAGMENT_SHADER, glsl::withHeader(api, glsl::Stage::Fragment, fragment, defines), name);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Attached shaders are only marked for deletion and go with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
    std::string log(std::size_t(std::max(length, 1)), '\0');
    glGetProgramInfoLog(id_, length, nullptr, log.data());
    glDeleteProgram(id_);
    id_ = 0;
    throw std::runtime_error("shader " + name + " does not link: " + log);
  }
}

// The old program passes to `o`, whose destructor deletes it.
GLProgram& GLProgram::operator=(GLProgram&& o) noexcept {
  std::swap(id_, o.id_);
  return *this;
}

GLProgram::~GLProgram() {
  if (id_) glDeleteProgram(id_);
}

}  // namespace furrow
