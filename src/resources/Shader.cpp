// Shader: compiling, linking and feeding one GLSL program through the ARB shader objects and the
// GL 2.0 calls.
#include "resources/Shader.h"

#include "core/Log.h"
#include "window/GLView.h"
#include "resources/ShaderManager.h"

#include <GL/glew.h>

namespace democore {

namespace {

// The shader's info log; logged under title as one line when there is one.
std::string printInfoLog(GLuint handle, const char* title)
{
    // A handle of 0, as left by a failed creation, is no shader, and asking for its log would
    // raise a GL error.
    if (!glIsShader(handle))
        return {};
    // A longer log is cut to 4095 characters, as GL also writes a terminating zero, which length
    // does not count.
    GLchar buffer[4096] = {};
    GLsizei length = 0;
    glGetShaderInfoLog(handle, sizeof(buffer), &length, buffer);
    if (length <= 0)
        return {};
    std::string text(buffer, static_cast<std::size_t>(length));
    Log::write(title);
    Log::write(text);
    return text;
}

// What went wrong with a stage, or nothing when it compiled.
std::string compileErrors(GLuint handle, std::string infoLog)
{
    // Starts as a failure, so a query that writes nothing is not taken for success.
    GLint compiled = GL_FALSE;
    glGetShaderiv(handle, GL_COMPILE_STATUS, &compiled);
    // Warnings of a stage that compiled are dropped from the result, though printInfoLog has
    // already logged them.
    if (compiled == GL_TRUE)
        return {};
    // A failure must never give an empty text, because compile() takes empty to mean that the
    // stage compiled.
    return infoLog.empty() ? std::string("did not compile") : std::move(infoLog);
}

} // namespace

// Runs through all stages even when one fails and returns nothing; the outcome is in
// vertexErrors_, fragmentErrors_ and linkErrors_. The old handles are overwritten without being
// deleted, so release() has to come before compiling the same object again.
void Shader::compile(const std::string& name, const char* vertexSource, const char* fragmentSource)
{
    name_ = name;
    used_ = false;
    Log::write("compiling shader ", name);

    // The numbered checks stand between the GL calls so that an error can be tied to the call just
    // before it. This first one comes ahead of the shader calls and so points to earlier code.
    GLView::checkError("vertex1");
    vertexShader_ = glCreateShaderObjectARB(GL_VERTEX_SHADER_ARB);
    GLView::checkError("vertex2");
    // With null for the lengths GL reads the source up to its terminating zero, so it must have
    // one.
    glShaderSourceARB(vertexShader_, 1, &vertexSource, nullptr);
    GLView::checkError("vertex3");
    glCompileShaderARB(vertexShader_);
    GLView::checkError("vertex4");
    vertexErrors_ = compileErrors(vertexShader_, printInfoLog(vertexShader_, "output from vertex shader:"));

    GLView::checkError("fragment1");
    fragmentShader_ = glCreateShaderObjectARB(GL_FRAGMENT_SHADER_ARB);
    GLView::checkError("fragment2");
    glShaderSourceARB(fragmentShader_, 1, &fragmentSource, nullptr);
    GLView::checkError("fragment3");
    glCompileShaderARB(fragmentShader_);
    GLView::checkError("fragment4");
    fragmentErrors_ = compileErrors(fragmentShader_, printInfoLog(fragmentShader_, "output from fragment shader:"));

    GLView::checkError("program1");
    program_ = glCreateProgramObjectARB();
    GLView::checkError("program2");
    glAttachObjectARB(program_, vertexShader_);
    GLView::checkError("program3");
    glAttachObjectARB(program_, fragmentShader_);
    GLView::checkError("program4");
    glLinkProgramARB(program_);
    GLView::checkError("program5");
    // The link log is not logged; it is kept for the developer's error panel. A stage that did
    // not compile already says why, so its link failure adds nothing.
    linkErrors_.clear();
    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    // The program's log is fetched only when both stages compiled, so linkErrors_ stays empty
    // after a stage error. An empty linkErrors_ alone therefore does not prove that the program
    // linked.
    if (linked != GL_TRUE && vertexErrors_.empty() && fragmentErrors_.empty()) {
        GLchar buffer[4096] = {};
        GLsizei length = 0;
        glGetProgramInfoLog(program_, sizeof(buffer), &length, buffer);
        linkErrors_ = length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : "did not link";
    }

    // Linking does not make a program current, so bind() is needed again before values are set.
    bound_ = false;
}

// GL ignores a delete of 0, so with the handles zeroed a second call does nothing. The shaders are
// still attached when deleted; GL only marks them and frees them once the program is gone.
void Shader::release()
{
    glDeleteShader(vertexShader_);
    glDeleteShader(fragmentShader_);
    glDeleteProgram(program_);
    vertexShader_ = fragmentShader_ = program_ = 0;
}

void Shader::bind()
{
    // compile() clears both flags. used_ records that the shader was bound after that, while
    // bound_ is what warnIfUnbound tests.
    used_ = true;
    bound_ = true;
    ShaderManager::instance().setCurrent(this);
    glUseProgramObjectARB(program_);
}

int Shader::getUniformLocation(const std::string& uniformName)
{
    // Asked from GL by name on each call, not cached. The result is also -1 for a uniform that is
    // declared but has no effect, since the GLSL compiler may drop it, so the log line need not
    // mean a misspelt name.
    const GLint location = glGetUniformLocationARB(program_, uniformName.c_str());
    if (location == -1)
        Log::write("Cannot find uniform variable ", uniformName, " in shader ", name_);
    return location;
}

int Shader::getAttribLocation(const std::string& attributeName)
{
    const GLint location = glGetAttribLocationARB(program_, attributeName.c_str());
    if (location == -1)
        Log::write("Cannot find attrib ", attributeName, " in shader ", name_);
    return location;
}

// Logs only; the setters carry on regardless. bind() must come first because the location is
// looked up in program_, while glUniform writes to whichever program is current in GL.
void Shader::warnIfUnbound() const
{
    if (!bound_)
        Log::write("trying to set uniforms or vertex attributes but shader ", name_, " is not bound");
}

// Shared path of the uniform setters: warn, look up, then run call with the location. call is run
// before this returns, so the setters' lambdas may capture their arguments by reference.
template <typename Call>
bool Shader::withUniform(const std::string& uniformName, Call call)
{
    warnIfUnbound();
    const int location = getUniformLocation(uniformName);
    if (location == -1)
        return false;
    call(location);
    return true;
}

template <typename Call>
bool Shader::withAttrib(const std::string& attributeName, Call call)
{
    warnIfUnbound();
    const int location = getAttribLocation(attributeName);
    // Must be tested before the cast below, which would turn -1 into a huge unsigned index.
    if (location == -1)
        return false;
    call(static_cast<GLuint>(location));
    return true;
}

// For this and the other setters true means that the name was found, not that GL took the value.
// The setter has to match the type declared in the shader, or GL raises an error that is not
// checked here.
bool Shader::setUniform1f(const std::string& n, float v0)
{
    return withUniform(n, [&](int l) { glUniform1fARB(l, v0); });
}
bool Shader::setUniform2f(const std::string& n, float v0, float v1)
{
    return withUniform(n, [&](int l) { glUniform2fARB(l, v0, v1); });
}
bool Shader::setUniform3f(const std::string& n, float v0, float v1, float v2)
{
    return withUniform(n, [&](int l) { glUniform3fARB(l, v0, v1, v2); });
}
bool Shader::setUniform4f(const std::string& n, float v0, float v1, float v2, float v3)
{
    return withUniform(n, [&](int l) { glUniform4fARB(l, v0, v1, v2, v3); });
}
// Also the setter for samplers, which take the number of a texture unit and not a texture handle.
bool Shader::setUniform1i(const std::string& n, int v0)
{
    return withUniform(n, [&](int l) { glUniform1i(l, v0); });
}
bool Shader::setUniform2i(const std::string& n, int v0, int v1)
{
    return withUniform(n, [&](int l) { glUniform2i(l, v0, v1); });
}
bool Shader::setUniform3i(const std::string& n, int v0, int v1, int v2)
{
    return withUniform(n, [&](int l) { glUniform3i(l, v0, v1, v2); });
}
bool Shader::setUniform4i(const std::string& n, int v0, int v1, int v2, int v3)
{
    return withUniform(n, [&](int l) { glUniform4i(l, v0, v1, v2, v3); });
}
bool Shader::setUniform1fv(const std::string& n, int count, const float* values)
{
    return withUniform(n, [&](int l) { glUniform1fv(l, count, values); });
}
bool Shader::setUniform2fv(const std::string& n, int count, const float* values)
{
    return withUniform(n, [&](int l) { glUniform2fv(l, count, values); });
}
// count is the number of array elements, not of floats: a count of 2 reads six floats here. The
// other array setters count the same way.
bool Shader::setUniform3fv(const std::string& n, int count, const float* values)
{
    return withUniform(n, [&](int l) { glUniform3fv(l, count, values); });
}
bool Shader::setUniform4fv(const std::string& n, int count, const float* values)
{
    return withUniform(n, [&](int l) { glUniform4fv(l, count, values); });
}
bool Shader::setUniform1iv(const std::string& n, int count, const int* values)
{
    return withUniform(n, [&](int l) { glUniform1iv(l, count, values); });
}
bool Shader::setUniform2iv(const std::string& n, int count, const int* values)
{
    return withUniform(n, [&](int l) { glUniform2iv(l, count, values); });
}
bool Shader::setUniform3iv(const std::string& n, int count, const int* values)
{
    return withUniform(n, [&](int l) { glUniform3iv(l, count, values); });
}
bool Shader::setUniform4iv(const std::string& n, int count, const int* values)
{
    return withUniform(n, [&](int l) { glUniform4iv(l, count, values); });
}
bool Shader::setUniformMatrix2fv(const std::string& n, int count, bool transpose, const float* values)
{
    return withUniform(n, [&](int l) { glUniformMatrix2fv(l, count, transpose ? GL_TRUE : GL_FALSE, values); });
}
bool Shader::setUniformMatrix3fv(const std::string& n, int count, bool transpose, const float* values)
{
    return withUniform(n, [&](int l) { glUniformMatrix3fv(l, count, transpose ? GL_TRUE : GL_FALSE, values); });
}
// Each matrix takes 16 floats. GL expects them column by column, which puts a translation at
// indices 12 to 14; with transpose set they are read row by row, and it sits at 3, 7 and 11.
bool Shader::setUniformMatrix4fv(const std::string& n, int count, bool transpose, const float* values)
{
    return withUniform(n, [&](int l) { glUniformMatrix4fv(l, count, transpose ? GL_TRUE : GL_FALSE, values); });
}
// Sets one constant value, used for all vertices while no array is enabled for that attribute.
// Components not given become 0, and the fourth becomes 1. Unlike a uniform, the value belongs to
// the GL context and not to the program, so it outlasts a change of shader.
bool Shader::setVertexAttrib1f(const std::string& n, float v0)
{
    return withAttrib(n, [&](GLuint l) { glVertexAttrib1f(l, v0); });
}
bool Shader::setVertexAttrib2f(const std::string& n, float v0, float v1)
{
    return withAttrib(n, [&](GLuint l) { glVertexAttrib2f(l, v0, v1); });
}
bool Shader::setVertexAttrib3f(const std::string& n, float v0, float v1, float v2)
{
    return withAttrib(n, [&](GLuint l) { glVertexAttrib3f(l, v0, v1, v2); });
}
bool Shader::setVertexAttrib4f(const std::string& n, float v0, float v1, float v2, float v3)
{
    return withAttrib(n, [&](GLuint l) { glVertexAttrib4f(l, v0, v1, v2, v3); });
}

} // namespace democore
