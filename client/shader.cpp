/*
 * Builds one GL program from a vertex and a fragment source, and hands out uniform locations that
 * are asked of the driver once per name. Construction either ends with a linked program or throws,
 * so Use and Uniform make no check of their own.
 */
#include "client/shader.h"

#include <stdexcept>
#include <vector>

namespace carpark::client {

namespace {
GLuint Compile(GLenum stage, const char* source) {
    GLuint s = glCreateShader(stage);
    const char* parts[] = {kGlslHeader, source};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length) + 1);
        glGetShaderInfoLog(s, length, nullptr, log.data());
        glDeleteShader(s);
        throw std::runtime_error(std::string("shader does not compile: ") + log.data());
    }
    return s;
}
}  // namespace

Shader::Shader(const char* vertexSource, const char* fragmentSource) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        // A constructor that throws gets no destructor call, so the program is released by hand.
        glDeleteProgram(program_);
        throw std::runtime_error(std::string("shader does not link: ") + log);
    }
}

Shader::~Shader() { glDeleteProgram(program_); }

GLint Shader::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint at = glGetUniformLocation(program_, name);
    // A name the program lacks is stored as -1, which the glUniform calls ignore.
    uniforms_.emplace(name, at);
    return at;
}

}  // namespace carpark::client
