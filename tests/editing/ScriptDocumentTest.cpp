// The script as a document: read and written back with no edit it is the same bytes, a load that
// records sites fills the stores exactly as the viewer's load does, and every site holds the text
// of the value in force, through the reader's traps.
#include "editing/ScriptDocument.h"

#include "core/FileUtils.h"
#include "script/Params.h"
#include "script/ScriptLoader.h"
#include "support/LogCapture.h"
#include "support/ScriptStoreChecks.h"
#include "sync/SyncManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace democore;

namespace {

// One load with everything it filled: the stores, the document and the load result, which the
// checks need for its config and problems.
struct Loaded {
    Params params;
    SyncManager sync;
    ScriptLoadResult result;
    ScriptDocument document;
};

// Loads the bytes into an object on the heap, so that the document and the stores filled with it
// keep their addresses when the result is handed on.
std::unique_ptr<Loaded> load(const std::string& bytes)
{
    auto loaded = std::make_unique<Loaded>();
    ScriptLoader loader;
    loaded->document = ScriptDocument::load("test.txt", bytes, loader, loaded->params, loaded->sync, &loaded->result);
    return loaded;
}

// Round trip, same stores as the plain load, every site true to its store.
void expectFaithful(const std::string& name, const std::string& bytes)
{
    SCOPED_TRACE(name);
    const auto loaded = load(bytes);
    EXPECT_EQ(loaded->document.bytes(), bytes);
    Params plainParams;
    SyncManager plainSync;
    // The reference is the load without a document. It records no sites, as the next check
    // demands, but must fill the stores with the same values.
    const ScriptLoadResult plain = ScriptLoader().loadText("test.txt", bytes, plainParams, plainSync);
    EXPECT_TRUE(plain.sites.empty());
    EXPECT_EQ(storechecks::compareParams(loaded->params, plainParams), "");
    EXPECT_EQ(storechecks::compareSync(loaded->sync, plainSync), "");
    EXPECT_EQ(storechecks::compareConfig(loaded->result.config, plain.config), "");
    // Only the number of problems is compared, not their texts.
    EXPECT_EQ(plain.problems.problems().size(), loaded->result.problems.problems().size());
    // This looks from the other side: the sites of the document are held against the stores and
    // the config, and an empty string means they agree.
    EXPECT_EQ(storechecks::checkSites(loaded->document, loaded->params, loaded->sync, loaded->result.config), "");
}

TEST(ScriptDocument, TheDemoScriptAndEveryFuzzInputRoundTripAndKeepTheirSitesTrue)
{
    LogCapture quiet;
    // The path starts at the source tree and not at the working directory, so the test finds the
    // script wherever it is run.
    const auto script = readFileContents(std::string(SOURCE_ROOT) + "/data/script.txt", MaxTextFileBytes);
    ASSERT_TRUE(script);
    expectFaithful("data/script.txt", *script);
    // The demo's script has a site for each of its values.
    EXPECT_GT(load(*script)->document.siteCount(), 300u);

    // The count guards against a corpus folder that is empty or nearly so, for which the loop
    // would pass without checking much.
    std::size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(SOURCE_ROOT) + "/tests/fuzz/corpus/script")) {
        const auto bytes = readFileContents(entry.path().string(), MaxTextFileBytes);
        ASSERT_TRUE(bytes) << entry.path();
        expectFaithful(entry.path().filename().string(), *bytes);
        ++inputs;
    }
    EXPECT_GT(inputs, 100u);
}

TEST(ScriptDocument, LineEndingsTabsBlanksAndOddBytesRoundTrip)
{
    LogCapture quiet;
    // Each text is an exact byte sequence. Line ends, blanks and bytes outside UTF-8 have to come
    // back unchanged, so the checks compare whole strings and not lines.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"CRLF", "namespace a\r\n{\r\n\tfloat x = 1.50\r\n}\r\n"},
        {"no final newline", "namespace a\n{\n    int n = 7\n}"},
        {"CR at the very end", "event e\n{\ntime = 5\n}\r"},
        {"tabs and blanks mixed", "namespace a\n{\n \t float\t x = 2 ;\n\t  vector3 v =  1\t2   3;;\n}\n"},
        {"blank lines and comments", "\n\n# note\n/* block\nfloat x = 1\n*/\n; old\nnamespace a\n{\n\n}\n\n"},
        {"bytes that are not UTF-8", "namespace a\n{\n\tstring s = caf\xe9 \xff\xfe\n}\n"},
        {"mixed endings", "config\r\n{\n\tendtime = 100\r\n}\n"},
        {"empty", ""},
        {"one line feed", "\n"},
    };
    for (const auto& [name, bytes] : cases) {
        expectFaithful(name, bytes);
        const auto loaded = load(bytes);
        // The line table puts the lines back together.
        std::string joined;
        // Lines are numbered from 1 up to and including lineCount. Text and ending are kept apart,
        // so a last line without a line feed has to give an ending that adds nothing.
        for (int n = 1; n <= loaded->document.lineCount(); ++n)
            joined += std::string(loaded->document.line(n)) + std::string(loaded->document.lineEnding(n));
        EXPECT_EQ(joined, bytes) << name;
    }
}

struct SiteCase {
    const char* what;
    std::string script;
    // "kind name key component ordinal line: text" for every site, in order.
    std::vector<std::string> sites;
};

// Puts a site into one line of text, so that a failed comparison shows all its fields at once. The
// form is the one SiteCase expects.
std::string describe(const ScriptDocument& document, std::size_t id)
{
    const ValueSite& s = document.site(id);
    // The names are picked by the number of the kind, so their order must match the order of the
    // enum. A kind added elsewhere than at the same place would give a wrong name or read past the
    // array.
    const char* kinds[] = {"param", "config", "bpm", "event", "trigger"};
    return std::string(kinds[static_cast<int>(s.kind)]) + " " + s.name + " " + s.key + " " +
           std::to_string(s.component) + " " + std::to_string(s.ordinal) + " " + std::to_string(s.line) + ": " +
           std::string(document.text(id));
}

TEST(ScriptDocument, SitesPointAtTheValueInForceThroughTheReadersTraps)
{
    const std::vector<SiteCase> cases = {
        {"capitals are lowered, the text is not", "NAMESPACE Title\n{\n\tFLOAT Speed = 2.5E1;\n}\n",
         {"param title speed 0 0 3: 2.5E1"}},
        {"a TAB between two words joins them into one value",
         "namespace a\n{\nvector3 v = 1 2\t5 3\n}\n",
         {"param a v 0 0 3: 1", "param a v 1 0 3: 2\t5", "param a v 2 0 3: 3"}},
        {"a TAB joining type and key leaves nothing stored", "namespace a\n{\nfloat\tx = 1\n}\n", {}},
        {"the first definition of a parameter wins", "namespace a\n{\nint n = 1\nint n = 2\n}\nnamespace a\n{\nint n = 3\n}\n",
         {"param a n 0 0 3: 1"}},
        {"an unreadable value stores nothing", "namespace a\n{\nfloat x = abc\nfloat x = 4\n}\n", {"param a x 0 0 4: 4"}},
        {"a later block of the same name replaces the earlier",
         "event e\n{\ntime = 1\nlength = 2\n}\nevent e\n{\ntime = 3\n}\n", {"event e time 0 0 8: 3"}},
        {"the last setting of a block field wins, an unreadable one does not",
         "bpm b\n{\nbpm = 120\nbpm = 90\nbpm = fast\noffset = 5\n}\n",
         {"bpm b bpm 0 0 4: 90", "bpm b offset 0 0 6: 5"}},
        {"config: the last key wins, one that falls back to 100 has no site",
         "config\n{\nendtime = 5000\njumptime = 10\njumptime = 20\n}\nconfig\n{\nendtime = soon\nsong = A.ogg extra\n}\n",
         {"config  jumptime 0 0 5: 20", "config  song 0 0 10: A.ogg"}},
        {"triggers keep their line's place in the block, whatever the sorting",
         "trigger t\n{\n300 10\n100 20;\nbad 5\n200 30 more\n}\n",
         {"trigger t time 0 0 3: 300", "trigger t length 0 0 3: 10", "trigger t time 0 1 4: 100",
          "trigger t length 0 1 4: 20", "trigger t time 0 2 6: 200", "trigger t length 0 2 6: 30"}},
        {"a string spans all its words, blanks and all", "namespace a\n{\nstring s = Hello   World ;\n}\n",
         {"param a s 0 0 3: Hello   World"}},
        {"an empty string has an empty site after its =", "namespace a\n{\nstring s =\n}\n", {"param a s 0 0 3: "}},
        {"a misplaced = still reads the value", "namespace a\n{\nfloat x y 7\n}\n", {"param a x 0 0 3: 7"}},
        {"unknown blocks and resource blocks have no sites", "texture a.png\n{\nfilter = nearest\n}\n", {}},
    };
    LogCapture quiet;
    for (const SiteCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto loaded = load(c.script);
        std::vector<std::string> sites;
        // The ids are walked in rising order and the lists compared as a whole, so a site that is
        // missing, extra or out of order fails the case.
        for (std::size_t id = 0; id < loaded->document.siteCount(); ++id)
            sites.push_back(describe(loaded->document, id));
        EXPECT_EQ(sites, c.sites);
        EXPECT_EQ(storechecks::checkSites(loaded->document, loaded->params, loaded->sync, loaded->result.config), "");
    }
}

TEST(ScriptDocument, TriggerIndexFollowsTimeThenFileOrder)
{
    LogCapture quiet;
    const auto loaded = load("trigger t\n{\n200 1\n100 2\n200 3\n100 4\n}\n");
    std::vector<int> indices;
    // A trigger row has two sites, time and then length, so a step of 2 visits each row once by
    // its time.
    for (std::size_t id = 0; id < loaded->document.siteCount(); id += 2)
        indices.push_back(loaded->document.triggerIndex(id));
    // Sorted by time, with equal times in file order, the rows are 100 2, 100 4, 200 1, 200 3. The
    // first row of the file, 200 1, is therefore at index 2, and the others at 0, 3 and 1.
    EXPECT_EQ(indices, (std::vector<int>{2, 0, 3, 1}));
    ASSERT_NE(loaded->document.triggerBlock("t"), nullptr);
    EXPECT_EQ(loaded->document.triggerBlock("t")->openLine, 2);
    EXPECT_EQ(loaded->document.triggerBlock("t")->closeLine, 7);
}

} // namespace
