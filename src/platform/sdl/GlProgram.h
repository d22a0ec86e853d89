#pragma once

#include <string>

#include <epoxy/gl.h>

namespace clinic::sdl {

// A linked GL shader program. Sources are written in the common part of GLSL 330 core and
// GLSL ES 300 (no uniform locations, no implicit conversions); the version line is added
// here, so a phone build only swaps kPreamble.
class GlProgram {
 public:
  static constexpr const char* kPreamble = "#version 330 core\n";

  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  // Compiles and links; on failure `error` names the program and holds the GL log.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
  GLuint id() const { return id_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

}  // namespace clinic::sdl
