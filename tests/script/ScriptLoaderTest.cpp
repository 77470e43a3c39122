// What a load returns and fills, with stores of the test's own: the config block's values, the
// parse errors in file order with their lines, and the stores left alone by an unreadable file.
#include "script/ScriptLoader.h"

#include "sync/SyncManager.h"
#include "script/Params.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace democore;

namespace {

std::vector<std::string> texts(const LoadProblems& problems)
{
    std::vector<std::string> out;
    for (const auto& p : problems.problems())
        out.push_back(p.text);
    return out;
}

TEST(ScriptLoadResult, GivesTheConfigAndTheProblemsAndFillsTheStoresItIsGiven)
{
    const std::string path = "result_case.txt";
    std::ofstream(path, std::ios::binary) << "config main\n{\n    endtime = 4000\n    song = track.ogg\n}\n"
                                             "namespace title\n{\n    float speed = fast\n    float size = 2\n}\n"
                                             "event fade\n{\n    time = 500\n    length = 100\n}\n"
                                             "texture a.png\n{\n}\n";
    Params params;
    SyncManager sync;
    LogCapture log;
    const ScriptLoadResult result = ScriptLoader().load(path, params, sync);
    EXPECT_TRUE(result.read);
    EXPECT_EQ(result.config.endTime, 4000);
    EXPECT_EQ(result.config.song, "track.ogg");
    EXPECT_FALSE(result.config.sound.has_value());
    // No handler registered for texture blocks here: an unknown block like any other (its braces
    // too, as the loader reads on line by line).
    EXPECT_EQ(texts(result.problems),
              (std::vector<std::string>{path + " line 8: cannot parse float", path + " line 16: unknown block",
                                        path + " line 17: unknown block", path + " line 18: unknown block"}));
    // The log says the same, in its own words.
    EXPECT_TRUE(log.contains("!! parse error on line(8) : cannot parse float"));

    EXPECT_EQ(params.getFloat("title", "size"), 2.0f);
    ASSERT_NE(sync.getEvent("fade"), nullptr);
    EXPECT_EQ(sync.getEvent("fade")->getTime(), 500);
    // The process-wide stores were not touched.
    EXPECT_EQ(SyncManager::instance().events().count("fade"), 0u);
}

TEST(ScriptLoadResult, AnUnreadableFileLeavesTheStoresAsTheyWere)
{
    Params params;
    SyncManager sync;
    params.addFloat("title", "size", 3.0f);
    LogCapture quiet;
    for (const std::string path : {"no_such_script.txt", "."}) {
        const ScriptLoadResult result = ScriptLoader().load(path, params, sync);
        EXPECT_FALSE(result.read) << path;
        EXPECT_EQ(texts(result.problems), (std::vector<std::string>{"cannot open script file " + path})) << path;
        EXPECT_EQ(params.getFloat("title", "size"), 3.0f) << path;
    }
}

} // namespace
