#pragma once
#include <string>

#include <epoxy/gl.h>

#include "engine/render/Window.h"

namespace furrow {

// One linked GL program, made from a vertex and a fragment source of
// GLShaders (with the version header for `api` and the variant's defines).
// Owns the GL object; needs the context current for its whole life.
class GLProgram {
 public:
  GLProgram() = default;
  // Throws std::runtime_error carrying the driver's log when a stage does not
  // compile or the program does not link.
  GLProgram(GraphicsApi api, const std::string& name, const char* vertex, const char* fragment,
            const std::string& defines = {});
  GLProgram(GLProgram&& o) noexcept : id_(o.id_) { o.id_ = 0; }
  GLProgram& operator=(GLProgram&& o) noexcept;
  GLProgram(const GLProgram&) = delete;
  GLProgram& operator=(const GLProgram&) = delete;
  ~GLProgram();

  GLuint id() const { return id_; }
  // -1 for a uniform the variant does not use (setting it is then a no-op).
  GLint at(const char* uniform) const { return glGetUniformLocation(id_, uniform); }

 private:
  GLuint id_ = 0;
};

}  // namespace furrow
