// Sound: the one-instance wrapper that starts and stops the sound library (OpenAL Soft: an
// output device and a context), and the global sound switch every volume passes through.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace democore {

class Sound {
public:
    // Makes the single instance; a second one while the first is alive throws
    // std::runtime_error("One instance of class Sound allready running").
    static std::unique_ptr<Sound> create();

    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Opens the default output device and makes a context current. False when there is no
    // device (headless) or no context could be made even in stereo; the demo then runs on its
    // clock alone.
    bool init();

    // Closes the library and lets create() make a new instance. Safe to call more than once.
    void shutdown();

    // The global switch: while it is off every volume set becomes 0.
    static void setEnabled(bool on);
    static bool isEnabled();

    // True between a successful init() and shutdown(): tracks can be created and played.
    static bool isRunning();

    // Context attributes for a device: a "SigmaTel" device asks for 48000 Hz float output;
    // the stereo variant is the one retry after a failed context creation. Zero-terminated.
    static std::vector<int> contextAttributes(const std::string& deviceName, bool stereo);

private:
    // Only create() can name the key, so only create() makes a Sound.
    struct Key {
        explicit Key() = default;
    };

public:
    explicit Sound(Key) {}

private:
    // The library's device and context; its types stay in Sound.cpp.
    void* device_ = nullptr;
    void* context_ = nullptr;
};

} // namespace democore
