// Reload on save with a fake watch and a headless demo: which folders are watched, which log
// line and which reload a settled change gives, and that a reload comes once.
#include "app/ReloadOnSave.h"

#include "app/Demo.h"
#include "app/DeveloperMode.h"
#include "app/System.h"
#include "script/Params.h"
#include "sync/SyncManager.h"
#include "support/FakeFileWatch.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace democore;

namespace {

// Counts the restarts a reload gives the scenes.
class CountingScene : public Scene {
public:
    void init() override { ++inits; }
    void deinit() override {}
    void update() override {}
    void draw() override {}
    int inits = 0;
};

class ReloadOnSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        System::instance().init();
        demo = std::make_unique<Demo>("data/script.txt",
                                      Demo::Startup{[] { return std::optional<WindowSetup>(WindowSetup{}); }, false, false});
        auto owned = std::make_unique<CountingScene>();
        scene = owned.get();
        demo->addScene("title", std::move(owned));
        reload = std::make_unique<ReloadOnSave>(std::make_unique<FakeFileWatch>(feed), "data/script.txt");
    }

    // Frames 10 ms apart from startMs, the changes handed in on the first one.
    void frames(int startMs, int count, std::vector<FileWatch::Change> changes = {})
    {
        feed->queued = std::move(changes);
        for (int i = 0; i < count; ++i)
            reload->update(*demo, startMs + 10 * i);
    }

    long reloadLines(const LogCapture& log) const
    {
        const auto lines = log.messages();
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.rfind("file changed: ", 0) == 0; });
    }

    std::shared_ptr<FakeFileWatch::Feed> feed = std::make_shared<FakeFileWatch::Feed>();
    std::unique_ptr<Demo> demo;
    CountingScene* scene = nullptr;
    std::unique_ptr<ReloadOnSave> reload;
};

} // namespace

TEST_F(ReloadOnSaveTest, WatchesTheScriptsFolderTheShadersAndTheTexts)
{
    EXPECT_EQ(feed->folders, (std::vector<std::string>{"data/", "data/shaders/", "data/text/"}));
}

TEST_F(ReloadOnSaveTest, AScriptOrTextSaveActsAsF2AndAShaderSaveReloadsShadersAlone)
{
    struct Case {
        FileWatch::Change change;
        std::string line;
        int restarts;
    };
    const Case cases[] = {
        {{"data/", "script.txt"}, "file changed: data/script.txt, reloading script and shaders", 1},
        {{"data/text/", "yore.txt"}, "file changed: data/text/yore.txt, reloading script and shaders", 1},
        {{"data/shaders/", "feedback.vs"}, "file changed: data/shaders/feedback.vs, reloading shaders", 0},
    };
    int start = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        LogCapture log;
        const int initsBefore = scene->inits;
        frames(start, 50, {c.change, c.change, c.change});
        start += 1000;
        EXPECT_EQ(reloadLines(log), 1);
        EXPECT_TRUE(log.contains(c.line));
        EXPECT_EQ(scene->inits - initsBefore, c.restarts);
        // The script reload reads the script again.
        EXPECT_EQ(log.contains("loading script data/script.txt"), c.restarts == 1);
    }
    EXPECT_EQ(feed->polls, 150); // one look per frame
}

namespace {

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace

// The live tuning of the script at path with the demo, its watch fed by the test, and the float
// title.glow edited to 0.5 and not saved.
struct EditedScript {
    EditedScript(Demo& demo, const std::string& path)
        : mode(path, params, sync, DeveloperMode::Hooks{{}, {}, &demo.loadProblems()}),
          live(std::make_unique<FakeFileWatch>(watched), path)
    {
        mode.load();
        demo.setDeveloperMode(&mode);
        const ParamRef glow{"title", "glow", ParamType::Float};
        mode.beginEdit(glow);
        mode.updateEdit(glow, 0.5f);
        mode.commitEdit(glow);
    }

    Params params;
    SyncManager sync;
    DeveloperMode mode;
    std::shared_ptr<FakeFileWatch::Feed> watched = std::make_shared<FakeFileWatch::Feed>();
    ReloadOnSave live;
};

// With the live tuning the script's bytes decide: the demo's own save neither restarts the scenes
// nor drops the history; another program's save reloads as before and starts a new history; with
// unsaved edits it is a conflict that keeps the demo's version and says so.
TEST_F(ReloadOnSaveTest, TheOwnSaveAnotherProgramsSaveAndAConflictAreToldApartByContent)
{
    enum class Then { OwnSave, OutsideSave, OutsideSaveOverEdits };
    struct Case {
        const char* name;
        Then then;
        bool reloaded;  // the log says so, the scenes restart and the history starts afresh
        bool conflict;  // a problem line on screen, the demo's edit kept, the file left to the other
    };
    const Case cases[] = {
        {"own save", Then::OwnSave, false, false},
        {"outside save", Then::OutsideSave, true, false},
        {"outside save over unsaved edits", Then::OutsideSaveOverEdits, false, true},
    };
    const std::string path = "live/script.txt";
    const std::string original = "namespace title\n{\n\tfloat glow = 0.4\n}\n";
    const std::string outside = "namespace title\n{\n\tfloat glow = 0.9\n}\n";
    std::filesystem::create_directories("live");
    int start = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path, original);
        EditedScript edited(*demo, path);
        DeveloperMode& mode = edited.mode;
        Params& params = edited.params;
        auto& watched = edited.watched;
        ReloadOnSave& live = edited.live;
        if (c.then == Then::OwnSave) {
            mode.requestSave();
        } else {
            if (c.then == Then::OutsideSave)
                mode.requestUndo();
            writeFile(path, outside);
        }
        LogCapture log;
        const int initsBefore = scene->inits;
        watched->queued = {{"live/", "script.txt"}};
        for (int i = 0; i < 50; ++i)
            live.update(*demo, start + 10 * i, &mode);
        start += 1000;

        EXPECT_EQ(reloadLines(log), c.reloaded ? 1 : 0);
        EXPECT_EQ(scene->inits - initsBefore, c.reloaded ? 1 : 0);
        EXPECT_EQ(mode.history().canUndo(), !c.reloaded);
        const auto stored = params.find("title", "glow", ParamType::Float);
        ASSERT_TRUE(stored.has_value());
        EXPECT_FLOAT_EQ(std::get<float>(*stored), c.reloaded ? 0.9f : 0.5f);
        EXPECT_EQ(mode.hasUnsavedChanges(), c.conflict);
        const auto problems = demo->loadProblems().problems();
        const bool shown = std::any_of(problems.begin(), problems.end(), [](const auto& p) {
            return p.text.find("changed on disk") != std::string::npos;
        });
        EXPECT_EQ(shown, c.conflict);
        if (c.conflict) {
            mode.requestSave();
            std::ifstream in(path, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), outside);
        }
        demo->setDeveloperMode(nullptr);
        demo->loadProblems().replace(LoadProblems::Source::Script, LoadProblems());
    }
}

// After a conflict the maker chooses in the panel: reload reads the other program's file as F2
// does in the demo's next frame (the scenes restarted, the edit that no longer fits named), keep
// leaves everything and lets the next save write over it. Either way the problem line goes.
TEST_F(ReloadOnSaveTest, AConflictEndsWithTheMakersChoice)
{
    const std::string path = "live/script.txt";
    const std::string original = "namespace title\n{\n\tfloat glow = 0.4\n}\n";
    const std::string outside = "namespace title\n{\n\tfloat glow = 0.9\n}\n";
    std::filesystem::create_directories("live");
    const bool wasDeveloper = System::instance().isDeveloperMode();
    System::instance().setDeveloperMode(true); // the demo takes the choice in developer mode only
    int start = 0;
    for (const bool reloads : {true, false}) {
        SCOPED_TRACE(reloads ? "reload" : "keep");
        writeFile(path, original);
        EditedScript edited(*demo, path);
        DeveloperMode& mode = edited.mode;
        Params& params = edited.params;
        auto& watched = edited.watched;
        ReloadOnSave& live = edited.live;
        writeFile(path, outside);
        watched->queued = {{"live/", "script.txt"}};
        for (int i = 0; i < 50; ++i)
            live.update(*demo, start + 10 * i, &mode);
        start += 1000;
        ASSERT_TRUE(mode.hasConflict());

        const int initsBefore = scene->inits;
        mode.resolveConflict(reloads);
        demo->update();
        demo->update();
        EXPECT_FALSE(mode.hasConflict());
        EXPECT_EQ(scene->inits - initsBefore, reloads ? 1 : 0);
        EXPECT_FLOAT_EQ(std::get<float>(*params.find("title", "glow", ParamType::Float)), reloads ? 0.9f : 0.5f);
        const auto problems = demo->loadProblems().problems();
        EXPECT_TRUE(std::none_of(problems.begin(), problems.end(), [](const auto& p) {
            return p.text.find("changed on disk") != std::string::npos;
        }));
        if (reloads) {
            EXPECT_NE(mode.note().find("title glow"), std::string::npos) << mode.note();
        } else {
            mode.requestSave();
            std::ifstream in(path, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), mode.document().bytes());
        }
        demo->setDeveloperMode(nullptr);
        demo->loadProblems().replace(LoadProblems::Source::Script, LoadProblems());
    }
    System::instance().setDeveloperMode(wasDeveloper);
}
