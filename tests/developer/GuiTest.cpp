// Developer mode's Gui without drawing: the input it is fed from the window's events, pointer
// and text, what the panel then holds of the keyboard and the mouse, and the panel's order and
// filter. ImGui builds its frames without GL, so none of this needs a display.
#include "core/VirtualKeys.h"
#include "developer/Gui.h"
#include "developer/ParamPanel.h"
#include "script/Params.h"
#include "support/LogCapture.h"
#include "support/RecordingParamSink.h"
#include "window/GLWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace democore;

namespace {

constexpr int Width = 1024;
constexpr int Height = 768;

// A window object without a window (the events go straight to its procedure), the Gui and the
// panel over a store of the test's own.
class GuiFeed : public ::testing::Test {
protected:
    void SetUp() override
    {
        params.addFloat("summer", "gain", 0.5f);
        params.addInt("summer", "count", 12);
        params.addBool("title", "flicker", true);
        params.addString("title", "logo", "sorrelvane.png");
        params.addColor3("zived", "sky", demomath::Color3(0.2f, 0.3f, 0.9f));
        params.addColor4("zived", "fog", demomath::Color4(1.0f, 1.0f, 1.0f, 0.5f));
        params.addVector3("yore", "moon", demomath::Vector3(1.0f, 2.0f, 3.0f));
        params.addRange("yore", "smoke", demomath::Range(0.1f, 0.4f));
    }

    // One frame: the event the loop took, then the pointer and text read apart, as the
    // application does.
    void frame(int height = Height)
    {
        Gui::Input input;
        input.width = Width * height / Height;
        input.height = height;
        input.pointer = window.readPointer();
        input.text = window.readText();
        input.keyDown = [this](int vk) { return window.keyDown(vk); };
        gui.beginFrame(input);
        shown->build(params, "summer");
        gui.endFrame();
    }
    void moveTo(float x, float y)
    {
        WindowEvent e;
        e.type = WindowEvent::Type::MouseMove;
        e.x = x;
        e.y = y;
        window.handleEvent(e);
    }
    // The left button pressed or let go at (x, y), and a frame.
    void button(float x, float y, bool down)
    {
        WindowEvent e;
        e.type = WindowEvent::Type::MouseButton;
        e.button = 1;
        e.buttonDown = down;
        e.x = x;
        e.y = y;
        window.handleEvent(e);
        frame();
    }
    void click(float x, float y)
    {
        button(x, y, true);
        button(x, y, false);
    }
    void type(const std::string& text)
    {
        WindowEvent e;
        e.type = WindowEvent::Type::Text;
        e.text = text;
        window.handleEvent(e);
        frame();
    }
    void key(int vk)
    {
        window.handleKey(vk, true);
        frame();
        window.handleKey(vk, false);
        frame();
    }

    // The filter box: under the title bar, at the panel's right-hand place.
    static constexpr float FilterX = Width - 200.0f;
    static constexpr float FilterY = 48.0f;

    LogCapture quiet;
    Params params;
    GLWindow window;
    Gui gui{Gui::Options{false, Gui::DefaultFontFile}};
    ParamPanel panel;
    ParamPanel* shown = &panel; // the panel the frames build
};

} // namespace

TEST_F(GuiFeed, ThePanelHasTheMouseWhileThePointerIsOverIt)
{
    struct Case {
        const char* where;
        float x;
        float y;
        bool taken;
    };
    const Case table[] = {
        {"over the panel", FilterX, 200.0f, true},
        {"over the picture", 100.0f, 400.0f, false},
        {"over the panel again", FilterX, 300.0f, true},
    };
    frame(); // the panel's window is there from its first frame on
    for (const Case& c : table) {
        moveTo(c.x, c.y);
        frame();
        EXPECT_EQ(gui.wantsMouse(), c.taken) << c.where;
    }
    // The pointer left the window where it was over the panel.
    Gui::Input input;
    input.width = Width;
    input.height = Height;
    input.pointer.x = FilterX;
    input.pointer.y = 300.0f;
    input.pointer.inside = false;
    gui.beginFrame(input);
    panel.build(params, "summer");
    gui.endFrame();
    EXPECT_FALSE(gui.wantsMouse()) << "outside the window";
}

TEST_F(GuiFeed, TypingIntoTheFilterTakesTheKeyboardUntilTheFieldLetsGo)
{
    frame();
    EXPECT_FALSE(gui.wantsKeyboard());
    click(FilterX, FilterY);
    EXPECT_TRUE(gui.wantsKeyboard()) << "a click into the filter box";
    type("ga");
    type("\xc3\xa4");
    EXPECT_EQ(panel.filter(), "ga\xc3\xa4");
    key(0x08); // Backspace takes the last character, both of its bytes
    EXPECT_EQ(panel.filter(), "ga");
    click(100.0f, 400.0f); // on the picture
    EXPECT_FALSE(gui.wantsKeyboard()) << "a click outside lets go";
    EXPECT_EQ(panel.filter(), "ga");
}

TEST_F(GuiFeed, TheFontFollowsTheWindowsHeight)
{
    struct Case {
        int height;
        float pixels;
    };
    for (const Case c : {Case{768, 15.0f}, Case{1080, 21.0f}, Case{360, 7.0f}, Case{1440, 28.0f}}) {
        frame(c.height);
        EXPECT_EQ(gui.fontPixels(), c.pixels) << c.height;
    }
    EXPECT_TRUE(gui.usesFontFile() || !std::filesystem::exists(Gui::DefaultFontFile));
}

TEST_F(GuiFeed, OneWindowIsBuiltAndDrawnWithTheValues)
{
    frame();
    frame();
    EXPECT_EQ(gui.windowCount(), 1);
    const int sceneOpen = gui.vertexCount();
    EXPECT_GT(sceneOpen, 0);
    panel.setAllOpen(true);
    frame();
    EXPECT_GT(gui.vertexCount(), sceneOpen) << "open sections draw their rows";
}

TEST(ParamPanelOrder, TheCurrentScenesNamespaceComesFirst)
{
    Params params;
    for (const char* ns : {"yore", "title", "summer", "zived"})
        params.addFloat(ns, "x", 1.0f);
    struct Case {
        const char* scene;
        std::vector<std::string> order;
    };
    const Case table[] = {
        {"summer", {"summer", "title", "yore", "zived"}},
        {"yore", {"yore", "summer", "title", "zived"}},
        {"", {"summer", "title", "yore", "zived"}},
        {"credits", {"summer", "title", "yore", "zived"}}, // a scene without values of its own
    };
    for (const Case& c : table)
        EXPECT_EQ(ParamPanel::order(params, c.scene), c.order) << c.scene;
    EXPECT_EQ(params.namespaces().count("credits"), 0u) << "the panel's reads create nothing";
}

TEST(ParamPanelFilter, KeysAndNamespacesMatchByPartIgnoringCase)
{
    struct Case {
        const char* filter;
        const char* ns;
        const char* key;
        bool shown;
    };
    const Case table[] = {
        {"", "summer", "gain", true},      {"  ", "summer", "gain", true},   {"ai", "summer", "gain", true},
        {"GAIN", "summer", "gain", true},  {" gain ", "summer", "gain", true}, {"sum", "summer", "gain", true},
        {"rain", "summer", "gain", false}, {"gains", "summer", "gain", false},
    };
    for (const Case& c : table)
        EXPECT_EQ(ParamPanel::matches(c.filter, c.ns, c.key), c.shown) << '"' << c.filter << "\" " << c.key;
}

// A value dragged with the mouse in a panel with a sink: the first widget met down the value
// column is the current scene's first float, and the drag reaches the sink as one begin, its
// updates, and one commit; the store itself is left alone (the sink is what changes it).
TEST_F(GuiFeed, ADraggedValueReachesTheSinkAsOneEdit)
{
    RecordingParamSink sink;
    ParamPanel editing(&sink);
    editing.setAllOpen(true); // a press on a section's header cannot close it
    shown = &editing;
    const float x = Width - 80.0f;
    frame();
    for (float y = FilterY + 12.0f; y < 300.0f && sink.calls.empty(); y += 3.0f) {
        moveTo(x, y);
        frame();
        button(x, y, true);
        for (int step = 1; step <= 4; ++step) {
            moveTo(x + 10.0f * step, y);
            frame();
        }
        button(x + 40.0f, y, false);
    }
    ASSERT_GE(sink.calls.size(), 3u) << "no widget took the drag";
    EXPECT_EQ(sink.calls.front(), "begin summer.gain");
    EXPECT_EQ(sink.calls.back(), "commit summer.gain");
    for (std::size_t i = 1; i + 1 < sink.calls.size(); ++i)
        EXPECT_EQ(sink.calls[i].rfind("update summer.gain 0.5", 0), 0u) << sink.calls[i];
    EXPECT_FLOAT_EQ(std::get<float>(*params.find("summer", "gain", ParamType::Float)), 0.5f);
}

TEST_F(GuiFeed, TheChangedMarkSetsAValueBackAndAConflictsButtonsAnswerIt)
{
    RecordingParamSink sink;
    sink.saved["summer.gain"] = "0.25";
    sink.restarting.insert("summer.count");
    sink.config.push_back({"jumptime", 1500, true});
    sink.config.push_back({"song", std::string("tune.ogg"), false});
    sink.conflict = true;
    ParamPanel editing(&sink);
    editing.setAllOpen(true);
    shown = &editing;
    frame();
    // Clicks over the panel's left part, row by row, until the sink hears what is looked for.
    const auto clickFor = [&](const std::string& call, float fromX, float toX) {
        for (float y = FilterY; y < 400.0f; y += 4.0f)
            for (float x = fromX; x < toX; x += 6.0f) {
                click(x, y);
                if (std::find(sink.calls.begin(), sink.calls.end(), call) != sink.calls.end())
                    return true;
            }
        return false;
    };
    const float left = Width - 12.0f - 540.0f;
    EXPECT_TRUE(clickFor("revert summer.gain", left, left + 40.0f)) << "no button beside the mark";
    EXPECT_TRUE(clickFor("keep", left, left + 360.0f)) << "no choice for the conflict";
    for (const std::string& call : sink.calls)
        EXPECT_EQ(call.rfind("revert", 0) == 0, call == "revert summer.gain") << call;
}

TEST_F(GuiFeed, OnlyTheRowsOnScreenAreBuilt)
{
    // The same panel over stores of 2,000 and 200,000 values builds about as many vertices.
    std::vector<int> vertices;
    for (const int count : {2000, 200000}) {
        params.reset();
        for (int i = 0; i < count; ++i)
            params.addFloat("huge", "value" + std::to_string(i), static_cast<float>(i));
        RecordingParamSink sink;
        ParamPanel editing(&sink);
        editing.setAllOpen(true);
        shown = &editing;
        frame();
        frame();
        vertices.push_back(gui.vertexCount());
    }
    EXPECT_GT(vertices[0], 0);
    EXPECT_LT(vertices[1], vertices[0] * 11 / 10 + 100) << vertices[0] << " then " << vertices[1];
}
