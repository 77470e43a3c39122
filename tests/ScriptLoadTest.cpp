// The script loaded as the demo loads it (resource blocks registered, the config put into
// System): the whole-feature fixture with its exact log, short and broken lines, reloads.
#include "script/ScriptLoader.h"

#include "ScriptStores.h"
#include "core/LoadProblems.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <ostream>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace democore;

namespace {

// The line numbers and values expected further down refer to this one fixture, so a line added to
// it or removed shifts the numbers after it.
const std::string everythingPath = std::string(FIXTURE_DIR) + "/everything.txt";

class ScriptLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { resetScriptStores(); }
    void TearDown() override { resetScriptStores(); }

    // Loads text from a scratch file and returns the log between "loading script" and "Parsing done!".
    static std::vector<std::string> loadText(const std::string& text)
    {
        const std::string path = "loader_case.txt";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the loader opens it. Binary mode lets \r\n in a case reach the loader
        // unchanged.
        std::ofstream(path, std::ios::binary) << text;
        LogCapture log;
        EXPECT_TRUE(loadLikeTheDemo(path));
        auto lines = log.messages();
        EXPECT_GE(lines.size(), 2u);
        // ASSERT cannot be used in a function that returns a value, so the check above is followed
        // by a plain return. Without it front(), back() and the range below would be undefined on
        // a short log.
        if (lines.size() < 2)
            return lines;
        EXPECT_EQ(lines.front(), "loading script " + path);
        EXPECT_EQ(lines.back(), "Parsing done!");
        return {lines.begin() + 1, lines.end() - 1};
    }
};

// Builds the loader's wording around a message: err(22, "syntax error") gives "!! parse error on
// line(22) : syntax error". Lines count from 1.
std::string err(int line, const std::string& message)
{
    return "!! parse error on line(" + std::to_string(line) + ") : " + message;
}

TEST_F(ScriptLoaderTest, EveryBlockAndMessageOfTheFixture)
{
    LogCapture log;
    ASSERT_TRUE(loadLikeTheDemo(everythingPath));

    const std::vector<std::string> expected = {
        "loading script " + everythingPath,
        "trying to add int \"count\" with value 8 into params though it already exists!",
        "trying to add float \"speed\" with value 9 into params though it already exists!",
        err(22, "syntax error"),
        err(23, "syntax error"),
        err(23, "unknown symbol \"floatjoined\""),
        err(24, "cannot parse float"),
        err(25, "cannot parse int"),
        err(26, "cannot parse bool"),
        err(27, "cannot parse blendmode"),
        err(28, "cannot parse vector3"),
        err(29, "cannot parse range"),
        err(30, "cannot parse color3"),
        err(31, "cannot parse color4"),
        err(32, "color4 \"short\" needs 4 values"),
        err(33, "unknown symbol \"matrix\""),
        err(34, "parameter line needs a type, a key, = and a value"),
        err(35, "int \"nothing\" needs a value"),
        err(36, "blank line"),
        err(43, "namespace declaration must have exactly 2 tokens"),
        err(44, "namespace declaration must have exactly 2 tokens"),
        err(46, "namespace must start with {"),
        err(53, "cannot parse jumptime number"),
        err(54, "cannot parse sound"),
        err(55, "cannot parse developermode"),
        err(56, "unknown symbol \"volume\""),
        err(57, "\"song\" must be followed by = and a value"),
        err(58, "song needs a value"),
        err(62, "cannot parse endtime number"),
        err(63, "syntax error"),
        err(64, "unknown block"),
        err(65, "unknown block"),
        err(71, "cannot parse texture upload"),
        err(72, "cannot parse texture retain"),
        err(73, "cannot parse texture filter"),
        err(74, "cannot parse texture wrap mode"),
        err(75, "cannot parse texture mipmap "),
        err(76, "unknown symbol \"size\""),
        err(78, "texture declaration must have a name"),
        err(80, "config must start with {"),
        err(89, "cannot parse mesh vbo"),
        err(90, "cannot parse mesh vbo"),
        err(91, "cannot parse mesh facenormals"),
        err(92, "cannot parse mesh facenormals"),
        err(93, "cannot parse mesh autotexture"),
        err(94, "texture needs a value"),
        err(95, "unknown symbol \"shape\""),
        err(104, "cannot parse material diffuse"),
        err(105, "cannot parse material specular"),
        err(106, "cannot parse material ambient"),
        err(107, "ambient needs 3 values"),
        err(108, "unknown symbol \"emission\""),
        err(114, "cannot parse rendertarget width!"),
        err(115, "cannot parse rendertarget height!"),
        err(116, "unknown symbol \"depth\""),
        err(121, "rendertarget definition incomplete!"),
        err(126, "rendertarget size too large!"),
        err(131, "cannot parse BPM value!"),
        err(132, "cannot parse BPM offset!"),
        err(133, "unknown symbol \"swing\""),
        err(143, "cannot parse trigger time!"),
        err(144, "cannot parse trigger length!"),
        err(145, "trigger line needs a time and a length"),
        err(146, "cannot parse trigger time!"),
        err(146, "trigger line needs a time and a length"),
        err(148, "blank line"),
        err(154, "cannot parse event time!"),
        err(155, "cannot parse event value!"),
        err(156, "unknown symbol \"value\""),
        err(162, "config must start with {"),
        err(164, "mesh must start with {"),
        err(166, "material must start with {"),
        err(168, "Rendertarget must start with {"),
        err(170, "BPM must start with {"),
        err(172, "BPM must start with {"),
        err(174, "Event must start with {"),
        err(175, "unknown block"),
        err(176, "unknown block"),
        err(177, "unknown block"),
        err(178, "unknown block"),
        err(179, "blank line"),
        err(182, "end of file before the closing }"),
        "Parsing done!",
    };
    EXPECT_EQ(log.messages(), expected);
}

TEST_F(ScriptLoaderTest, FixtureFillsEveryStore)
{
    {
        // This capture ends with its scope, so the load's own complaints do not reach the second
        // one, which must still be empty at the end of the test.
        LogCapture quiet;
        loadLikeTheDemo(everythingPath);
    }
    LogCapture log;  // nothing below may miss

    // Parameters: lower-cased namespace and keys, both "title" blocks in one namespace.
    const auto& spaces = Params::instance().namespaces();
    ASSERT_EQ(spaces.count("title"), 1u);
    EXPECT_EQ(spaces.count("hidden"), 0u);
    const ParamNamespace& title = spaces.at("title");
    // speed stays 2.5 and count stays 7: the later values 9 and 8 were refused because the keys
    // already existed. The floats are exact in binary, so plain equality works.
    EXPECT_EQ(title.floats, (std::map<std::string, float>{{"extra", 0.125f}, {"speed", 2.5f}, {"weird", 4.0f}}));
    EXPECT_EQ(title.ints, (std::map<std::string, int>{{"count", 7}, {"ratio", 2}}));
    EXPECT_EQ(title.bools, (std::map<std::string, bool>{{"visible", false}}));
    EXPECT_EQ(title.blendmodes, (std::map<std::string, unsigned int>{{"srcblend", 770u}}));
    EXPECT_EQ(title.strings, (std::map<std::string, std::string>{{"caption", "hello quiet world"}, {"empty", ""}}));
    ASSERT_EQ(title.vector3s.size(), 1u);
    ASSERT_EQ(title.ranges.size(), 1u);
    ASSERT_EQ(title.color3s.size(), 1u);
    ASSERT_EQ(title.color4s.size(), 1u);
    Params& params = Params::instance();
    // Selects the namespace that the getters without a namespace argument read from; the capital T
    // shows that the name is lower-cased here as well. getFloat("tail", "last") below names its
    // own.
    params.useNamespace("Title");
    EXPECT_EQ(params.getVector3("position").y, 2.0f);
    EXPECT_EQ(params.getRange("spread").minimum, -1.0f);
    EXPECT_EQ(params.getColor3("tint").g, 0.25f);
    const auto glow = params.getColor4("glow");
    EXPECT_EQ(glow.r, 1.0f);
    EXPECT_EQ(glow.a, 0.5f);
    // The script gives a color4 four values, so alphaScale has no source there and is expected at
    // 1.
    EXPECT_EQ(glow.alphaScale, 1.0f);
    EXPECT_EQ(params.getFloat("tail", "last"), 1.0f);

    // Configuration: the second config block's endtime wins; its lines after the syntax error do not apply.
    const System& system = System::instance();
    EXPECT_FALSE(system.isSoundEnabled());
    EXPECT_FALSE(system.isDeveloperMode());
    EXPECT_EQ(system.song(), "track.ogg");
    EXPECT_EQ(system.endTime(), 100);
    EXPECT_EQ(system.jumpTime(), 100);

    // Textures: both settings of one block kept; a block without "{" still registers its defaults.
    const auto& textures = TextureManager::instance().settings();
    ASSERT_EQ(textures.size(), 2u);
    EXPECT_EQ(textures.at("logo.png"),
              (TextureSettings{.upload = true, .retain = false, .linearFilter = false, .repeatWrap = false, .mipmap = true}));
    EXPECT_EQ(textures.at("plain.png"), TextureSettings{});

    // Render targets: sized, incomplete, too large and never opened all register an image.
    const auto& images = TextureManager::instance().images();
    ASSERT_EQ(images.size(), 4u);
    const Image& target = images.at("glow_256");
    EXPECT_EQ(target.width, 256);
    EXPECT_EQ(target.height, 128);
    // 256 by 128 pixels at four bytes each make 131072 bytes, and a new target starts out zeroed.
    EXPECT_EQ(target.pixels, std::vector<std::uint8_t>(256u * 128u * 4u, 0));
    // A target that failed its checks is still registered under its name, as an image with no
    // pixels and width 0, so a lookup by name finds an entry.
    for (const char* empty : {"halfdone", "huge", "rt"}) {
        SCOPED_TRACE(empty);
        EXPECT_TRUE(images.at(empty).empty());
        EXPECT_EQ(images.at(empty).width, 0);
    }

    // Meshes and materials.
    const auto& meshes = MeshManager::instance().settings();
    ASSERT_EQ(meshes.size(), 2u);
    const MeshSettings& rock = meshes.at("rock.obj");
    EXPECT_FALSE(rock.useVbo);
    EXPECT_TRUE(rock.retain);
    EXPECT_TRUE(rock.useFaceNormals);
    EXPECT_TRUE(rock.calculateNormals);
    EXPECT_TRUE(rock.autoTexture);
    EXPECT_EQ(rock.texture, "moss.png");
    EXPECT_TRUE(meshes.at("tree.obj").useVbo);
    const auto& materials = MeshManager::instance().materials();
    ASSERT_EQ(materials.size(), 2u);
    const Material& stone = *materials.at("stone");
    EXPECT_EQ(stone.diffuse, (Material::Rgba{0.5f, 0.25f, 0.125f, 1.0f}));
    EXPECT_EQ(stone.specular, (Material::Rgba{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(stone.ambient, (Material::Rgba{0.1f, 0.2f, 0.3f, 1.0f}));
    EXPECT_EQ(stone.shininess, 32.0f);
    EXPECT_EQ(materials.at("wood")->diffuse, Material().diffuse);

    // Sync data: unset values are 0, triggers in time order, unreadable lines add nothing.
    SyncManager& sync = SyncManager::instance();
    ASSERT_EQ(sync.bpms().size(), 3u);
    const Bpm* beat = sync.getBpm("beat");
    ASSERT_NE(beat, nullptr);
    EXPECT_EQ(beat->name(), "beat");
    EXPECT_EQ(beat->bpm(), 120.0f);
    EXPECT_EQ(beat->offset(), 40);
    for (const char* name : {"unset", "slow"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(sync.getBpm(name)->bpm(), 0.0f);
        EXPECT_EQ(sync.getBpm(name)->offset(), 0);
    }
    ASSERT_EQ(sync.triggerLists().size(), 2u);
    // The two triggers at time 1000 have length 500 before 250, which shows that the order depends
    // on time and that a shorter length does not win a tie.
    EXPECT_EQ(sync.getTriggers("hits")->triggers(),
              (std::vector<Trigger>{{1000, 500}, {1000, 250}, {1500, 50}, {2000, 100}}));
    EXPECT_TRUE(sync.getTriggers("none")->triggers().empty());
    ASSERT_EQ(sync.events().size(), 3u);
    EXPECT_EQ(sync.getEvent("fade")->getTime(), 5000);
    EXPECT_EQ(sync.getEvent("fade")->getLength(), 2000);
    for (const char* name : {"unset", "late"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(sync.getEvent(name)->getTime(), 0);
        EXPECT_EQ(sync.getEvent(name)->getLength(), 0);
    }
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(ScriptLoaderTest, MissingFileKeepsEveryStore)
{
    {
        LogCapture quiet;
        loadLikeTheDemo(everythingPath);
    }
    LogCapture log;
    EXPECT_FALSE(loadLikeTheDemo("no/such/script.txt"));
    // A missing file is reported twice, by the reader and by the loader, and "Parsing done!" still
    // follows. That line therefore marks the end of an attempt, and the returned false marks the
    // failure.
    EXPECT_EQ(log.messages(), (std::vector<std::string>{
                                  "loading script no/such/script.txt",
                                  "ScriptLoader::readFile() - cannot open file no/such/script.txt for reading!",
                                  "cannot open script file no/such/script.txt for reading!",
                                  "Parsing done!",
                              }));
    // The old values survive, so the stores may be cleared no earlier than when the text has been
    // read.
    EXPECT_EQ(Params::instance().getFloat("title", "speed"), 2.5f);
    EXPECT_NE(SyncManager::instance().getEvent("fade"), nullptr);

    // A directory is no script either.
    log.clear();
    // On some platforms a directory can be opened like a file and fails at the first read, so this
    // may take another path to the same result.
    EXPECT_FALSE(loadLikeTheDemo(FIXTURE_DIR));
    EXPECT_EQ(log.messages().size(), 4u);
    EXPECT_EQ(Params::instance().getFloat("title", "speed"), 2.5f);
}

TEST_F(ScriptLoaderTest, ReloadStartsParamsAndSyncDataAfresh)
{
    {
        LogCapture quiet;
        loadLikeTheDemo(everythingPath);
    }
    EXPECT_TRUE(loadText("event other\n{\n}\n").empty());
    // Started after the reload, so it holds the three misses below and nothing else. Finding
    // "other" adds no line, and a missing float is returned as 0.
    LogCapture log;
    EXPECT_EQ(SyncManager::instance().getEvent("fade"), nullptr);
    EXPECT_EQ(SyncManager::instance().getTriggers("hits"), nullptr);
    EXPECT_NE(SyncManager::instance().getEvent("other"), nullptr);
    EXPECT_EQ(Params::instance().getFloat("title", "speed"), 0.0f);
    EXPECT_EQ(log.messages(), (std::vector<std::string>{
                                  "Cannot find event fade!",
                                  "Cannot find triggers hits!",
                                  "trying to get float \"speed\" from params though it doesn't exist!",
                              }));
    // The namespace stays, emptied; texture settings are not the loader's to clear.
    EXPECT_EQ(Params::instance().namespaces().count("title"), 1u);
    EXPECT_EQ(TextureManager::instance().settings().count("logo.png"), 1u);
}

// One script and what it must cause. messages lists the log between the opening and closing line,
// empty for a script without complaint; check looks into the stores after the load and is nullptr
// where the messages say enough.
struct ShortLineCase {
    const char* name;
    std::string script;
    std::vector<std::string> messages;
    std::function<void()> check;
};

// ctest lists cases by this name instead of a byte dump.
[[maybe_unused]] void PrintTo(const ShortLineCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShortLines : public ScriptLoaderTest, public ::testing::WithParamInterface<ShortLineCase> {};

TEST_P(ShortLines, AreReportedOnceAndSkipped)
{
    const ShortLineCase& c = GetParam();
    EXPECT_EQ(loadText(c.script), c.messages);
    if (c.check)
        c.check();
}

SyncManager& sync()
{
    return SyncManager::instance();
}

INSTANTIATE_TEST_SUITE_P(
    ScriptLoader, ShortLines,
    ::testing::Values(
        ShortLineCase{"HeaderWithoutName", "event\n", {err(1, "event declaration must have a name")},
                      [] { EXPECT_TRUE(sync().events().empty()); }},
        ShortLineCase{"HeaderOnLastLine", "texture logo.png\n", {err(1, "config must start with {")},
                      [] { EXPECT_EQ(TextureManager::instance().settings().count("logo.png"), 1u); }},
        ShortLineCase{"ConfigHeaderNeedsNoName", "config\n{\nendtime = 5000\n}\n", {},
                      [] { EXPECT_EQ(System::instance().endTime(), 5000); }},
        ShortLineCase{"BlockEndsWithTheFile", "event e\n{\ntime = 5\n", {err(3, "end of file before the closing }")},
                      [] {
                          // Values read before the file ended are kept: time is 5, and length
                          // stays 0. ASSERT leaves just this lambda, before a null pointer would
                          // be used.
                          ASSERT_NE(sync().getEvent("e"), nullptr);
                          EXPECT_EQ(sync().getEvent("e")->getTime(), 5);
                          EXPECT_EQ(sync().getEvent("e")->getLength(), 0);
                      }},
        ShortLineCase{"RenderTargetEndsWithTheFile", "rendertarget r\n{\nwidth = 4\nheight = 2",
                      {err(4, "end of file before the closing }")},
                      [] {
                          const Image& image = TextureManager::instance().images().at("r");
                          EXPECT_EQ(image.width, 4);
                          // The last line has no line feed and still counts, and the end of the
                          // file completes the target: 4 by 2 pixels at four bytes each are 32
                          // bytes.
                          EXPECT_EQ(image.pixels.size(), 32u);
                      }},
        ShortLineCase{"NamespaceEndsAtOpeningBrace", "namespace n\n{", {err(2, "end of file before the closing }")},
                      nullptr},
        ShortLineCase{"TriggerWithOneNumber", "trigger t\n{\n100\n200 5\n}\n",
                      {err(3, "trigger line needs a time and a length")},
                      [] { EXPECT_EQ(sync().getTriggers("t")->triggers(), (std::vector<Trigger>{{200, 5}})); }},
        ShortLineCase{"KeyWithoutValue", "bpm b\n{\nbpm =\noffset = 3\n}\n", {err(3, "bpm needs a value")},
                      [] {
                          EXPECT_EQ(sync().getBpm("b")->bpm(), 0.0f);
                          EXPECT_EQ(sync().getBpm("b")->offset(), 3);
                      }},
        ShortLineCase{"KeyAloneDoesNotAbandonTheBlock", "event e\n{\ntime\nlength = 4\n}\n",
                      {err(3, "\"time\" must be followed by = and a value")},
                      [] { EXPECT_EQ(sync().getEvent("e")->getLength(), 4); }},
        ShortLineCase{"EndtimeWithoutValueIsLeftAlone", "config\n{\nendtime =\n}\n", {err(3, "endtime needs a value")},
                      [] { EXPECT_EQ(System::instance().endTime(), 1000); }},
        ShortLineCase{"BlankLineInsideConfig", "config\n{\n   \nendtime = 5000\n}\n", {err(3, "blank line")},
                      [] { EXPECT_EQ(System::instance().endTime(), 5000); }},
        ShortLineCase{"ParameterShortOfValues", "namespace n\n{\nvector3 v = 1 2\nrange r = 1\nfloat f = 2\n}\n",
                      {err(3, "vector3 \"v\" needs 3 values"), err(4, "range \"r\" needs 2 values")},
                      [] {
                          const ParamNamespace& n = Params::instance().namespaces().at("n");
                          // A line with too few values stores nothing, not even the part it has,
                          // and the float after it still loads.
                          EXPECT_TRUE(n.vector3s.empty());
                          EXPECT_TRUE(n.ranges.empty());
                          EXPECT_EQ(n.floats.at("f"), 2.0f);
                      }},
        ShortLineCase{"ParameterWithoutEquals", "namespace n\n{\nfloat f\nfloat g 3\n}\n",
                      {err(3, "parameter line needs a type, a key, = and a value"), err(4, "syntax error"),
                       err(4, "float \"g\" needs a value")},
                      nullptr},
        ShortLineCase{"WindowsLineEnds", "namespace n\r\n{\r\n\r\nstring s = a  b\r\n}\r\n", {},
                      [] { EXPECT_EQ(Params::instance().getString("n", "s"), "a b"); }},
        ShortLineCase{"ConfigSyntaxErrorAbandonsTheBlock", "config\n{\njumptime 5\nendtime = 300\n}\n",
                      {err(3, "syntax error"), err(4, "unknown block"), err(5, "unknown block")},
                      [] { EXPECT_EQ(System::instance().endTime(), 1000); }}),
    [](const ::testing::TestParamInfo<ShortLineCase>& caseInfo) { return std::string(caseInfo.param.name); });

// Counts and sizes from the script that would size an allocation or a loop: each has its limit,
// and going past it is one reported line.
class Limits : public ShortLines {};

// gtest ties a TEST_P to its own suite, so Limits needs this body although it derives from
// ShortLines, whose test is not run for these cases.
TEST_P(Limits, AreReportedOnceAndKeptWithin)
{
    const ShortLineCase& c = GetParam();
    EXPECT_EQ(loadText(c.script), c.messages);
    if (c.check)
        c.check();
}

// Times run down from count to 1, so the file order is the reverse of the sorted one. With the
// header and { before them, the trigger with time t stands on line count - t + 3.
std::string triggerBlock(int count)
{
    std::string text = "trigger t\n{\n";
    for (int i = count; i > 0; --i)
        text += std::to_string(i) + " 5\n";
    return text + "}\n";
}

std::string renderTarget(const std::string& name, int width, int height)
{
    return "rendertarget " + name + "\n{\nwidth = " + std::to_string(width) + "\nheight = " +
           std::to_string(height) + "\n}\n";
}

const Image& image(const std::string& name)
{
    return TextureManager::instance().images().at(name);
}

// The longest side still accepted; side + 1 is refused even at a height of 16, so the limit is on
// the side and not on the area.
constexpr int side = ResourceBlocks::MaxRenderTargetSide;

// The 250000 and the 128 MiB are spelled out in the expected text, while scripts and line numbers
// are built from the constants, so a changed limit must be changed here by hand as well.
INSTANTIATE_TEST_SUITE_P(
    ScriptLoader, Limits,
    ::testing::Values(
        ShortLineCase{"TriggersWrittenBackwardsLoadSorted", "trigger t\n{\n300 10\n100 20\n200 30\n100 40\n}\n", {},
                      [] {
                          // The two triggers at 100 keep their file order, 20 before 40, so the
                          // sort must be stable.
                          EXPECT_EQ(sync().getTriggers("t")->triggers(),
                                    (std::vector<Trigger>{{100, 20}, {100, 40}, {200, 30}, {300, 10}}));
                      }},
        ShortLineCase{"TriggerListCutAtItsLimit", triggerBlock(TriggerSystem::MaxTriggers + 2),
                      {err(TriggerSystem::MaxTriggers + 3, "trigger list cut at 250000 triggers")},
                      [] {
                          const TriggerSystem& list = *sync().getTriggers("t");
                          ASSERT_EQ(list.count(), TriggerSystem::MaxTriggers);
                          EXPECT_EQ(list.triggers().front(), (Trigger{3, 5}));
                      }},
        ShortLineCase{"RenderTargetWiderThanTheLimit", renderTarget("wide", side + 1, 16),
                      {err(5, "rendertarget size too large!")},
                      [] { EXPECT_TRUE(image("wide").empty()); }},
        ShortLineCase{"RenderTargetsBeyondTheirBudget",
                      renderTarget("a", side, side) + renderTarget("b", side, side) + renderTarget("c", 32, 32),
                      {err(15, "rendertargets over their memory budget of 128 MiB!")},
                      [] {
                          // Two targets of the largest size fit and leave less than 32 * 32 * 4 =
                          // 4096 bytes of the budget, so even the tiny third one comes out empty.
                          EXPECT_FALSE(image("a").empty());
                          EXPECT_FALSE(image("b").empty());
                          EXPECT_TRUE(image("c").empty());
                      }}),
    [](const ::testing::TestParamInfo<ShortLineCase>& caseInfo) { return std::string(caseInfo.param.name); });

// The script read from memory with resource blocks that only check their limits (as the fuzz
// harness reads it) says what the demo's load of the same file says, line numbers included, fills
// the stores it is given the same way and registers no resource.
struct MemoryCase {
    const char* name;
    std::string text;
};

class FromMemory : public ::testing::TestWithParam<MemoryCase> {
protected:
    void SetUp() override { resetScriptStores(); }
    void TearDown() override { resetScriptStores(); }
};

// Reads the bytes unchanged, so the memory load sees the same line ends as the file load. The
// braces pick the string's iterator-pair constructor.
std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Loads the same text twice: first from a file into the shared stores, then from memory into local
// ones, and compares the logs. The stores are reset in between, so that what they hold at the end
// could come from the second load alone.
TEST_P(FromMemory, SaysWhatTheFileLoadSaysAndRegistersNothing)
{
    const MemoryCase& c = GetParam();
    const std::string path = "memory_case.txt";
    std::ofstream(path, std::ios::binary) << c.text;
    std::vector<std::string> fromFile;
    {
        LogCapture log;
        ResourceBlocks::loadScript(path);
        fromFile = log.messages();
    }
    const std::size_t events = SyncManager::instance().events().size();
    const std::size_t namespaces = Params::instance().namespaces().size();
    resetScriptStores();

    ScriptLoader loader;
    // Handlers have to be registered before the text is loaded; with CheckOnly they report the
    // same limits without leaving images, textures, meshes or materials in the managers.
    ResourceBlocks::registerWith(loader, ResourceBlocks::Use::CheckOnly);
    Params params;
    // Hides the sync() function above for the rest of this test, so the counts below are those of
    // the local manager.
    SyncManager sync;
    LogCapture log;
    // path serves as the name in the "loading script" line here, which must match the first load's
    // for the logs to be equal.
    const ScriptLoadResult result = loader.loadText(path, c.text, params, sync);
    EXPECT_TRUE(result.read);
    EXPECT_EQ(log.messages(), fromFile);
    EXPECT_EQ(sync.events().size(), events);
    EXPECT_EQ(params.namespaces().size(), namespaces);
    EXPECT_TRUE(TextureManager::instance().images().empty());
    EXPECT_TRUE(TextureManager::instance().settings().empty());
    EXPECT_TRUE(MeshManager::instance().settings().empty());
    EXPECT_TRUE(MeshManager::instance().materials().empty());
}

// The fixture text is read while gtest registers the cases, before a test runs. The length 29
// keeps the bytes after the \0, where a plain literal would end after 23. The last case goes over
// the budget at c and over the side limit at d, which must be reported although no image is
// registered.
INSTANTIATE_TEST_SUITE_P(
    ScriptLoader, FromMemory,
    ::testing::Values(MemoryCase{"EveryBlockOfTheFixture", fileText(everythingPath)},
                      MemoryCase{"WindowsLineEndsWithoutAFinalOne", "namespace n\r\n{\r\n\r\nint i = 1\r\n}"},
                      MemoryCase{"TrailingEmptyLines", "event e\n{\ntime = 4\n\n}\n\n\n\n"},
                      MemoryCase{"OnlyLineFeeds", "\n\n\n"},
                      MemoryCase{"ANulInsideALine", std::string("namespace n\n{\nint i = 1\0 2\n}\n", 29)},
                      MemoryCase{"RenderTargetsBeyondTheirBudget",
                                 renderTarget("a", side, side) + renderTarget("b", side, side) +
                                     renderTarget("c", 32, 32) + renderTarget("d", side + 1, 1) +
                                     "texture t\n{\nfilter = linear\n}\nmesh m\n{\nusevbo = true\n}\n"}),
    [](const ::testing::TestParamInfo<MemoryCase>& caseInfo) { return std::string(caseInfo.param.name); });

} // namespace

TEST_F(ScriptLoaderTest, ParseErrorsAreKeptWithTheirLineUntilAGoodReload)
{
    using Source = LoadProblems::Source;
    const std::string path = "problems_case.txt";
    const std::string broken = "namespace title\n{\n    float speed = fast\n}\ntexture a.png\n{\n    filter = fuzzy\n}\n";
    std::ofstream(path, std::ios::binary) << broken;

    LoadProblems problems;
    problems.add(Source::Shaders, "data/shaders/title.fs: error"); // a script load leaves it be
    // Must be gone after the next load, whose own errors take the place of the old ones.
    problems.add(Source::Script, "an error of the previous load");
    std::vector<std::string> logWithout;
    {
        LogCapture log;
        loadScript(path);
        logWithout = log.messages();
    }
    LogCapture log;
    loadScript(path, &problems);
    EXPECT_EQ(log.messages(), logWithout); // the log is the same, kept list or not

    std::vector<std::string> texts;
    // Kept texts have the path and line in place of the log's "!! parse error" frame. The shader
    // entry stays in front, since a script load replaces script entries alone.
    for (const auto& problem : problems.problems())
        texts.push_back(problem.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"data/shaders/title.fs: error",
                                               path + " line 3: cannot parse float",
                                               path + " line 7: cannot parse texture filter"}));

    std::ofstream(path, std::ios::binary) << "namespace title\n{\n    float speed = 2\n}\n";
    loadScript(path, &problems);
    ASSERT_EQ(problems.problems().size(), 1u);
    EXPECT_EQ(problems.problems()[0].source, Source::Shaders);

    loadScript("no_such_script.txt", &problems);
    // A file that cannot be read is itself kept as a problem, added at the end and worded shorter
    // than in the log.
    EXPECT_EQ(problems.problems().back().text, "cannot open script file no_such_script.txt");
}
