/*
 * Pipes raw frames into a child encoder process and reports how that process ended. start builds
 * the command line, creates the pipe and spawns the child; write pushes each frame's bytes; finish
 * closes the pipe, which tells the child that its input is over, and waits for the exit status.
 * pipe_ and child_ hold the running state, and each goes back to -1 once closed or reaped, so
 * neither is released twice.
 */
#include "VideoSink.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace capture {

namespace {

// seconds(7500, 1000) gives "7.500000", and 90 frames at 60 fps, seconds(90, 60), give "1.500000".
std::string seconds(long long numerator, long long denominator)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(numerator) / static_cast<double>(denominator));
    return text;
}

// "file:" keeps ffmpeg from reading a leading '-' as an option or a ':' as a protocol.
std::string filePath(const std::string& path)
{
    return "file:" + path;
}

} // namespace

VideoSink::VideoSink(Settings settings) : settings_(std::move(settings)) {}

VideoSink::~VideoSink()
{
    // Closing comes before waiting: the child reads until its input ends, so the wait might not
    // return while the pipe is open.
    if (pipe_ >= 0)
        ::close(pipe_);
    pipe_ = -1;
    if (child_ > 0)
        waitForExit();
}

std::vector<std::string> VideoSink::arguments() const
{
    const Settings& s = settings_;
    std::vector<std::string> args{s.program, "-hide_banner", "-nostats", "-loglevel", "error", "-y",
                                  "-f", "rawvideo", "-pix_fmt", "rgb24",
                                  "-video_size", std::to_string(s.width) + "x" + std::to_string(s.height),
                                  "-framerate", std::to_string(s.fps), "-i", "pipe:0"};
    const bool audio = !s.audioPath.empty();
    if (audio) {
        // -ss and -t stand before their -i and so cut the audio input, not the video or the
        // output.
        args.insert(args.end(), {"-ss", seconds(s.fromMs, 1000), "-t", seconds(s.frameCount, s.fps),
                                 "-i", filePath(s.audioPath)});
    }
    args.insert(args.end(), {"-map", "0:v:0"});
    if (audio)
        args.insert(args.end(), {"-map", "1:a:0"});
    args.insert(args.end(), {"-c:v", "libx264", "-preset", "medium", "-crf", "16", "-pix_fmt", "yuv420p"});
    if (audio)
        // Silence where the song ends before the range does, so both streams last as long.
        args.insert(args.end(),
                    {"-af", "apad=whole_dur=" + seconds(s.frameCount, s.fps), "-c:a", "aac", "-b:a", "192k"});
    // A capture stopped early ends where its frames do, not where the song would.
    if (audio)
        args.push_back("-shortest");
    args.insert(args.end(), {"-movflags", "+faststart", filePath(s.outputPath)});
    return args;
}

bool VideoSink::start()
{
    int fds[2];
    // The write end must not leak into the child, which would then hold its own input open and
    // never see it end.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error_ = std::string("cannot create a pipe for ffmpeg: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the copy, so only the read end survives as stdin.
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);

    // argv only points into these strings, so args has to stay alive and unchanged until the
    // spawn.
    const std::vector<std::string> args = arguments();
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // A group of its own: Ctrl-C in the terminal reaches only the capture, which closes the
    // encoder's input so that what was captured is written out as a whole video.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);

    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, settings_.program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (rc != 0) {
        ::close(fds[1]);
        // posix_spawnp returns its error number, so the message uses rc and not errno.
        error_ = "cannot start " + settings_.program + ": " + std::strerror(rc) +
                 (rc == ENOENT ? " (is ffmpeg installed?)" : "");
        return false;
    }
    child_ = pid;
    pipe_ = fds[1];
    return true;
}

bool VideoSink::write(const Frame& frame, int, int)
{
    if (pipe_ < 0) {
        error_ = "the video encoder is not running";
        return false;
    }
    const std::uint8_t* data = frame.rgb.data();
    std::size_t left = frame.rgb.size();
    while (left > 0) {
        // A pipe may take just part of a frame, so the loop goes on from the first unsent byte.
        const ssize_t n = ::write(pipe_, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        // main ignores SIGPIPE, so an encoder that has gone shows up here as a failed write.
        if (n <= 0) {
            ::close(pipe_);
            pipe_ = -1;
            waitForExit();
            // waitForExit sets no error if the child exited with 0 before taking the whole frame.
            if (error_.empty())
                error_ = "ffmpeg stopped taking frames";
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool VideoSink::finish()
{
    if (pipe_ >= 0) {
        ::close(pipe_);
        pipe_ = -1;
    }
    // No child is left to wait for after a failed start or a failed write; the stored error then
    // decides the answer.
    if (child_ <= 0)
        return error_.empty();
    return waitForExit();
}

bool VideoSink::waitForExit()
{
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(child_, &status, 0);
    } while (r < 0 && errno == EINTR);
    // The child is reaped by now, so its number must not be waited for again.
    child_ = -1;
    if (r < 0) {
        error_ = std::string("lost the ffmpeg process: ") + std::strerror(errno);
        return false;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    if (WIFEXITED(status))
        error_ = "ffmpeg failed with exit status " + std::to_string(WEXITSTATUS(status));
    else
        error_ = "ffmpeg was ended by signal " + std::to_string(WTERMSIG(status));
    return false;
}

} // namespace capture
