// Script dump: exact text, the empty cases, and a dump read back by the loader.
#include "script/ScriptDump.h"

#include "ScriptStores.h"
#include "script/ScriptLoader.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using namespace democore;

namespace {

// Binary mode hands back the bytes as written, so the tests compare line ends too. A file that
// cannot be opened gives an empty string, not a failure.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tests fill the shared Params and TextureManager instances, so the stores are reset on both
// sides of a test: before it against leftovers, after it for whatever test runs next in the
// process.
class ScriptDumpTest : public ::testing::Test {
protected:
    void SetUp() override { resetScriptStores(); }
    void TearDown() override { resetScriptStores(); }
};

TEST_F(ScriptDumpTest, WritesScriptSyntaxInNameOrder)
{
    // Names go in out of order, zeta before alpha and b before a, so the sorted output cannot come
    // from insertion order. Within a namespace the values are grouped by type, floats first and
    // ranges last, and the key c can stand for both a color3 and a color4.
    Params& p = Params::instance();
    p.addFloat("zeta", "b", 0.1f);
    // Floats are written with six significant digits, so 123456789 comes out as 1.23457e+08 and
    // cannot be read back exactly.
    p.addFloat("zeta", "a", 123456789.0f);
    p.addRange("zeta", "r", demomath::Range(-1.0f, 2.5f));
    p.addBlendmode("zeta", "src", 770u);
    p.addBlendmode("zeta", "dst", 1u);
    p.addBool("zeta", "on", true);
    p.addString("zeta", "s", "two words");
    p.addColor4("zeta", "c", demomath::Color4(1.0f, 0.5f, 0.25f, 0.125f));
    p.addColor3("zeta", "c", demomath::Color3(0.0f, 1.0f, 0.0f));
    p.addVector3("zeta", "v", demomath::Vector3(1.0f, -2.0f, 1e-7f));
    p.addInt("zeta", "i", -3);
    p.addInt("alpha", "n", 1);
    // The three fields set here differ from the defaults, which a.png shows below; upload and
    // retain keep theirs.
    TextureSettings clampNearest;
    clampNearest.repeatWrap = false;
    clampNearest.linearFilter = false;
    clampNearest.mipmap = true;
    TextureManager::instance().addTextureSettings("sky.png", clampNearest);
    TextureManager::instance().addTextureSettings("a.png", TextureSettings{});

    ASSERT_TRUE(dumpLikeTheDemo("dump_exact.txt"));
    EXPECT_EQ(readAll("dump_exact.txt"),
              "namespace alpha\n{\n\tint n = 1\n}\n\n\n"
              "namespace zeta\n{\n"
              "\tfloat a = 1.23457e+08\n"
              "\tfloat b = 0.1\n"
              "\tint i = -3\n"
              "\tvector3 v = 1 -2 1e-07\n"
              "\tcolor3 c = 0 1 0\n"
              "\tcolor4 c = 1 0.5 0.25 0.125\n"
              "\tstring s = two words\n"
              "\tbool on = true\n"
              "\tblendmodes not supported sorry\n"
              "\tblendmodes not supported sorry\n"
              "\trange r = -1 2.5\n"
              "}\n\n\n"
              "texture a.png\n{\n\tmipmap = false\n\twrap = repeat\n\tfilter = linear\n\tretain = false\n\tupload = true\n}\n"
              "texture sky.png\n{\n\tmipmap = true\n\twrap = clamp\n\tfilter = nearest\n\tretain = false\n\tupload = true\n}\n");
}

TEST_F(ScriptDumpTest, EmptyStoreGivesEmptyFileAndEmptyNamespaceItsFrame)
{
    ASSERT_TRUE(dumpLikeTheDemo("dump_empty.txt"));
    EXPECT_EQ(readAll("dump_empty.txt"), "");

    LogCapture quiet;
    // Asking for a missing value creates the namespace but not the value, so the next dump has the
    // frame with nothing inside.
    Params::instance().getInt("lonely", "missing");
    ASSERT_TRUE(dumpLikeTheDemo("dump_empty.txt"));
    EXPECT_EQ(readAll("dump_empty.txt"), "namespace lonely\n{\n}\n\n\n");
}

TEST_F(ScriptDumpTest, UnwritablePathStillReportsSuccess)
{
    EXPECT_TRUE(dumpLikeTheDemo("no/such/folder/dump.txt"));
}

TEST_F(ScriptDumpTest, ReadBackRestoresEverythingButBlendModes)
{
    using namespace demomath;
    Params& p = Params::instance();
    // The floats fit in the six digits the dump writes: -0.015625 has five, and 3.5e12 becomes
    // 3.5e+12. That is what lets the checks below ask for exact equality.
    p.addFloat("scene", "speed", -0.015625f);
    p.addFloat("scene", "big", 3.5e12f);
    p.addInt("scene", "count", 2147483647);
    p.addVector3("scene", "pos", Vector3(1.5f, -2.0f, 0.001f));
    p.addColor3("scene", "tint", Color3(0.25f, 0.5f, 0.75f));
    p.addColor4("scene", "glow", Color4(1.0f, 0.0f, 0.5f, 0.25f));
    p.addString("scene", "text", "spaced    words here");
    // An empty string leaves nothing after the = in the dump, which the loader accepts for strings
    // without a message.
    p.addString("scene", "blank", "");
    p.addBool("scene", "off", false);
    p.addBool("scene", "on", true);
    p.addRange("scene", "spread", Range(-3.0f, 7.25f));
    p.addBlendmode("scene", "src", 770u);
    p.addFloat("other", "x", 1.0f);
    TextureSettings custom;
    // All five settings are the opposite of the defaults, so one that was lost on the way would
    // come back as its default and fail the comparison.
    custom.upload = false;
    custom.retain = true;
    custom.linearFilter = false;
    custom.repeatWrap = false;
    custom.mipmap = true;
    TextureManager::instance().addTextureSettings("custom.png", custom);
    ASSERT_TRUE(dumpLikeTheDemo("dump_roundtrip.txt"));

    // Forget everything, then read the dump as a script.
    const auto before = p.namespaces();
    // This and the line above take copies. References would follow the reset and then compare the
    // reloaded stores with themselves.
    const auto textures = TextureManager::instance().settings();
    resetScriptStores();
    LogCapture log;
    loadLikeTheDemo("dump_roundtrip.txt");

    // The one blend-mode line is the only complaint: its "=" is missing and its type unknown.
    const auto messages = log.messages();
    // The four messages are the opening line, the two complaints and the closing line. ASSERT
    // stops here on another count, because the next lines index into the list.
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_TRUE(messages[1].ends_with(") : syntax error"));
    EXPECT_TRUE(messages[2].ends_with(") : unknown symbol \"blendmodes\""));

    const auto& after = p.namespaces();
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, was] : before) {
        SCOPED_TRACE(name);
        const ParamNamespace& now = after.at(name);
        EXPECT_EQ(now.floats, was.floats);
        EXPECT_EQ(now.ints, was.ints);
        EXPECT_EQ(now.bools, was.bools);
        EXPECT_TRUE(now.blendmodes.empty());
        // Equal sizes plus a successful at() for each old key prove that both maps hold the same
        // keys; at() throws on a missing one.
        ASSERT_EQ(now.vector3s.size(), was.vector3s.size());
        for (const auto& [key, v] : was.vector3s) {
            const Vector3& w = now.vector3s.at(key);
            EXPECT_EQ(std::vector<float>({w.x, w.y, w.z}), std::vector<float>({v.x, v.y, v.z}));
        }
        ASSERT_EQ(now.color3s.size(), was.color3s.size());
        for (const auto& [key, c] : was.color3s) {
            const Color3& d = now.color3s.at(key);
            EXPECT_EQ(std::vector<float>({d.r, d.g, d.b}), std::vector<float>({c.r, c.g, c.b}));
        }
        ASSERT_EQ(now.color4s.size(), was.color4s.size());
        for (const auto& [key, c] : was.color4s) {
            const Color4& d = now.color4s.at(key);
            EXPECT_EQ(std::vector<float>({d.r, d.g, d.b, d.a, d.alphaScale}),
                      std::vector<float>({c.r, c.g, c.b, c.a, c.alphaScale}));
        }
        ASSERT_EQ(now.ranges.size(), was.ranges.size());
        for (const auto& [key, r] : was.ranges) {
            EXPECT_EQ(now.ranges.at(key).minimum, r.minimum);
            EXPECT_EQ(now.ranges.at(key).maximum, r.maximum);
        }
    }
    // Strings come back with single blanks, and the empty one stays empty.
    EXPECT_EQ(after.at("scene").strings,
              (std::map<std::string, std::string>{{"blank", ""}, {"text", "spaced words here"}}));
    EXPECT_EQ(TextureManager::instance().settings(), textures);
}

} // namespace
