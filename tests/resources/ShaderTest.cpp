// Shader programs on a real GL context: pairing, the count mismatch, info logs, uniform and
// attribute look-ups, binding state, reload and the unused list.
#include "resources/ShaderManager.h"

#include "core/LoadProblems.h"
#include "support/GLTestContext.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace democore;

namespace {

// The closing slash is part of the contract: tests append file names straight to this path, as in
// dir + "b.fs".
std::string folder(const std::string& name)
{
    return std::string(FIXTURE_DIR) + "/shaders/" + name + "/";
}

// Starts at -1, which no program can have, so a query that fails cannot pass for 0, the value GL
// gives when no program is in use.
GLint currentProgram()
{
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return program;
}

// The manager is a singleton and outlives each test, so its programs are released both before and
// after the body. The context is a member: it exists before SetUp runs and is destroyed after
// TearDown, which lets both make GL calls.
class ShaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ctx.valid())
            GTEST_SKIP() << "no OpenGL context (run under xvfb-run)";
        // Not reached without a context, because GTEST_SKIP returns from SetUp.
        shaders.releaseAll();
    }
    void TearDown() override
    {
        // gtest runs TearDown even after a skip in SetUp, so the context has to be checked again
        // here.
        if (ctx.valid())
            shaders.releaseAll();
    }

    ShaderManager& shaders = ShaderManager::instance();
    GLTestContext ctx;
};

} // namespace

TEST_F(ShaderTest, PairsAreCompiledUnderTheirBaseName)
{
    LogCapture log;
    shaders.loadShaders(folder("pair"));
    // The whole log is compared, so the blank first and last entries and the numbering from #0
    // count as much as the names.
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"", "loadShaders()", "-------------", "shader #0: a",
                                                        "compiling shader a", "shader #1: b", "compiling shader b",
                                                        ""}));
    ASSERT_EQ(shaders.shaders().size(), 2u);
    for (const char* name : {"a", "b"}) {
        const Shader* shader = shaders.getShader(name);
        ASSERT_NE(shader, nullptr);
        EXPECT_EQ(shader->name(), name);
        GLint linked = 0;
        glGetProgramiv(shader->program(), GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE) << name;
        // Compiling and linking must leave both flags clear. A flag set during loading would hide
        // the program from the list of unused shaders.
        EXPECT_FALSE(shader->isBound());
        EXPECT_FALSE(shader->isUsed());
    }
}

// A mismatch is reported in two places: the error and the counts go to the log, the file names to
// standard output. The two are captured side by side and compared separately.
TEST_F(ShaderTest, CountMismatchLoadsNothing)
{
    struct Case {
        const char* dir;
        std::vector<std::string> log;
        std::string out;
    };
    const Case cases[] = {
        {"mismatch",
         {"Error! Vertex and fragment shader counts do not match!", "    2 vertex and 1 fragment shaders"},
         "   vertex shader filename: a.vs\n   vertex shader filename: b.vs\n   fragment shader filename: a.fs\n"},
        // A backup copy is listed with the vertex files and upsets the counts.
        {"backup",
         {"Error! Vertex and fragment shader counts do not match!", "    2 vertex and 1 fragment shaders"},
         "   vertex shader filename: a.vs\n   vertex shader filename: a.vs.bak\n   fragment shader filename: a.fs\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        LogCapture log;
        // gtest allows one stdout capture at a time, so each round must fetch its text before the
        // next round starts a new capture.
        testing::internal::CaptureStdout();
        shaders.loadShaders(folder(c.dir));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
        EXPECT_EQ(log.messages(), c.log);
        EXPECT_TRUE(shaders.shaders().empty());
        // Drops the load's lines, leaving the look-up's own message as the sole entry to compare.
        log.clear();
        EXPECT_EQ(shaders.getShader("a"), nullptr);
        EXPECT_EQ(log.messages(), std::vector<std::string>{"Cannot find shader a!"});
    }
}

TEST_F(ShaderTest, VertexFileWithoutItsFragmentPartnerIsNotLoaded)
{
    // a.vs a.fs b.vs c.fs: equal counts, but b has no b.fs and must not borrow c.fs.
    LogCapture log;
    const std::string dir = folder("unpaired");
    shaders.loadShaders(dir);
    // b still gets its number and title line, since the missing partner is noticed when its source
    // is opened. No "compiling shader b" line follows, and b is not registered.
    EXPECT_EQ(log.messages(), (std::vector<std::string>{
                                  "", "loadShaders()", "-------------", "shader #0: a", "compiling shader a",
                                  "shader #1: b", "Cannot open shader source file " + dir + "b.fs",
                                  "can't load b, not compiled, will not work, sky will fall etc", ""}));
    EXPECT_EQ(shaders.shaders().size(), 1u);
    EXPECT_EQ(shaders.shaders().count("a"), 1u);
}

TEST_F(ShaderTest, BrokenShaderPrintsItsInfoLogAndIsStillRegistered)
{
    LogCapture log;
    shaders.loadShaders(folder("broken"));
    const auto lines = log.messages();
    const auto title = std::find(lines.begin(), lines.end(), "output from fragment shader:");
    // Both assertions guard the dereference below: the title must exist and must have a line after
    // it.
    ASSERT_NE(title, lines.end());
    ASSERT_NE(title + 1, lines.end());
    // The wording comes from the GL driver, so the test looks just for "error" somewhere in the
    // line.
    EXPECT_NE((title + 1)->find("error"), std::string::npos) << *(title + 1);
    // The vertex stage compiles here, and a stage without trouble must not print a title.
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "output from vertex shader:"), lines.end());
    EXPECT_NE(shaders.getShader("broken"), nullptr);
}

TEST_F(ShaderTest, UniformAndAttributeLookUps)
{
    shaders.loadShaders(folder("pair"));
    Shader& a = *shaders.getShader("a");
    Shader& b = *shaders.getShader("b");
    // Created after loading, so the compile lines stay out of the comparisons below.
    LogCapture log;

    a.bind();
    EXPECT_EQ(static_cast<GLuint>(currentProgram()), a.program());
    EXPECT_TRUE(a.setUniform1f("brightness", 0.5f));
    EXPECT_TRUE(a.setUniform1i("image", 3));
    EXPECT_TRUE(a.setVertexAttrib1f("weight", 2.0f));
    EXPECT_TRUE(log.messages().empty());
    // Reads the value back from GL, which shows that the setter reached the program and did not
    // merely return true. 0.5 is exact in binary, so plain equality is enough.
    GLfloat brightness = 0.0f;
    glGetUniformfv(a.program(), a.getUniformLocation("brightness"), &brightness);
    EXPECT_EQ(brightness, 0.5f);

    EXPECT_FALSE(a.setUniform1i("tex0", 0));
    // tint is a uniform of b, as the call on b further down shows. Look-ups must stay within the
    // shader they are called on.
    EXPECT_FALSE(a.setUniform3f("tint", 1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(a.setVertexAttrib2f("nope", 1.0f, 2.0f));
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"Cannot find uniform variable tex0 in shader a",
                                                        "Cannot find uniform variable tint in shader a",
                                                        "Cannot find attrib nope in shader a"}));

    // a keeps its bound flag while b is in use: setting a's uniforms is not reported.
    log.clear();
    b.bind();
    EXPECT_TRUE(a.setUniform1f("brightness", 0.25f));
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(shaders.current(), &b);

    // After unbinding, b's setters warn and carry on.
    shaders.unbindShader();
    // Still true, because the result tells whether the name was found, not whether the shader was
    // bound.
    EXPECT_TRUE(b.setUniform3f("tint", 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(log.messages(),
              std::vector<std::string>{"trying to set uniforms or vertex attributes but shader b is not bound"});
}

TEST_F(ShaderTest, UnbindingWithNothingBoundStillResetsToFixedFunction)
{
    shaders.loadShaders(folder("pair"));
    // GL now has a program in use while the manager's record says none is bound. Unbinding must
    // complain about its record and yet reset GL; returning early after the message would leave
    // a's program current.
    glUseProgram(shaders.getShader("a")->program()); // in use behind the manager's back
    LogCapture log;
    shaders.unbindShader();
    EXPECT_EQ(log.messages(), std::vector<std::string>{"trying to unbind a shader when none are bound!"});
    EXPECT_EQ(currentProgram(), 0);

    shaders.bindShader("b");
    log.clear();
    shaders.unbindShader();
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(currentProgram(), 0);
    EXPECT_EQ(shaders.current(), nullptr);
    EXPECT_FALSE(shaders.getShader("b")->isBound());

    shaders.bindShader("missing");
    // The log was cleared before the successful unbind, which added nothing, so this is the only
    // line.
    EXPECT_EQ(log.messages(), std::vector<std::string>{"Cannot find shader missing!"});
}

TEST_F(ShaderTest, ReloadWhileBoundLeavesNoProgramCurrent)
{
    shaders.loadShaders(folder("pair"));
    shaders.getShader("a")->bind();
    // GL merely marks a program for deletion while it is in use. The release therefore has to make
    // program 0 current as well as forget its own pointer, or the old program would stay active.
    shaders.releaseAll();
    EXPECT_EQ(shaders.current(), nullptr);
    EXPECT_EQ(currentProgram(), 0);
    shaders.loadShaders(folder("pair"));
    EXPECT_EQ(shaders.current(), nullptr);
    EXPECT_EQ(currentProgram(), 0);
    // The shader is looked up afresh, since the object bound earlier belonged to the load that was
    // released. The new one starts with no use recorded.
    EXPECT_FALSE(shaders.getShader("a")->isUsed());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Loading again without a release replaces the programs and forgets the bound one.
    shaders.getShader("b")->bind();
    shaders.loadShaders(folder("pair"));
    EXPECT_EQ(shaders.current(), nullptr);
    EXPECT_EQ(shaders.shaders().size(), 2u);
}

TEST_F(ShaderTest, DumpUnusedShadersListsProgramsNeverBound)
{
    shaders.loadShaders(folder("pair"));
    // A second load adds to the first, so a, b and broken are all registered when the list is
    // made.
    shaders.loadShaders(folder("broken"));
    shaders.bindShader("b");
    // Use is remembered after unbinding: b is no longer bound but stays off the list.
    shaders.unbindShader();
    LogCapture log;
    shaders.dumpUnusedShaders();
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"", "ShaderManager::dumpUnusedShaders()",
                                                        "-------------------", "  unused shader: a",
                                                        "  unused shader: broken", ""}));
}

TEST_F(ShaderTest, CompileLinkAndFileErrorsAreKeptWithTheirFileAndTheLogStaysAsItWas)
{
    using Source = LoadProblems::Source;
    struct Case {
        const char* dir;
        // Each kept problem starts with one of these, in order; the driver's words follow.
        std::vector<std::string> starts;
        // May be empty: searching for an empty string succeeds at position 0, so such a case
        // checks just the start of the text.
        const char* driverWord;
    };
    const Case cases[] = {
        {"pair", {}, ""},
        {"broken", {"broken.fs: "}, "error"},
        {"unlinked", {"a (link): "}, "colour"},
        {"unpaired", {"b.fs: cannot be read, b not built"}, ""},
        {"mismatch", {": 2 vertex and 1 fragment shaders; every .vs needs its .fs"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        const std::string dir = folder(c.dir);
        std::vector<std::string> logWithout;
        {
            // The first load, without a problem list, gives the reference log. This capture ends
            // with the block, before the second load is captured.
            LogCapture log;
            shaders.loadShaders(dir);
            logWithout = log.messages();
        }
        LoadProblems problems;
        problems.add(Source::Script, "kept"); // a shader load leaves the script's share alone
        // Stands for a leftover of an earlier load. The next load must drop it while keeping the
        // script's entry, which stays at index 0.
        problems.add(Source::Shaders, "from the load before");
        LogCapture log;
        shaders.loadShaders(dir, &problems);
        EXPECT_EQ(log.messages(), logWithout);

        // At least, not exactly: a driver may report more than one problem for a file.
        ASSERT_GE(problems.problems().size(), 1u + c.starts.size());
        EXPECT_EQ(problems.problems()[0].text, "kept");
        for (std::size_t i = 0; i < c.starts.size(); ++i) {
            const auto& problem = problems.problems()[1 + i];
            EXPECT_EQ(problem.source, Source::Shaders);
            // rfind with position 0 can match only at the beginning, which makes it a starts-with
            // test.
            EXPECT_EQ(problem.text.rfind(dir + c.starts[i], 0), 0u) << problem.text;
            EXPECT_NE(problem.text.find(c.driverWord), std::string::npos) << problem.text;
        }
        if (c.starts.empty()) {
            // For a folder that loads without errors just "kept" may remain, which also proves
            // that the leftover shader entry is gone.
            EXPECT_EQ(problems.problems().size(), 1u);
        }
    }
}
