#include "audio/Sound.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace democore {

namespace {

ALCdevice* asDevice(void* handle)
{
    return static_cast<ALCdevice*>(handle);
}

ALCcontext* asContext(void* handle)
{
    return static_cast<ALCcontext*>(handle);
}

// The wrapper's process-wide state: there is at most one Sound.
const Sound* liveInstance = nullptr;
bool soundEnabled = true;
bool libraryRunning = false;

std::string deviceName(ALCdevice* device)
{
    const ALCenum which = alcIsExtensionPresent(device, "ALC_ENUMERATE_ALL_EXT") ? ALC_ALL_DEVICES_SPECIFIER
                                                                                  : ALC_DEVICE_SPECIFIER;
    const ALCchar* name = alcGetString(device, which);
    return name ? name : "";
}

// OpenAL Soft gives its mixer thread real-time scheduling only when its configuration asks for it
// (rt-prio), and reads that configuration once, when the first device opens. Unless the user
// points ALSOFT_CONF at a file of their own, a file asking for it is in place for that moment.
// Where the system refuses real-time scheduling the library logs it and mixes at normal priority.
class RealtimeMixerRequest {
public:
    RealtimeMixerRequest()
    {
        if (std::getenv("ALSOFT_CONF"))
            return;
        std::error_code ec;
        const auto dir = std::filesystem::temp_directory_path(ec);
        if (ec)
            return;
        path_ = (dir / ("sorrelvane_alsoft_" + std::to_string(::getpid()) + ".conf")).string();
        std::ofstream out(path_, std::ios::trunc);
        out << "[general]\nrt-prio = 1\n";
        out.close();
        if (!out || ::setenv("ALSOFT_CONF", path_.c_str(), 1) != 0) {
            std::filesystem::remove(path_, ec);
            path_.clear();
        }
    }
    ~RealtimeMixerRequest()
    {
        if (path_.empty())
            return;
        ::unsetenv("ALSOFT_CONF");
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    RealtimeMixerRequest(const RealtimeMixerRequest&) = delete;
    RealtimeMixerRequest& operator=(const RealtimeMixerRequest&) = delete;

private:
    std::string path_;
};

} // namespace

std::unique_ptr<Sound> Sound::create()
{
    if (liveInstance)
        throw std::runtime_error("One instance of class Sound allready running");
    std::unique_ptr<Sound> sound;
    try {
        sound = std::make_unique<Sound>(Key());
    } catch (const std::bad_alloc&) {
        throw std::runtime_error("Sound::create(): Memory allocation error");
    }
    liveInstance = sound.get();
    return sound;
}

Sound::~Sound()
{
    shutdown();
}

bool Sound::init()
{
    if (device_)
        return libraryRunning;

    {
        const RealtimeMixerRequest realtime;
        device_ = alcOpenDevice(nullptr);
    }
    if (!device_)
        return false;

    // The context API this wrapper relies on (attributes, current context) is ALC 1.1.
    ALCint major = 0;
    ALCint minor = 0;
    alcGetIntegerv(asDevice(device_), ALC_MAJOR_VERSION, 1, &major);
    alcGetIntegerv(asDevice(device_), ALC_MINOR_VERSION, 1, &minor);
    if (major < 1 || (major == 1 && minor < 1)) {
        alcCloseDevice(asDevice(device_));
        device_ = nullptr;
        return false;
    }

    const std::string name = deviceName(asDevice(device_));
    std::vector<int> attributes = contextAttributes(name, false);
    context_ = alcCreateContext(asDevice(device_), attributes.data());
    if (!context_) {
        attributes = contextAttributes(name, true);
        context_ = alcCreateContext(asDevice(device_), attributes.data());
    }
    if (!context_ || !alcMakeContextCurrent(asContext(context_))) {
        // Without a context nothing can play; report it instead of pretending to run.
        if (context_)
            alcDestroyContext(asContext(context_));
        context_ = nullptr;
        alcCloseDevice(asDevice(device_));
        device_ = nullptr;
        return false;
    }
    libraryRunning = true;
    return true;
}

void Sound::shutdown()
{
    if (context_) {
        if (alcGetCurrentContext() == asContext(context_))
            alcMakeContextCurrent(nullptr);
        alcDestroyContext(asContext(context_));
        context_ = nullptr;
        libraryRunning = false;
    }
    if (device_) {
        alcCloseDevice(asDevice(device_));
        device_ = nullptr;
    }
    if (liveInstance == this)
        liveInstance = nullptr;
}

void Sound::setEnabled(bool on)
{
    soundEnabled = on;
}

bool Sound::isEnabled()
{
    return soundEnabled;
}

bool Sound::isRunning()
{
    return libraryRunning;
}

std::vector<int> Sound::contextAttributes(const std::string& name, bool stereo)
{
    std::vector<int> attributes;
    // SigmaTel codecs get 48 kHz float output instead of whatever their driver offers first.
    if (name.find("SigmaTel") != std::string::npos) {
        attributes.insert(attributes.end(), {ALC_FREQUENCY, 48000, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT});
    }
    if (stereo)
        attributes.insert(attributes.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT});
    attributes.push_back(0);
    return attributes;
}

} // namespace democore
