/*
 * Compiles a vertex and a fragment shader, links them and owns the resulting program until it is
 * replaced or destroyed. Build runs Compile for each stage and takes the GL messages from Log. A
 * GL context must be current for building and for destruction.
 */
#include "platform/sdl/GlProgram.h"

#include <vector>

namespace clinic::sdl {
namespace {

// The buffer has at least one byte and starts zero-filled, so an empty log gives an empty string.
std::string Log(GLuint object, bool program) {
  GLint length = 0;
  if (program) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
  if (program) {
    glGetProgramInfoLog(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
  }
  return std::string(text.data());
}

GLuint Compile(GLenum type, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(type);
  // GLSL wants the version line first, so the preamble is the first of the two strings.
  const char* parts[] = {GlProgram::kPreamble, source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = (type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + Log(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_ != 0) glDeleteProgram(id_);
}

// id_ changes only after a successful link, so a failed rebuild keeps the earlier program usable.
// After a successful one, uniform locations must be looked up again.
bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error) {
  std::string why;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, why);
  // Skipped when the vertex shader failed, so why keeps that first error.
  const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, why) : 0;
  if (vs == 0 || fs == 0) {
    if (vs) glDeleteShader(vs);
    error = std::string(name) + " " + why;
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = std::string(name) + " link: " + Log(program, true);
    glDeleteProgram(program);
    return false;
  }
  if (id_ != 0) glDeleteProgram(id_);
  id_ = program;
  return true;
}

}  // namespace clinic::sdl
