// GLObjectCount: the GL objects alive in the current context by kind (textures, programs,
// shaders, buffers, framebuffers, renderbuffers), found by asking the driver about each name
// (glIsTexture and its kin), so an object nobody tracks is counted too. Cheap enough for once a
// second; developer mode writes it out on request for long runs that watch for leaks.
#pragma once

#include <string>

namespace democore {

class GLObjectCount {
public:
    // Drivers hand out either the name above the highest one given so far (then reloads push
    // live names ever higher) or the lowest free one (then live names stay low). So each kind
    // is scanned up to the name a probe gets from the driver (made and deleted at once), and
    // on past it until this many dead names in a row follow the last live one...
    static constexpr unsigned DeadRun = 4096;
    // ...but never past this name.
    static constexpr unsigned MaxName = 1u << 22;

    int textures = 0;
    int programs = 0;
    int shaders = 0;
    int buffers = 0;
    int framebuffers = 0;
    int renderbuffers = 0;
    // The highest live name of any kind (with a driver that never reuses names it only grows).
    unsigned highestName = 0;

    // Needs a current context; makes and deletes one probe object of each name space.
    static GLObjectCount take();

    // "textures=N programs=N shaders=N buffers=N framebuffers=N renderbuffers=N highest=N".
    std::string line() const;

    bool operator==(const GLObjectCount&) const = default;
};

} // namespace democore
