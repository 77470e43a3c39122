// The live GL object count against a real context: every kind goes up by the objects made and
// back down when they are deleted, a live name beyond a gap of dead ones is still found, and
// the stats file holds one whole line, rewritten only once its interval has passed.
#include "developer/GLObjectCount.h"
#include "developer/GLStatsFile.h"

#include "support/GLTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace democore;

namespace {

class GLObjectCountTest : public ::testing::Test {
protected:
    void SetUp() override { REQUIRE_GL(ctx); }
    GLTestContext ctx{64, 64};
};

struct Kind {
    const char* name;
    int GLObjectCount::*field;
    std::function<GLuint()> make;
    std::function<void(GLuint)> remove;
};

// A generated name becomes an object of its kind once it is bound.
template <typename Gen, typename Bind>
GLuint makeBound(Gen gen, Bind bind, GLenum target)
{
    GLuint n = 0;
    gen(1, &n);
    bind(target, n);
    bind(target, 0);
    return n;
}

const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> table = {
        {"texture", &GLObjectCount::textures, [] { return makeBound(glGenTextures, glBindTexture, GL_TEXTURE_2D); },
         [](GLuint n) { glDeleteTextures(1, &n); }},
        {"program", &GLObjectCount::programs, [] { return glCreateProgram(); }, [](GLuint n) { glDeleteProgram(n); }},
        {"shader", &GLObjectCount::shaders, [] { return glCreateShader(GL_FRAGMENT_SHADER); },
         [](GLuint n) { glDeleteShader(n); }},
        {"buffer", &GLObjectCount::buffers, [] { return makeBound(glGenBuffers, glBindBuffer, GL_ARRAY_BUFFER); },
         [](GLuint n) { glDeleteBuffers(1, &n); }},
        {"framebuffer", &GLObjectCount::framebuffers,
         [] { return makeBound(glGenFramebuffers, glBindFramebuffer, GL_FRAMEBUFFER); },
         [](GLuint n) { glDeleteFramebuffers(1, &n); }},
        {"renderbuffer", &GLObjectCount::renderbuffers,
         [] { return makeBound(glGenRenderbuffers, glBindRenderbuffer, GL_RENDERBUFFER); },
         [](GLuint n) { glDeleteRenderbuffers(1, &n); }},
    };
    return table;
}

} // namespace

TEST_F(GLObjectCountTest, EveryKindCountsWhatIsMadeAndDeleted)
{
    constexpr int Made = 5;
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        const GLObjectCount before = GLObjectCount::take();
        std::vector<GLuint> names;
        for (int i = 0; i < Made; ++i)
            names.push_back(kind.make());
        const GLObjectCount during = GLObjectCount::take();
        EXPECT_EQ(during.*kind.field, before.*kind.field + Made);
        // Only its own kind moved.
        GLObjectCount others = during;
        others.*kind.field = before.*kind.field;
        others.highestName = before.highestName;
        GLObjectCount expectedOthers = before;
        EXPECT_EQ(others, expectedOthers);
        for (GLuint name : names)
            EXPECT_LE(name, during.highestName);

        for (GLuint name : names)
            kind.remove(name);
        EXPECT_EQ(GLObjectCount::take(), before);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Objects made and freed below a live one leave a gap of dead names. A short gap is passed over
// whatever the driver does; a long one (the driver hands out ever higher names, as Mesa does
// for shaders, so every reload moves the live programs up) must not end the scan either.
TEST_F(GLObjectCountTest, ALiveNameBeyondAGapIsCounted)
{
    struct Case {
        const char* name;
        std::size_t kind;
        int gap;
    };
    const Case cases[] = {
        {"textures, short gap", 0, 200},
        {"shaders, gap longer than the dead run", 2, static_cast<int>(GLObjectCount::DeadRun) + 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Kind& kind = kinds()[c.kind];
        const int before = GLObjectCount::take().*kind.field;
        std::vector<GLuint> gap;
        for (int i = 0; i < c.gap; ++i)
            gap.push_back(kind.make());
        const GLuint last = kind.make();
        for (GLuint name : gap)
            kind.remove(name);
        const GLObjectCount count = GLObjectCount::take();
        EXPECT_EQ(count.*kind.field, before + 1);
        EXPECT_GE(count.highestName, last);
        kind.remove(last);
        EXPECT_EQ(GLObjectCount::take().*kind.field, before);
    }
}

TEST_F(GLObjectCountTest, StatsFileHoldsOneLineRewrittenEachInterval)
{
    const std::string path = (std::filesystem::current_path() / "gl-stats.txt").string();
    GLStatsFile stats(path, 1000);
    auto read = [&] {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    };

    // The heap in use in KB, between the times and the counts.
    auto heapKb = [](const std::string& line) {
        const std::size_t at = line.find(" heap=");
        const std::size_t end = line.find(' ', at + 1);
        return at == std::string::npos ? -2L : std::stol(line.substr(at + 6, end - at - 6));
    };

    EXPECT_TRUE(stats.update(5000, 1200)); // the first frame writes at once
    std::vector<std::string> lines = read();
    ASSERT_EQ(lines.size(), 1u);
    const long heapBefore = heapKb(lines[0]);
    EXPECT_EQ(lines[0], "real=5000 demo=1200 heap=" + std::to_string(heapBefore) + " " + stats.last().line());
    EXPECT_GT(heapBefore, 0);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    const Kind& texture = kinds().front();
    const GLuint made = texture.make();
    // Held, as a leak would be: the heap figure grows by it.
    const std::vector<char> held(8 << 20, 'x');
    // Within the interval the file stays as it was, whatever changed.
    EXPECT_FALSE(stats.update(5999, 1300));
    EXPECT_EQ(read(), lines);
    EXPECT_TRUE(stats.update(6000, 1400));
    lines = read();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("real=6000 demo=1400 heap=", 0), 0u) << lines[0];
    EXPECT_GE(heapKb(lines[0]), heapBefore + 8 * 1024 - 64) << lines[0];
    EXPECT_NE(lines[0].find("textures=" + std::to_string(stats.last().textures) + " "), std::string::npos);
    EXPECT_EQ(held.back(), 'x');
    texture.remove(made);
    // A real clock that went back (restarted) writes at once.
    EXPECT_TRUE(stats.update(10, 1500));
}

TEST(GLObjectCountLine, NamesEveryKind)
{
    GLObjectCount count;
    count.textures = 1;
    count.programs = 2;
    count.shaders = 3;
    count.buffers = 4;
    count.framebuffers = 5;
    count.renderbuffers = 6;
    count.highestName = 7;
    EXPECT_EQ(count.line(), "textures=1 programs=2 shaders=3 buffers=4 framebuffers=5 renderbuffers=6 highest=7");
}
