// Parameter store: namespaces, neutral values for missing entries, first definition wins.
#include "script/Params.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using democore::Params;

namespace {

// Checks the parameter store through the one process-wide Params object, which the tests share.
// The fixture resets it before and after each test, so no namespace, value or current-namespace
// choice passes from one test to the next or to tests elsewhere. Tests fill the store, then read
// it either by explicit namespace or through the one set with useNamespace. Most of them compare
// the captured log as well as the values, because a missing key or a duplicate is reported only
// there and the message texts are matched exactly.
class ParamsTest : public ::testing::Test {
protected:
    void SetUp() override { Params::instance().reset(); }
    void TearDown() override { Params::instance().reset(); }
    Params& params = Params::instance();
};

TEST_F(ParamsTest, UseNamespaceLowerCasesButKeysStayCaseSensitive)
{
    // Stored under the lower-case name, so the lookups below succeed only if useNamespace turns
    // "Zived" into "zived" first.
    params.addInt("zived", "flowercount", 120);
    params.useNamespace("Zived");
    EXPECT_EQ(params.currentNamespace(), "zived");

    // Capturing starts after the setup. The successful read adds nothing, so exactly the two
    // failed reads remain, in call order.
    LogCapture log;
    EXPECT_EQ(params.getInt("flowercount"), 120);
    EXPECT_EQ(params.getInt("FlowerCount"), 0);
    // The explicit-namespace getters do not lower-case.
    EXPECT_EQ(params.getInt("Zived", "flowercount"), 0);
    // The messages carry the key but not the namespace. The second one therefore names
    // "flowercount", a key that does exist under "zived" but was asked for under "Zived".
    EXPECT_EQ(log.messages(), (std::vector<std::string>{
                                  "trying to get int \"FlowerCount\" from params though it doesn't exist!",
                                  "trying to get int \"flowercount\" from params though it doesn't exist!",
                              }));
}

// One row per value type: readsNeutral calls the getter for an absent key and returns true when
// the result is that type's neutral value.
struct MissingCase {
    const char* type;
    std::function<bool(Params&)> readsNeutral;
    const char* message;
};

TEST_F(ParamsTest, MissingValuesAreLoggedAndNeutral)
{
    // Neutral is not zero throughout: a missing bool reads as true, and a missing Color4 has zero
    // components but an alphaScale of 1. Code that reads an absent key relies on these values.
    const std::vector<MissingCase> cases = {
        {"float", [](Params& p) { return p.getFloat("k") == 0.0f; },
         "trying to get float \"k\" from params though it doesn't exist!"},
        {"int", [](Params& p) { return p.getInt("k") == 0; },
         "trying to get int \"k\" from params though it doesn't exist!"},
        {"bool", [](Params& p) { return p.getBool("k"); },
         "trying to get bool \"k\" from params though it doesn't exist!"},
        {"blendmode", [](Params& p) { return p.getBlendmode("k") == 0u; },
         "trying to get blendmode \"k\" from params though it doesn't exist!"},
        {"range",
         [](Params& p) {
             const auto r = p.getRange("k");
             return r.minimum == 0.0f && r.maximum == 0.0f;
         },
         "trying to get range \"k\" from params though it doesn't exist!"},
        {"vector3",
         [](Params& p) {
             const auto v = p.getVector3("k");
             return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
         },
         "trying to get Vector3 \"k\" from params though it doesn't exist!"},
        {"color3",
         [](Params& p) {
             const auto c = p.getColor3("k");
             return c.r == 0.0f && c.g == 0.0f && c.b == 0.0f;
         },
         "trying to get Color3 \"k\" from params though it doesn't exist!"},
        {"color4",
         [](Params& p) {
             const auto c = p.getColor4("k");
             return c.r == 0.0f && c.g == 0.0f && c.b == 0.0f && c.a == 0.0f && c.alphaScale == 1.0f;
         },
         "trying to get Color4 \"k\" from params though it doesn't exist!"},
        {"string", [](Params& p) { return p.getString("k").empty(); },
         "trying to get string \"k\" from params though it doesn't exist!"},
    };
    // The getters in the table take only a key, so they read from this namespace, which holds
    // nothing after the reset.
    params.useNamespace("nowhere");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // A new capture for each row makes the comparison mean exactly one message per read, with
        // nothing carried over from the row before.
        LogCapture log;
        EXPECT_TRUE(c.readsNeutral(params));
        EXPECT_EQ(log.messages(), std::vector<std::string>{c.message});
    }
    // Reading created the namespace, empty.
    ASSERT_EQ(params.namespaces().count("nowhere"), 1u);
    EXPECT_TRUE(params.namespaces().at("nowhere").empty());
}

// The values differ from the neutral ones, so a getter that missed its entry would show up: false
// where a missing bool gives true, and 0.5 where a missing alphaScale gives 1.
TEST_F(ParamsTest, StoredValuesComeBackPerType)
{
    params.addFloat("n", "k", 1.5f);
    params.addInt("n", "k", 3);
    params.addBool("n", "k", false);
    params.addBlendmode("n", "k", 0x303u);
    params.addRange("n", "k", demomath::Range(-2.0f, 4.0f));
    params.addVector3("n", "k", demomath::Vector3(1.0f, 2.0f, 3.0f));
    params.addColor3("n", "k", demomath::Color3(0.1f, 0.2f, 0.3f));
    demomath::Color4 glow(0.4f, 0.5f, 0.6f, 0.7f);
    glow.alphaScale = 0.5f;
    params.addColor4("n", "k", glow);
    params.addString("n", "k", "some text");

    LogCapture log;
    // One key in every table at once; each getter sees only its own.
    EXPECT_EQ(params.getFloat("n", "k"), 1.5f);
    EXPECT_EQ(params.getInt("n", "k"), 3);
    EXPECT_FALSE(params.getBool("n", "k"));
    EXPECT_EQ(params.getBlendmode("n", "k"), 0x303u);
    EXPECT_EQ(params.getRange("n", "k").maximum, 4.0f);
    EXPECT_EQ(params.getVector3("n", "k").z, 3.0f);
    // Exact comparison works although 0.2 has no exact binary form: both sides are the same
    // rounded float, and storing it involves no arithmetic.
    EXPECT_EQ(params.getColor3("n", "k").g, 0.2f);
    EXPECT_EQ(params.getColor4("n", "k").alphaScale, 0.5f);
    EXPECT_EQ(params.getString("n", "k"), "some text");
    EXPECT_TRUE(log.messages().empty());
}

// addSecond tries to define "k" again with another value; keepsFirst then reads the key back and
// compares it with the first definition.
struct DuplicateCase {
    const char* type;
    std::function<void(Params&)> addSecond;
    std::function<bool(Params&)> keepsFirst;
    const char* message;
};

TEST_F(ParamsTest, FirstDefinitionWinsAndTheDuplicateIsLoggedOnce)
{
    using namespace demomath;
    // The first definitions go in before any log is captured. Sharing one key among the types is
    // no duplicate, since each type has its own table.
    params.addFloat("n", "k", 1.0f);
    params.addInt("n", "k", 1);
    params.addBool("n", "k", true);
    params.addBlendmode("n", "k", 1u);
    params.addRange("n", "k", Range(1.0f, 1.0f));
    params.addVector3("n", "k", Vector3(1.0f, 1.0f, 1.0f));
    params.addColor3("n", "k", Color3(1.0f, 1.0f, 1.0f));
    params.addColor4("n", "k", Color4(1.0f, 1.0f, 1.0f, 1.0f));
    params.addString("n", "k", "first");

    // The texts are matched to the character: the blendmode message says "int", and the string one
    // has two spaces before the key. Only float, int, bool and blendmode messages include the
    // refused value, and 1/3 appears there with six digits as 0.333333.
    const std::vector<DuplicateCase> cases = {
        {"float", [](Params& p) { p.addFloat("n", "k", 1.0f / 3.0f); },
         [](Params& p) { return p.getFloat("n", "k") == 1.0f; },
         "trying to add float \"k\" with value 0.333333 into params though it already exists!"},
        {"int", [](Params& p) { p.addInt("n", "k", -42); }, [](Params& p) { return p.getInt("n", "k") == 1; },
         "trying to add int \"k\" with value -42 into params though it already exists!"},
        {"bool", [](Params& p) { p.addBool("n", "k", false); }, [](Params& p) { return p.getBool("n", "k"); },
         "trying to add bool \"k\" with value false into params though it already exists!"},
        {"blendmode", [](Params& p) { p.addBlendmode("n", "k", 770u); },
         [](Params& p) { return p.getBlendmode("n", "k") == 1u; },
         "trying to add int \"k\" with value 770 into params though it already exists!"},
        {"range", [](Params& p) { p.addRange("n", "k", Range(2.0f, 2.0f)); },
         [](Params& p) { return p.getRange("n", "k").minimum == 1.0f; },
         "trying to add range \"k\" into params though it already exists!"},
        {"vector3", [](Params& p) { p.addVector3("n", "k", Vector3(2.0f, 2.0f, 2.0f)); },
         [](Params& p) { return p.getVector3("n", "k").x == 1.0f; },
         "trying to add vector3 \"k\" into params though it already exists!"},
        {"color3", [](Params& p) { p.addColor3("n", "k", Color3(2.0f, 2.0f, 2.0f)); },
         [](Params& p) { return p.getColor3("n", "k").r == 1.0f; },
         "trying to add color3 \"k\" into params though it already exists!"},
        {"color4", [](Params& p) { p.addColor4("n", "k", Color4(2.0f, 2.0f, 2.0f, 2.0f)); },
         [](Params& p) { return p.getColor4("n", "k").a == 1.0f; },
         "trying to add color4 \"k\" into params though it already exists!"},
        {"string", [](Params& p) { p.addString("n", "k", "second"); },
         [](Params& p) { return p.getString("n", "k") == "first"; },
         "trying to add string  \"k\" into params though it already exists!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        LogCapture log;
        c.addSecond(params);
        EXPECT_EQ(log.messages(), std::vector<std::string>{c.message});
        log.clear();
        EXPECT_TRUE(c.keepsFirst(params));
    }
}

// Unlike the fixture's reset, clear is expected to keep both the namespace names and the current
// selection, so later key-only reads still go to "title".
TEST_F(ParamsTest, ClearEmptiesValuesButKeepsNamespaces)
{
    params.addFloat("title", "speed", 2.0f);
    params.addString("summer", "text", "hello");
    params.useNamespace("title");
    params.clear();

    EXPECT_EQ(params.currentNamespace(), "title");
    // The add calls created both namespaces. This must hold before the lookups below, because at()
    // throws for a name that is absent.
    ASSERT_EQ(params.namespaces().size(), 2u);
    EXPECT_TRUE(params.namespaces().at("title").empty());
    EXPECT_TRUE(params.namespaces().at("summer").empty());

    LogCapture log;
    EXPECT_EQ(params.getFloat("speed"), 0.0f);
    EXPECT_EQ(log.messages(),
              std::vector<std::string>{"trying to get float \"speed\" from params though it doesn't exist!"});
    // Refilled after a clear, a key is fresh again: no duplicate line.
    log.clear();
    // Written by explicit namespace and read back by key alone, which works only because "title"
    // is still current after the clear.
    params.addFloat("title", "speed", 3.0f);
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(params.getFloat("speed"), 3.0f);
}

// The editor's calls: a silent find that makes no namespace, a replace of a value that is there of
// the same type only (a string lower-cased as a reload would), and a revision that moves with
// every change.
TEST_F(ParamsTest, FindAndReplaceTouchOnlyWhatIsThere)
{
    params.addFloat("title", "speed", 1.0f);
    params.addString("title", "text", "hello");
    params.addColor3("title", "tint", demomath::Color3(1.0f, 2.0f, 3.0f));
    LogCapture log;
    EXPECT_FALSE(params.find("nowhere", "speed", democore::ParamType::Float));
    EXPECT_EQ(params.namespaces().count("nowhere"), 0u);
    // The type is part of the lookup: "speed" exists as a float, so asking for an int finds
    // nothing.
    EXPECT_FALSE(params.find("title", "speed", democore::ParamType::Int));

    // The type held in value decides which table replace looks in. The plain 3 is an int, so it
    // does not match the float "speed" and is refused.
    struct Case {
        const char* what;
        std::string key;
        democore::ParamValue value;
        bool replaced;
    };
    const std::vector<Case> cases = {
        {"float", "speed", 2.5f, true},
        {"string lower-cased", "text", std::string("Hello World"), true},
        {"colour", "tint", demomath::Color3(0.5f, 0.25f, 0.125f), true},
        {"another type", "speed", 3, false},
        {"missing key", "nothing", 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only a difference is checked, not a step of one. A refused replace must leave the
        // revision as it was, so that an unchanged store does not look changed.
        const auto before = params.revision();
        EXPECT_EQ(params.replace("title", c.key, c.value), c.replaced);
        EXPECT_EQ(params.revision() != before, c.replaced);
    }
    // The rows ran in order on the same store, so 2.5 also shows that the later int attempt on
    // "speed" left the float alone.
    EXPECT_EQ(params.getFloat("title", "speed"), 2.5f);
    EXPECT_EQ(params.getString("title", "text"), "hello world");
    EXPECT_EQ(params.getColor3("title", "tint").g, 0.25f);
    EXPECT_FALSE(params.find("title", "nothing", democore::ParamType::Float));
    // The capture has been open since before the first find, so this covers the failed finds and
    // refused replaces too: unlike the getters and add calls, they report failure only by their
    // result.
    EXPECT_TRUE(log.messages().empty());
    const auto found = params.find("title", "speed", democore::ParamType::Float);
    // Stops the test here if nothing was found, since the result is dereferenced next.
    ASSERT_TRUE(found);
    EXPECT_EQ(std::get<float>(*found), 2.5f);
}

} // namespace
