// The scene's data: the poem fits the frame in the font it is drawn with, and the script times
// the scene as the soundtrack's cue sheet marks it (cuts, bell flashes, fades).
#include "sync/SyncManager.h"
#include "resources/FontManager.h"
#include "scenes/kit/SceneText.h"
#include "script/ScriptLoader.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace democore;

namespace {

const std::string Data = std::string(SOURCE_ROOT) + "/data/";

TEST(ZivedData, PoemHasEightLinesThatFitTheFrame)
{
    LogCapture log;
    const std::vector<std::string> lines = SceneText::loadFile(Data + "text/zived.txt", 8);
    FontManager::instance().addFont("debugfont", Data + "fonts/testi.fnt", "testi_0.png");
    const Font* font = FontManager::instance().getFont("debugfont");
    ASSERT_NE(font, nullptr);
    for (const std::string& line : lines) {
        ASSERT_FALSE(line.empty()) << log.text();
        // Drawn from x = 50 at size 1.6 in a 1280 pixel wide frame.
        EXPECT_LE(50.0f + 1.6f * font->getTextWidth(line), 1280.0f) << line;
        for (unsigned char c : line) {
            if (c < 0x80) {
                EXPECT_NE(font->glyph(c), nullptr) << "no glyph for '" << c << "' in " << line;
            }
        }
    }
    FontManager::instance().clear();
}

// time -> length of the cue sheet's suggested lines of one kind and name.
std::multimap<int, int> cueSheet(const std::string& kind, const std::string& name)
{
    std::multimap<int, int> cues;
    std::ifstream in(Data + "cues.txt");
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string k, n;
        int time = 0, length = 0;
        if (words >> k >> n >> time >> length && k == kind && n == name)
            cues.emplace(time, length);
    }
    return cues;
}

TEST(ZivedData, ScriptTimesTheSceneByTheCueSheet)
{
    LogCapture quiet;
    ASSERT_TRUE(ScriptLoader().load(Data + "script.txt").read);
    SyncManager& sync = SyncManager::instance();
    for (const char* name : {"kukkascenechange", "kukkaleimahdus"}) {
        const TriggerSystem* triggers = sync.getTriggers(name);
        ASSERT_NE(triggers, nullptr) << name;
        std::multimap<int, int> script;
        for (const Trigger& t : triggers->triggers())
            script.emplace(t.time, t.length);
        EXPECT_EQ(script, cueSheet("trigger", name)) << name;
    }
    for (const char* name : {"kukkafadein", "flowerfadein", "kukkagroundcolorfade", "kukkafadeout"}) {
        const Event* event = sync.getEvent(name);
        ASSERT_NE(event, nullptr) << name;
        EXPECT_EQ((std::multimap<int, int>{{event->getTime(), event->getLength()}}), cueSheet("event", name)) << name;
    }
    sync.clear();
}

} // namespace
