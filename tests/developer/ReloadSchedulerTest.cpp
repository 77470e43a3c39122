// Which saved files lead to which reload, and how bursts settle into one: frames every 10 ms
// with the changes of each save pushed in at their time.
#include "developer/ReloadScheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using democore::FileWatch;
using democore::ReloadScheduler;
using Kind = ReloadScheduler::Kind;

namespace {

// A change and the time it arrives, in ms from the start of the run. Lists must be sorted by atMs,
// because run() walks them once, front to back.
struct Seen {
    int atMs;
    FileWatch::Change change;
};

// A reload as run() got it; atMs is the frame in which take() handed it out, not the time of the
// save.
struct Taken {
    Kind kind;
    std::string path;
    int atMs;
    // Needed to compare whole vectors with EXPECT_EQ; the time counts too, so the right reload one
    // frame late still fails.
    bool operator==(const Taken&) const = default;
};

// Makes failed comparisons readable; GoogleTest finds it by argument-dependent lookup, so it has
// to stay in Taken's namespace.
std::ostream& operator<<(std::ostream& out, const Taken& t)
{
    return out << "{kind " << static_cast<int>(t.kind) << ", " << t.path << ", at " << t.atMs << "}";
}

// In data/ one file name is registered, in the two folders below it extensions are. So cues.txt in
// data/ leads to nothing, while summer.txt in data/text/ reloads.
ReloadScheduler dataRules()
{
    ReloadScheduler scheduler;
    scheduler.addFile("data/", "script.txt", Kind::ScriptAndScenes);
    scheduler.addFolder("data/shaders/", {".vs", ".fs"}, Kind::Shaders);
    scheduler.addFolder("data/text/", {".txt"}, Kind::ScriptAndScenes);
    return scheduler;
}

// Runs 10 ms frames up to untilMs: each frame notices its changes, then asks for a reload.
std::vector<Taken> run(const std::vector<Seen>& seen, int untilMs = 2000)
{
    ReloadScheduler scheduler = dataRules();
    std::vector<Taken> taken;
    std::size_t next = 0;
    for (int now = 0; now <= untilMs; now += 10) {
        // Changes due by this frame are noticed before take() is asked: in the run of saves 100 ms
        // apart, the one at 400 still joins the reload taken at 400, and only the one at 500 leads
        // to the next.
        for (; next < seen.size() && seen[next].atMs <= now; ++next)
            scheduler.notice(seen[next].change, now);
        if (auto reload = scheduler.take(now))
            taken.push_back({reload->kind, reload->path, now});
    }
    return taken;
}

FileWatch::Change in(const std::string& folder, const std::string& name)
{
    return {folder, name};
}

} // namespace

TEST(ReloadScheduler, SavesSettleIntoOneReloadOfTheRightKind)
{
    const auto script = in("data/", "script.txt");
    const auto title = in("data/shaders/", "title.fs");
    struct Case {
        const char* what;
        std::vector<Seen> seen;
        std::vector<Taken> expected;
    };
    // A reload is due 150 ms after the last change that counts: five saves ending at 160 give 310.
    // A run that never goes quiet is cut off 400 ms after its first change, hence 400, then 500 +
    // 150 = 650. When script and shader mix, the script's kind and path win even though the shader
    // was saved last, but that save at 60 still moves the reload to 210. An empty name means lost
    // events and reloads under the folder's own path.
    const Case cases[] = {
        {"one save of the script", {{0, script}}, {{Kind::ScriptAndScenes, "data/script.txt", 150}}},
        {"one save of a shader", {{0, title}}, {{Kind::Shaders, "data/shaders/title.fs", 150}}},
        {"a scene's text", {{0, in("data/text/", "summer.txt")}}, {{Kind::ScriptAndScenes, "data/text/summer.txt", 150}}},
        {"names match without case", {{0, in("data/shaders/", "TITLE.FS")}}, {{Kind::Shaders, "data/shaders/TITLE.FS", 150}}},
        {"save by rename: temp file written, then moved over the script",
         {{0, in("data/", "script.txt.tmp.1234")}, {0, in("data/", "script.txt.tmp.1234")}, {10, script}},
         {{Kind::ScriptAndScenes, "data/script.txt", 160}}},
        {"vim: probe file, backup rename, new file written, backup deleted",
         {{0, in("data/shaders/", "4913")},
          {0, in("data/shaders/", "title.fs")},
          {0, in("data/shaders/", "title.fs~")},
          {10, in("data/shaders/", "title.fs")},
          {20, in("data/shaders/", "title.fs")},
          {20, in("data/shaders/", "title.fs~")}},
         {{Kind::Shaders, "data/shaders/title.fs", 170}}},
        {"a burst of five saves", {{0, script}, {40, script}, {80, script}, {120, script}, {160, script}},
         {{Kind::ScriptAndScenes, "data/script.txt", 310}}},
        {"script and shader in one burst: the script reload covers both",
         {{0, title}, {30, script}, {60, title}},
         {{Kind::ScriptAndScenes, "data/script.txt", 210}}},
        {"saves 100 ms apart never go quiet, yet reload within 400 ms",
         {{0, title}, {100, title}, {200, title}, {300, title}, {400, title}, {500, title}},
         {{Kind::Shaders, "data/shaders/title.fs", 400}, {Kind::Shaders, "data/shaders/title.fs", 650}}},
        {"two saves far apart are two reloads", {{0, script}, {1000, script}},
         {{Kind::ScriptAndScenes, "data/script.txt", 150}, {Kind::ScriptAndScenes, "data/script.txt", 1150}}},
        {"editor files and files nobody reads",
         {{0, in("data/shaders/", ".title.fs.swp")},
          {0, in("data/shaders/", ".title.fs.swx")},
          {0, in("data/shaders/", "#title.fs#")},
          {0, in("data/shaders/", "title.fs.bak")},
          {0, in("data/shaders/", "notes.md")},
          {0, in("data/text/", "summer.txt~")},
          {0, in("data/", "cues.txt")},
          {0, in("data/", "script.txt.swp")},
          {0, in("elsewhere/", "script.txt")}},
         {}},
        {"lost events in the shader folder", {{0, in("data/shaders/", "")}}, {{Kind::Shaders, "data/shaders/", 150}}},
        {"lost events in the script's folder", {{0, in("data/", "")}}, {{Kind::ScriptAndScenes, "data/", 150}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.seen), c.expected) << c.what;
}
