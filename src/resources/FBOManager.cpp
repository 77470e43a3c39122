// FBOManager: framebuffer objects through the core/ARB entry points, or the EXT ones on drivers
// that only have those.
#include "resources/FBOManager.h"

#include "core/Log.h"
#include "window/GLView.h"
#include "resources/TextureSampling.h"

#include <GL/glew.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace democore {

namespace {

// The framebuffer entry points of whichever interface the driver offers; the core and EXT
// functions take the same arguments and the enums share their values.
struct FramebufferApi {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;
};

// A driver can announce an interface and still leave some pointers null, so all eight must be
// there before the table is used.
bool usable(const FramebufferApi& api)
{
    return api.genFramebuffers && api.bindFramebuffer && api.framebufferTexture2D && api.genRenderbuffers &&
           api.bindRenderbuffer && api.renderbufferStorage && api.framebufferRenderbuffer &&
           api.checkFramebufferStatus;
}

// None when the driver has no framebuffer objects at all.
std::optional<FramebufferApi> framebufferApi()
{
    // Prefers the core/ARB set and falls through to EXT when that set is not announced or is
    // incomplete. The GLEW flags and pointers are filled by glewInit, so before that the answer is
    // none.
    if (GLEW_VERSION_3_0 || GLEW_ARB_framebuffer_object) {
        const FramebufferApi core{glGenFramebuffers,  glBindFramebuffer,         glFramebufferTexture2D,
                                  glGenRenderbuffers, glBindRenderbuffer,        glRenderbufferStorage,
                                  glFramebufferRenderbuffer, glCheckFramebufferStatus};
        if (usable(core))
            return core;
    }
    if (GLEW_EXT_framebuffer_object) {
        const FramebufferApi ext{glGenFramebuffersEXT,  glBindFramebufferEXT,         glFramebufferTexture2DEXT,
                                 glGenRenderbuffersEXT, glBindRenderbufferEXT,        glRenderbufferStorageEXT,
                                 glFramebufferRenderbufferEXT, glCheckFramebufferStatusEXT};
        if (usable(ext))
            return ext;
    }
    return std::nullopt;
}

// A GL string copied through a 512-byte buffer, as the vendor lines have always been cut.
std::string glText(GLenum which)
{
    // glGetString returns null on an error, for example without a current context.
    const auto* text = reinterpret_cast<const char*>(glGetString(which));
    if (!text)
        return {};
    char buffer[512] = {};
    // strncpy writes no terminator when the text is too long. The zeroed last byte is left alone
    // and ends the string, so at most 511 characters survive.
    std::strncpy(buffer, text, sizeof(buffer) - 1);
    return buffer;
}

} // namespace

// Makes no GL calls, so the manager can be constructed before there is a context; init does the GL
// work.
FBOManager::FBOManager() : exitHandler_([](int status) { std::exit(status); }) {}

bool FBOManager::isTargetSize(int width, int height)
{
    return width == height && indexOf(width) >= 0;
}

// The position in sizes is also the position in fbos_ and depths_: 256 gives 3. An unlisted size
// gives -1, which callers must test before indexing.
int FBOManager::indexOf(int size)
{
    for (std::size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i] == size)
            return static_cast<int>(i);
    return -1;
}

// Answers 0 for an unlisted size and also before init has created the objects.
unsigned int FBOManager::framebuffer(int size) const
{
    const int i = indexOf(size);
    return i < 0 ? 0u : fbos_[static_cast<std::size_t>(i)];
}

unsigned int FBOManager::depthBuffer(int size) const
{
    const int i = indexOf(size);
    return i < 0 ? 0u : depths_[static_cast<std::size_t>(i)];
}

// An installed query wins, even over a driver without framebuffer objects. Otherwise the answer
// concerns whatever framebuffer is bound at the moment, so the target of interest has to be bound
// first.
unsigned int FBOManager::queryStatus() const
{
    if (statusQuery_)
        return statusQuery_();
    const auto api = framebufferApi();
    return api ? api->checkFramebufferStatus(GL_FRAMEBUFFER) : GL_FRAMEBUFFER_UNSUPPORTED;
}

// The texts end in a dash because checkStatus writes its label straight after them.
std::string FBOManager::statusText(unsigned int status)
{
    switch (status) {
    case GL_FRAMEBUFFER_COMPLETE:
        return {};
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
        return "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT - ";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
        return "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT - ";
    // The dimension and format cases exist only in the EXT interface, so they keep their EXT names
    // here.
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT:
        return "GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT - ";
    case GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT:
        return "GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT - ";
    case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER:
        return "GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT - ";
    case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER:
        return "GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT - ";
    case GL_FRAMEBUFFER_UNSUPPORTED:
        return "GL_FRAMEBUFFER_UNSUPPORTED_EXT - ";
    default:
        return "Something really fucked in FBO initialization - ";
    }
}

// Only logs; the caller carries on with the target as it is.
void FBOManager::checkStatus(const std::string& label)
{
    const unsigned int status = queryStatus();
    if (status != GL_FRAMEBUFFER_COMPLETE)
        Log::write(statusText(status), label);
}

// The status only selects the message. A handler put in through setExitHandler may return, so init
// has to return by itself after calling this.
void FBOManager::fail(int status)
{
    if (status == GL_FRAMEBUFFER_UNSUPPORTED)
        Log::write("GL_FRAMEBUFFER_UNSUPPORTED_EXT!\nYour graphics card does not support framebuffer objects.\n"
                   "You either need to upgrade drivers or buy a better one\n");
    else
        Log::write("something strange happened\n");
    // A non-zero status: the run failed, whatever the driver said.
    exitHandler_(1);
}

// Needs a current GL context with GLEW set up. Creates the names, builds the depth target
// completely, then gives each size its depth storage. The size framebuffers get their attachments
// only in bindSize, and initialised_ is set last so that no bind works on a half-built set.
void FBOManager::init()
{
    Log::write("Your graphics card vendor is: ", glText(GL_VENDOR));
    Log::write("                    renderer: ", glText(GL_RENDERER));
    Log::write("                     version: ", glText(GL_VERSION));

    const auto api = framebufferApi();
    if (!api) {
        // Nothing below can run without the entry points; the status check answers unsupported
        // unless a test has put its own answer in.
        const unsigned int status = queryStatus();
        // When an installed query reports complete, init returns without ending the process, but
        // initialised_ stays false and the bind methods keep doing nothing.
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            fail(static_cast<int>(status));
            return;
        }
        return;
    }

    api->genFramebuffers(static_cast<GLsizei>(fbos_.size()), fbos_.data());
    api->genRenderbuffers(static_cast<GLsizei>(depths_.size()), depths_.data());
    api->genFramebuffers(1, &depthTargetFbo_);

    glGenTextures(1, &depthTargetColour_);
    glBindTexture(GL_TEXTURE_2D, depthTargetColour_);
    setClampedSampling(GL_LINEAR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // The null pointer reserves storage without uploading an image; the contents are undefined
    // until something is drawn or cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1024, 1024, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    checkStatus("init depth color buffer");

    api->bindFramebuffer(GL_FRAMEBUFFER, depthTargetFbo_);
    api->framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, depthTargetColour_, 0);
    checkStatus("init depth FBO - attach color");

    bool depthFound = false;
    // Tries 24, then 32, then 16 bits of depth and keeps the first format that makes the
    // framebuffer complete together with the colour texture attached above.
    for (const GLint format : {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT16}) {
        GLuint depth = 0;
        glGenTextures(1, &depth);
        glBindTexture(GL_TEXTURE_2D, depth);
        setClampedSampling(GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, format, 1024, 1024, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        api->framebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
        // Asks queryStatus directly, because checkStatus would log every rejected format although
        // a later one may work.
        if (queryStatus() == GL_FRAMEBUFFER_COMPLETE) {
            depthTargetDepth_ = depth;
            depthFound = true;
            break;
        }
        // The rejected texture is detached and deleted, so the next attempt starts without a depth
        // attachment and no texture is leaked.
        api->framebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
        glDeleteTextures(1, &depth);
    }
    // This is not fatal: init goes on with depthTargetDepth_ at 0.
    if (!depthFound)
        Log::write("Cannot find suitable depth texture format! Shit will probably now hit the fan...\n");
    checkStatus("init depth FBO - attach depth");

    api->bindFramebuffer(GL_FRAMEBUFFER, 0);

    for (std::size_t i = 0; i < sizes.size(); ++i) {
        api->bindRenderbuffer(GL_RENDERBUFFER, depths_[i]);
        // Each depth buffer has the same dimensions as the colour target it will be paired with,
        // 512 x 512 for the third one.
        api->renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, sizes[i], sizes[i]);
    }
    api->bindRenderbuffer(GL_RENDERBUFFER, 0);

    const unsigned int status = queryStatus();
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        fail(static_cast<int>(status));
        return;
    }
    api->bindFramebuffer(GL_FRAMEBUFFER, 0);
    initialised_ = true;
}

// Shared by the seven sized binds, which pass a fixed index from 0 to 6; it is not range-checked
// here. The viewport covers the whole target size, so the texture is expected to have that size
// too. Before a successful init it returns and leaves the current binding alone.
void FBOManager::bindSize(int index, unsigned int texture, const char* label)
{
    const auto api = framebufferApi();
    if (!api || !initialised_)
        return;
    const auto i = static_cast<std::size_t>(index);
    api->bindFramebuffer(GL_FRAMEBUFFER, fbos_[i]);
    api->framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // All textures of one size share this depth buffer. It still holds the depths of the previous
    // pass at that size, so a pass that tests depth has to clear it first.
    api->framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depths_[i]);
    checkStatus(label);
    glViewport(0, 0, sizes[i], sizes[i]);
    // The mark is looked up at bind time, so a setLasting call for the bound texture takes effect
    // at its next bind.
    clipFor(lasting_.count(texture) != 0);
}

void FBOManager::clipFor(bool lasting) const
{
    // Outside skipping the scissor state is left entirely to the callers.
    if (!skipTransient_)
        return;
    if (lasting) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // An empty scissor box discards every fragment and holds back glClear as well, so the target
    // keeps its old contents.
    glScissor(0, 0, 0, 0);
}

void FBOManager::setSkipTransient(bool skip)
{
    if (skip == skipTransient_)
        return;
    // Set before clipFor, which returns at once while the flag is still false.
    skipTransient_ = skip;
    // Treats the current target as transient, which is right for the window. Switching back turns
    // the scissor test off rather than restoring an earlier box.
    if (skip)
        clipFor(false);
    else
        glDisable(GL_SCISSOR_TEST);
}

// The index is the position of the size in sizes, and the label appears only in the log when the
// status is not complete.
void FBOManager::bindTextureFBO2048(unsigned int texture) { bindSize(0, texture, "bindTextureFBO2048"); }
void FBOManager::bindTextureFBO1024(unsigned int texture) { bindSize(1, texture, "bindTextureFBO1024"); }
void FBOManager::bindTextureFBO512(unsigned int texture) { bindSize(2, texture, "bindTextureFBO512"); }
void FBOManager::bindTextureFBO256(unsigned int texture) { bindSize(3, texture, "bindTextureFBO256"); }
void FBOManager::bindTextureFBO128(unsigned int texture) { bindSize(4, texture, "bindTextureFBO128"); }
void FBOManager::bindTextureFBO64(unsigned int texture) { bindSize(5, texture, "bindTextureFBO64"); }
void FBOManager::bindTextureFBO32(unsigned int texture) { bindSize(6, texture, "bindTextureFBO32"); }

// True says that the size is a listed one; before init bindSize still returns without binding.
bool FBOManager::bindTextureFBO(int size, unsigned int texture)
{
    switch (size) {
    case 2048: bindTextureFBO2048(texture); return true;
    case 1024: bindTextureFBO1024(texture); return true;
    case 512: bindTextureFBO512(texture); return true;
    case 256: bindTextureFBO256(texture); return true;
    case 128: bindTextureFBO128(texture); return true;
    case 64: bindTextureFBO64(texture); return true;
    case 32: bindTextureFBO32(texture); return true;
    default: return false;
    }
}

// Attaches the manager's own colour and depth textures again on every bind, so the target does not
// depend on what was attached to it in between.
void FBOManager::bindDepthTextureFBO1024()
{
    const auto api = framebufferApi();
    if (!api || !initialised_)
        return;
    api->bindFramebuffer(GL_FRAMEBUFFER, depthTargetFbo_);
    api->framebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTargetDepth_, 0);
    api->framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, depthTargetColour_, 0);
    checkStatus("bindDepthTextureFBO1024");
    glViewport(0, 0, 1024, 1024);
}

// The viewport is taken from the view at each call, so a changed window size is picked up here.
// The window counts as transient, hence the empty scissor while skipping.
void FBOManager::unbind()
{
    const auto api = framebufferApi();
    if (api)
        api->bindFramebuffer(GL_FRAMEBUFFER, 0);
    const GLView& view = GLView::instance();
    glViewport(0, 0, view.width(), view.height());
    clipFor(false);
}

} // namespace democore
