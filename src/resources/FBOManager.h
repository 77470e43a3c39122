// FBOManager: the framebuffer objects every off-screen pass renders through, one per square
// target size from 2048 down to 32, each with its own depth renderbuffer, plus a 1024 x 1024
// target with a depth texture. Binding a size attaches the caller's texture as colour target.
#pragma once

#include <array>
#include <functional>
#include <set>
#include <string>

namespace democore {

class FBOManager {
public:
    // Target sizes, largest first.
    static constexpr std::array<int, 7> sizes = {2048, 1024, 512, 256, 128, 64, 32};
    // An image can be drawn into through a target when it is square and of one of the sizes.
    static bool isTargetSize(int width, int height);

    // Answers the completeness status of the bound framebuffer (glCheckFramebufferStatus).
    using StatusQuery = std::function<unsigned int()>;
    // Ends the process when framebuffer objects are unusable (std::exit by default).
    using ExitHandler = std::function<void(int)>;

    FBOManager();

    // Logs the GL vendor strings, creates every framebuffer, renderbuffer and the depth target.
    // A driver without usable framebuffer objects is logged and the process ends (status 1).
    void init();

    void bindTextureFBO2048(unsigned int texture);
    void bindTextureFBO1024(unsigned int texture);
    void bindTextureFBO512(unsigned int texture);
    void bindTextureFBO256(unsigned int texture);
    void bindTextureFBO128(unsigned int texture);
    void bindTextureFBO64(unsigned int texture);
    void bindTextureFBO32(unsigned int texture);
    // The same by size; false (nothing bound) for a size without a framebuffer.
    bool bindTextureFBO(int size, unsigned int texture);
    void bindDepthTextureFBO1024();
    // Back to the window framebuffer and the window's viewport.
    void unbind();
    // Catching up on frames nobody sees: every draw call still runs, but only into targets whose
    // texture was marked lasting (later frames read them) does a pixel land; the window and
    // the other targets get an empty scissor. Switch it between frames, with the window bound.
    void setSkipTransient(bool skip);
    bool skipsTransient() const { return skipTransient_; }
    void setLasting(unsigned int texture, bool lasting)
    {
        if (lasting)
            lasting_.insert(texture);
        else
            lasting_.erase(texture);
    }
    bool isLasting(unsigned int texture) const { return lasting_.count(texture) != 0; }

    // Logs the status text and label unless the bound framebuffer is complete.
    void checkStatus(const std::string& label);

    // The log text for a status value, before the label; empty for complete.
    static std::string statusText(unsigned int status);

    // Seams for tests: what the status checks see and what ending the process does.
    void setStatusQuery(StatusQuery query) { statusQuery_ = std::move(query); }
    void setExitHandler(ExitHandler handler) { exitHandler_ = std::move(handler); }

    bool initialised() const { return initialised_; }
    unsigned int framebuffer(int size) const;
    unsigned int depthBuffer(int size) const;
    unsigned int depthTargetFbo() const { return depthTargetFbo_; }
    unsigned int depthTargetColour() const { return depthTargetColour_; }
    unsigned int depthTargetDepth() const { return depthTargetDepth_; }

private:
    static int indexOf(int size);
    void bindSize(int index, unsigned int texture, const char* label);
    unsigned int queryStatus() const;
    void fail(int status);
    void clipFor(bool lasting) const;

    std::array<unsigned int, 7> fbos_{};
    std::array<unsigned int, 7> depths_{};
    unsigned int depthTargetFbo_ = 0;
    unsigned int depthTargetColour_ = 0;
    unsigned int depthTargetDepth_ = 0;
    bool initialised_ = false;
    bool skipTransient_ = false;
    std::set<unsigned int> lasting_;
    StatusQuery statusQuery_;
    ExitHandler exitHandler_;
};

} // namespace democore
