// Shader: one linked GLSL program (vertex and fragment shader) and the setters through which
// callers hand it uniforms and vertex attributes by name. Every failed look-up is logged.
#pragma once

#include <string>

namespace democore {

class Shader {
public:
    // Compiles both sources and links them; compile errors show up as the logged info logs.
    void compile(const std::string& name, const char* vertexSource, const char* fragmentSource);
    // Deletes the two shader objects and the program.
    void release();

    // Makes this the program in use and the manager's current shader.
    void bind();

    // -1 (and a log line) when the program has no such active uniform / attribute.
    int getUniformLocation(const std::string& uniformName);
    int getAttribLocation(const std::string& attributeName);

    // Each returns false when the name was not found (nothing is set).
    bool setUniform1f(const std::string& uniformName, float v0);
    bool setUniform2f(const std::string& uniformName, float v0, float v1);
    bool setUniform3f(const std::string& uniformName, float v0, float v1, float v2);
    bool setUniform4f(const std::string& uniformName, float v0, float v1, float v2, float v3);
    bool setUniform1i(const std::string& uniformName, int v0);
    bool setUniform2i(const std::string& uniformName, int v0, int v1);
    bool setUniform3i(const std::string& uniformName, int v0, int v1, int v2);
    bool setUniform4i(const std::string& uniformName, int v0, int v1, int v2, int v3);
    bool setUniform1fv(const std::string& uniformName, int count, const float* values);
    bool setUniform2fv(const std::string& uniformName, int count, const float* values);
    bool setUniform3fv(const std::string& uniformName, int count, const float* values);
    bool setUniform4fv(const std::string& uniformName, int count, const float* values);
    bool setUniform1iv(const std::string& uniformName, int count, const int* values);
    bool setUniform2iv(const std::string& uniformName, int count, const int* values);
    bool setUniform3iv(const std::string& uniformName, int count, const int* values);
    bool setUniform4iv(const std::string& uniformName, int count, const int* values);
    bool setUniformMatrix2fv(const std::string& uniformName, int count, bool transpose, const float* values);
    bool setUniformMatrix3fv(const std::string& uniformName, int count, bool transpose, const float* values);
    bool setUniformMatrix4fv(const std::string& uniformName, int count, bool transpose, const float* values);
    bool setVertexAttrib1f(const std::string& attributeName, float v0);
    bool setVertexAttrib2f(const std::string& attributeName, float v0, float v1);
    bool setVertexAttrib3f(const std::string& attributeName, float v0, float v1, float v2);
    bool setVertexAttrib4f(const std::string& attributeName, float v0, float v1, float v2, float v3);

    // The driver's words on the last compile: empty for a stage that compiled / a program that linked.
    const std::string& vertexErrors() const { return vertexErrors_; }
    const std::string& fragmentErrors() const { return fragmentErrors_; }
    const std::string& linkErrors() const { return linkErrors_; }

    const std::string& name() const { return name_; }
    bool isBound() const { return bound_; }
    bool isUsed() const { return used_; }
    void clearBound() { bound_ = false; }
    unsigned int vertexShader() const { return vertexShader_; }
    unsigned int fragmentShader() const { return fragmentShader_; }
    unsigned int program() const { return program_; }

private:
    void warnIfUnbound() const;
    template <typename Call>
    bool withUniform(const std::string& uniformName, Call call);
    template <typename Call>
    bool withAttrib(const std::string& attributeName, Call call);

    bool bound_ = false;
    bool used_ = false;
    std::string name_;
    unsigned int vertexShader_ = 0;
    unsigned int fragmentShader_ = 0;
    unsigned int program_ = 0;
    std::string vertexErrors_;
    std::string fragmentErrors_;
    std::string linkErrors_;
};

} // namespace democore
