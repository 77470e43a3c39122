// Reload on save with a fake watch and a headless demo: which folders are watched, which log
// line and which reload a settled change gives, and that a reload comes once.
#include "ReloadOnSave.h"

#include "Demo.h"
#include "System.h"
#include "support/FakeFileWatch.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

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
