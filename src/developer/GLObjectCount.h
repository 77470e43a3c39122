// GLObjectCount: the GL objects alive in the current context by kind (textures, programs,
// shaders, buffers, framebuffers, renderbuffers), found by asking the driver about each name
// (glIsTexture and its kin), so an object nobody tracks is counted too. Cheap enough for once a
// second; developer mode writes it out on request for long runs that watch for leaks.
#pragma once

#include <string>

namespace democore {

class GLObjectCount {
public:
    // Drivers hand names out from 1 upward and reuse freed ones, so live names stay low. The scan
    // of a kind ends after this many dead names in a row past its last live one...
    static constexpr unsigned DeadRun = 4096;
    // ...and never looks past this name.
    static constexpr unsigned MaxName = 1u << 20;

    int textures = 0;
    int programs = 0;
    int shaders = 0;
    int buffers = 0;
    int framebuffers = 0;
    int renderbuffers = 0;
    // The highest live name of any kind: a leak the counts miss would still push it up.
    unsigned highestName = 0;

    // Needs a current context.
    static GLObjectCount take();

    // "textures=N programs=N shaders=N buffers=N framebuffers=N renderbuffers=N highest=N".
    std::string line() const;

    bool operator==(const GLObjectCount&) const = default;
};

} // namespace democore
