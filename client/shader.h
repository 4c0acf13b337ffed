#pragma once
// A linked GLSL program with its uniforms looked up by name.
#include <string>
#include <unordered_map>

#include "client/gl.h"

namespace carpark::client {

class Shader {
public:
    // Throws std::runtime_error with the driver's log when a stage does not compile or link.
    Shader(const char* vertexSource, const char* fragmentSource);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name);

private:
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace carpark::client
