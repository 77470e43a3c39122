// One edit at a time, saved and read again: the file differs from the one read by exactly the
// value's text (or the one trigger line), the stores hold what a reload of it gives, and a text
// that does not fit its site changes nothing.
#include "editing/EditHistory.h"

#include "script/Params.h"
#include "script/ScriptLoader.h"
#include "support/LogCapture.h"
#include "support/ScriptStoreChecks.h"
#include "sync/SyncManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace democore;

namespace {

// CR LF and LF endings, tabs and spaces, a ';' after a value, a double blank inside a string and a
// value left empty all stand in one script, so an edit that tidied anything beyond its site would
// show in the byte comparisons. The tests search this text for exact pieces, such as the two lines
// of "hits", so a change here has to be carried into them.
const std::string Script =
    "config\r\n{\r\n\tsound = true\r\n\tsong = track.ogg\r\n\tendtime = 199000\r\n}\r\n"
    "bpm music\n{\n    bpm = 120.0\n    offset = 0\n}\n"
    "namespace title\n{\n"
    "\tfloat speed = 0.0058\n"
    "\tint count = 12\n"
    "\tbool glow = true\n"
    "\tblendmode blend = gl_one\n"
    "\tvector3 pos = 0.0 -0.3 1.0\n"
    "\trange spread = 1 2\n"
    "\tcolor3 tint = 0.55 0.75 1.0\n"
    "\tcolor4 fog = 0.1 0.2 0.3 0.4;\n"
    "\tstring words = Hello  there\n"
    "\tstring empty =\n"
    "}\n"
    "event fade\n{\n\ttime = 5000\n\tlength = 2000\n}\n"
    "trigger hits\n{\n\t100 50\n\t300 50\n}\n"
    "trigger none\n  {\n  }\n";

// A fresh load of Script with a history over it, and the config the sink keeps up to date.
struct Fixture {
    Params params;
    SyncManager sync;
    ScriptLoadResult result;
    ScriptDocument document;
    // Declared last, so it is destroyed before the document and the stores it was built over. A
    // Fixture has to stay where it was made, because the config sink captures its address.
    std::unique_ptr<EditHistory> history;

    explicit Fixture(const std::string& bytes = Script)
    {
        ScriptLoader loader;
        document = ScriptDocument::load("test.txt", bytes, loader, params, sync, &result);
        history = std::make_unique<EditHistory>(document, params, sync);
        // The history is given params and sync but no config, so config edits arrive through this
        // sink. Without it result.config would keep the loaded values and no longer match a reload
        // after such an edit.
        history->setConfigSink([this](const ScriptConfig& c) { storechecks::merge(result.config, c); });
    }

    std::optional<std::size_t> site(ValueSite::Kind kind, const std::string& name, const std::string& key,
                                    int component = 0, int ordinal = 0) const
    {
        // Takes the first live site on which all five fields agree. The component picks a part of
        // a vector and the ordinal a line of a trigger list: "pos" with component 1 is the -0.3,
        // and the length in "hits" with ordinal 1 is the 50 after 300.
        for (std::size_t id = 0; id < document.siteCount(); ++id) {
            const ValueSite& s = document.site(id);
            if (document.isLive(id) && s.kind == kind && s.name == name && s.key == key && s.component == component &&
                s.ordinal == ordinal)
                return id;
        }
        return std::nullopt;
    }

    // What the stores hold equals what a reload of the document's bytes gives.
    void expectSameAsReload() const
    {
        // The reload goes into empty stores, so nothing left in the edited ones can hide a
        // difference. The compare functions return a text, and an empty one means equal.
        Params params2;
        SyncManager sync2;
        const ScriptLoadResult again = ScriptLoader().loadText("test.txt", document.bytes(), params2, sync2);
        EXPECT_EQ(storechecks::compareParams(params, params2), "");
        EXPECT_EQ(storechecks::compareSync(sync, sync2), "");
        EXPECT_EQ(storechecks::compareConfig(result.config, again.config), "");
    }
};

using Kind = ValueSite::Kind;

struct ValueCase {
    const char* what;
    Kind kind;
    std::string name;
    std::string key;
    int component;
    int ordinal;
    std::string newText;
};

TEST(DocumentEdit, EachValueTypeChangesExactlyItsTextAndTheStoreAsAReloadWould)
{
    // The case that sets a trigger's time to 400 puts the first line of "hits" behind the one at
    // 300 in time, yet the expected file keeps the line where it is: only the number changes,
    // while the store has to match a reload.
    const std::vector<ValueCase> cases = {
        {"float", Kind::Param, "title", "speed", 0, 0, "0.25"},
        {"int", Kind::Param, "title", "count", 0, 0, "-40"},
        {"bool", Kind::Param, "title", "glow", 0, 0, "false"},
        {"blendmode", Kind::Param, "title", "blend", 0, 0, "gl_src_alpha"},
        {"vector3 component", Kind::Param, "title", "pos", 1, 0, "1e-3"},
        {"range component", Kind::Param, "title", "spread", 1, 0, "7.5"},
        {"color3 component", Kind::Param, "title", "tint", 2, 0, "0"},
        {"color4 component before a ';'", Kind::Param, "title", "fog", 3, 0, "1"},
        {"string, written in capitals", Kind::Param, "title", "words", 0, 0, "Good  Bye now"},
        {"empty string", Kind::Param, "title", "empty", 0, 0, "filled"},
        {"config bool", Kind::Config, "", "sound", 0, 0, "FALSE"},
        {"config song", Kind::Config, "", "song", 0, 0, "other.ogg"},
        {"config int", Kind::Config, "", "endtime", 0, 0, "1000"},
        {"bpm", Kind::Bpm, "music", "bpm", 0, 0, "128.5"},
        {"bpm offset", Kind::Bpm, "music", "offset", 0, 0, "-20"},
        {"event time", Kind::Event, "fade", "time", 0, 0, "6000"},
        {"event length", Kind::Event, "fade", "length", 0, 0, "0"},
        {"trigger time, moving past the next", Kind::Trigger, "hits", "time", 0, 0, "400"},
        {"trigger length", Kind::Trigger, "hits", "length", 0, 1, "75"},
    };
    LogCapture quiet;
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        const auto site = f.site(c.kind, c.name, c.key, c.component, c.ordinal);
        ASSERT_TRUE(site);
        // Copied before the edit, while its positions still fit Script, because the expected bytes
        // are made from Script with this span.
        const RawSpan span = f.document.site(*site).span;
        const auto paramsRevision = f.params.revision();
        const auto syncRevision = f.sync.revision();
        ASSERT_TRUE(f.history->setText(*site, c.newText));
        std::string expected = Script;
        // An empty value has a span of size 0 right after its "=", so there is nothing to replace.
        // The text goes in with a blank before it, and "string empty =" becomes "string empty =
        // filled".
        if (span.size() == 0)
            expected.replace(span.begin, 0, " " + c.newText);
        else
            expected.replace(span.begin, span.size(), c.newText);
        EXPECT_EQ(f.document.bytes(), expected);
        // Words written right after an "=" carry the blank before them.
        EXPECT_EQ(f.document.text(*site), (span.size() == 0 ? " " : "") + c.newText);
        f.expectSameAsReload();
        EXPECT_EQ(storechecks::checkSites(f.document, f.params, f.sync, f.result.config), "");
        // The view of the changed store redraws.
        if (c.kind == Kind::Param) {
            // Only a different number is asked for, not by how much it grew. Config edits have no
            // revision to compare here.
            EXPECT_NE(f.params.revision(), paramsRevision);
        } else if (c.kind != Kind::Config) {
            EXPECT_NE(f.sync.revision(), syncRevision);
        }
    }
}

TEST(DocumentEdit, AValueIsWrittenAsTheShortestTextThatReadsBackTheSame)
{
    LogCapture quiet;
    Fixture f;
    const auto speed = f.site(Kind::Param, "title", "speed");
    ASSERT_TRUE(speed);
    // In float the sum rounds to the same value as 0.3f, so the short text "0.3" reads back to
    // exactly this number and no further digits are needed.
    ASSERT_TRUE(f.history->setValue(*speed, 0.1f + 0.2f));
    EXPECT_EQ(f.document.text(*speed), "0.3");
    EXPECT_EQ(f.params.getFloat("title", "speed"), 0.1f + 0.2f);
    const auto blend = f.site(Kind::Param, "title", "blend");
    // The value is unsigned, as a blend mode site wants it, and is written as its name rather than
    // as a number.
    ASSERT_TRUE(f.history->setValue(*blend, 0x303u));
    EXPECT_EQ(f.document.text(*blend), "gl_one_minus_src_alpha");
    f.expectSameAsReload();
}

TEST(DocumentEdit, ATextOrValueThatDoesNotFitChangesNothing)
{
    struct Case {
        Kind kind;
        std::string name;
        std::string key;
        std::string text;
    };
    // Some texts are refused for their range: 1e50 is beyond a float, whose limit is about 3.4e38,
    // and 99999999999 is beyond a 32 bit int. Others are refused for what the site takes: a string
    // may hold single blanks inside but no line feed, tab or leading blank, and the song must be
    // one word.
    const std::vector<Case> cases = {
        {Kind::Param, "title", "speed", "fast"},   {Kind::Param, "title", "speed", "1.5x"},
        {Kind::Param, "title", "speed", "1e50"},   {Kind::Param, "title", "speed", "1 2"},
        {Kind::Param, "title", "speed", ""},       {Kind::Param, "title", "speed", "1;"},
        {Kind::Param, "title", "count", "2.5"},    {Kind::Param, "title", "count", "99999999999"},
        {Kind::Param, "title", "glow", "yes"},     {Kind::Param, "title", "blend", "gl_src_color"},
        {Kind::Param, "title", "words", "two\nlines"}, {Kind::Param, "title", "words", " padded"},
        {Kind::Param, "title", "words", "tab\there"},  {Kind::Config, "", "song", "two words"},
        {Kind::Event, "fade", "time", "}"},        {Kind::Trigger, "hits", "time", "#100"},
        {Kind::Param, "title", "words", std::string(SiteText::MaxTextBytes + 1, 'a')},
    };
    LogCapture quiet;
    // One fixture serves all the cases. Since a refused edit leaves no trace, the bytes must still
    // equal Script and the history must still have no steps after each of them.
    Fixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " \"" + c.text.substr(0, 20) + "\"");
        const auto site = f.site(c.kind, c.name, c.key);
        ASSERT_TRUE(site);
        EXPECT_FALSE(f.history->setText(*site, c.text));
        EXPECT_EQ(f.document.bytes(), Script);
        EXPECT_EQ(f.history->steps(), 0u);
    }
    // Values of another type, or not finite, are refused too.
    const auto speed = f.site(Kind::Param, "title", "speed");
    // An int is not converted for a float site, even though 3 would fit it as a number.
    EXPECT_FALSE(f.history->setValue(*speed, 3));
    EXPECT_FALSE(f.history->setValue(*speed, std::numeric_limits<float>::infinity()));
    // This is the number behind gl_src_color, which was refused as a text above, so a value cannot
    // get in where its name cannot.
    EXPECT_FALSE(f.history->setValue(*f.site(Kind::Param, "title", "blend"), 0x300u));
    EXPECT_EQ(f.document.bytes(), Script);
    f.expectSameAsReload();
}

TEST(DocumentEdit, TriggerLinesComeAndGoInTheirBlocksIndentation)
{
    struct Case {
        const char* what;
        std::string list;
        Trigger trigger;
        std::string lines;  // what the block's body becomes
    };
    const std::vector<Case> cases = {
        {"between two", "hits", {200, 10}, "\t100 50\n\t200 10\n\t300 50\n"},
        {"before the first", "hits", {50, 10}, "\t50 10\n\t100 50\n\t300 50\n"},
        {"after the last, equal time", "hits", {300, 10}, "\t100 50\n\t300 50\n\t300 10\n"},
    };
    LogCapture quiet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        const auto added = f.history->addTrigger(c.list, c.trigger);
        ASSERT_TRUE(added);
        std::string expected = Script;
        // The two lines are 8 characters each with their tab and line feed, hence the 16.
        expected.replace(expected.find("\t100 50\n\t300 50\n"), 16, c.lines);
        EXPECT_EQ(f.document.bytes(), expected);
        f.expectSameAsReload();
        EXPECT_EQ(storechecks::checkSites(f.document, f.params, f.sync, f.result.config), "");
        // Taken out again, the file is as it was.
        ASSERT_TRUE(f.history->removeTrigger(*added));
        EXPECT_EQ(f.document.bytes(), Script);
        f.expectSameAsReload();
    }

    Fixture f;
    // An empty block has no line to copy the indentation from. The new line takes the two blanks
    // of the braces and adds a tab.
    ASSERT_TRUE(f.history->addTrigger("none", {5, 6}));
    EXPECT_NE(f.document.bytes().find("trigger none\n  {\n  \t5 6\n  }\n"), std::string::npos);
    f.expectSameAsReload();
    // The line is named by its length site here, and the whole line still goes, not just that
    // number.
    const auto first = f.site(Kind::Trigger, "hits", "length", 0, 0);
    ASSERT_TRUE(f.history->removeTrigger(*first));
    EXPECT_NE(f.document.bytes().find("trigger hits\n{\n\t300 50\n}\n"), std::string::npos);
    f.expectSameAsReload();
    EXPECT_EQ(storechecks::checkSites(f.document, f.params, f.sync, f.result.config), "");
    // A list the script does not have is refused, not created.
    EXPECT_FALSE(f.history->addTrigger("missing", {1, 1}));
}

TEST(DocumentEdit, ALineAddedAtTheEndOfAFileWithoutAFinalNewlineGoesAwayToTheByte)
{
    const std::vector<std::string> scripts = {
        "trigger t\r\n{\r\n\t10 5",     // the block never closes, the file ends without a line feed
        "trigger t\r\n{\r\n\t10 5\r",   // ...or with a lone CR
        "trigger t\n{\n",               // an empty block cut short
    };
    LogCapture quiet;
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        Fixture f(script);
        // In the first script "10 5" has no line end, so the new line needs more bytes than its
        // own text to stand apart from it. Those extra bytes have to go again with the trigger, or
        // the file would not return to what it was.
        const auto added = f.history->addTrigger("t", {20, 5});
        ASSERT_TRUE(added);
        f.expectSameAsReload();
        EXPECT_EQ(storechecks::checkSites(f.document, f.params, f.sync, f.result.config), "");
        // The way back is tried twice, by undo and by removing the trigger after a redo. The id in
        // added has to stay valid through both steps.
        ASSERT_TRUE(f.history->undo());
        EXPECT_EQ(f.document.bytes(), script);
        ASSERT_TRUE(f.history->redo());
        ASSERT_TRUE(f.history->removeTrigger(*added));
        EXPECT_EQ(f.document.bytes(), script);
        f.expectSameAsReload();
    }
}

TEST(DocumentEdit, AScriptWithErrorsIsEditedAndSavedWithItsBrokenLinesAsTheyWere)
{
    const std::string broken = "namespace a\n{\n\tfloat x = 1\n\tfloat\ty = 2\n\tnonsense here\n}\n}\n"
                               "event e\n\ttime = 5\n{\nlength = 3\n";
    LogCapture quiet;
    Fixture f(broken);
    // Makes sure that the loader does object to this script; otherwise the test would say nothing
    // about broken lines.
    EXPECT_FALSE(f.result.problems.problems().empty());
    const auto x = f.site(Kind::Param, "a", "x");
    ASSERT_TRUE(x);
    ASSERT_TRUE(f.history->setText(*x, "2"));
    std::string expected = broken;
    // The first "= 1" in the text belongs to x, and two characters on from it is the digit itself.
    expected.replace(expected.find("= 1") + 2, 1, "2");
    EXPECT_EQ(f.document.bytes(), expected);
    f.expectSameAsReload();
}

} // namespace
