#include "developer/GLObjectCount.h"

#include <GL/glew.h>

#include <sstream>

namespace democore {

namespace {

// Counts the names for which isLive says yes; raises highest to the last live one.
template <typename IsLive>
int countLive(IsLive isLive, unsigned& highest)
{
    int live = 0;
    unsigned lastLive = 0;
    for (unsigned name = 1; name <= GLObjectCount::MaxName && name - lastLive <= GLObjectCount::DeadRun; ++name) {
        if (isLive(name) == GL_TRUE) {
            ++live;
            lastLive = name;
        }
    }
    if (lastLive > highest)
        highest = lastLive;
    return live;
}

} // namespace

GLObjectCount GLObjectCount::take()
{
    GLObjectCount count;
    unsigned& top = count.highestName;
    count.textures = countLive([](GLuint n) { return glIsTexture(n); }, top);
    // Programs and shaders share one name space; each question says yes to its own kind only.
    if (glIsProgram && glIsShader) {
        count.programs = countLive([](GLuint n) { return glIsProgram(n); }, top);
        count.shaders = countLive([](GLuint n) { return glIsShader(n); }, top);
    }
    if (glIsBuffer)
        count.buffers = countLive([](GLuint n) { return glIsBuffer(n); }, top);
    if (glIsFramebuffer && glIsRenderbuffer) {
        count.framebuffers = countLive([](GLuint n) { return glIsFramebuffer(n); }, top);
        count.renderbuffers = countLive([](GLuint n) { return glIsRenderbuffer(n); }, top);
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
