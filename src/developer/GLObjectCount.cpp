#include "developer/GLObjectCount.h"

#include <GL/glew.h>

#include <sstream>

namespace democore {

namespace {

// Counts the names for which isLive says yes, up to probe and past it while live names follow
// closely; raises highest to the last live one.
template <typename IsLive>
int countLive(IsLive isLive, GLuint probe, unsigned& highest)
{
    int live = 0;
    unsigned lastLive = 0;
    for (unsigned name = 1; name <= GLObjectCount::MaxName; ++name) {
        if (name > probe && name - lastLive > GLObjectCount::DeadRun)
            break;
        if (isLive(name) == GL_TRUE) {
            ++live;
            lastLive = name;
        }
    }
    if (lastLive > highest)
        highest = lastLive;
    return live;
}

// The name the driver hands out next for a kind made with glGen*, given straight back.
template <typename Gen, typename Delete>
GLuint probeName(Gen gen, Delete remove)
{
    GLuint name = 0;
    gen(1, &name);
    remove(1, &name);
    return name;
}

} // namespace

GLObjectCount GLObjectCount::take()
{
    GLObjectCount count;
    unsigned& top = count.highestName;
    count.textures = countLive([](GLuint n) { return glIsTexture(n); }, probeName(glGenTextures, glDeleteTextures), top);
    // Programs and shaders share one name space; each question says yes to its own kind only.
    if (glIsProgram && glIsShader && glCreateShader && glDeleteShader) {
        const GLuint probe = glCreateShader(GL_FRAGMENT_SHADER);
        glDeleteShader(probe);
        count.programs = countLive([](GLuint n) { return glIsProgram(n); }, probe, top);
        count.shaders = countLive([](GLuint n) { return glIsShader(n); }, probe, top);
    }
    if (glIsBuffer && glGenBuffers && glDeleteBuffers)
        count.buffers = countLive([](GLuint n) { return glIsBuffer(n); }, probeName(glGenBuffers, glDeleteBuffers), top);
    if (glIsFramebuffer && glIsRenderbuffer && glGenFramebuffers && glGenRenderbuffers) {
        count.framebuffers = countLive([](GLuint n) { return glIsFramebuffer(n); },
                                       probeName(glGenFramebuffers, glDeleteFramebuffers), top);
        count.renderbuffers = countLive([](GLuint n) { return glIsRenderbuffer(n); },
                                        probeName(glGenRenderbuffers, glDeleteRenderbuffers), top);
    }
    return count;
}

std::string GLObjectCount::line() const
{
    std::ostringstream text;
    text << "textures=" << textures << " programs=" << programs << " shaders=" << shaders << " buffers=" << buffers
         << " framebuffers=" << framebuffers << " renderbuffers=" << renderbuffers << " highest=" << highestName;
    return text.str();
}

} // namespace democore
