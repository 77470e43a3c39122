// Texture manager on a real GL context: the upload path by size and settings, upload/retain,
// texture units, decoding a graphics folder, and the unused-texture list.
#include "resources/TextureManager.h"

#include "app/System.h"
#include "resources/FBOManager.h"
#include "support/GLTestContext.h"
#include "support/LogCapture.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

using namespace democore;

namespace {

const std::string graphics = std::string(FIXTURE_DIR) + "/graphics/";

// Filters and wrap modes of one texture, with the widths of levels 0 and 1. GL reports width 0 for
// a level that was never defined, so width1 tells whether a mipmap chain exists.
struct TextureState {
    GLint minFilter = 0;
    GLint magFilter = 0;
    GLint wrapS = 0;
    GLint wrapT = 0;
    GLint width0 = 0;
    GLint width1 = 0;
};

// Binds the texture on the active unit and leaves it bound. A test that cares about the binding
// must read it first or bind again afterwards.
TextureState readState(GLuint name)
{
    TextureState state;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &state.minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &state.magFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &state.wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &state.wrapT);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &state.width0);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &state.width1);
    return state;
}

// Sets just these two fields; upload, retain and the rest keep their defaults.
TextureSettings settingsWith(bool linear, bool mipmap)
{
    TextureSettings s;
    s.linearFilter = linear;
    s.mipmap = mipmap;
    return s;
}

// The manager is a singleton, so images, settings and textures are cleared around each test. Names
// such as "pic" can then be reused, and the upload counts in the log start from nothing.
class TextureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ctx.valid())
            GTEST_SKIP() << "no OpenGL context (run under xvfb-run)";
        TextureManager::instance().clear();
    }
    void TearDown() override { TextureManager::instance().clear(); }

    TextureManager& textures = TextureManager::instance();
    GLTestContext ctx{320, 200};
};

} // namespace

// Two upload paths are told apart by their results. The square sizes from 32 to 1024 in this
// table, without mipmaps asked for, get a single level with the filter from the settings. The
// other cases get a mipmap chain and fixed filters, whatever linearFilter says.
TEST_F(TextureTest, UploadPathFollowsSizeAndSettings)
{
    struct Case {
        const char* label;
        int width;
        int height;
        TextureSettings settings;
        GLint minFilter;
        GLint magFilter;
        bool mipmapped;
    };
    const Case cases[] = {
        {"256 square, defaults", 256, 256, {}, GL_LINEAR, GL_LINEAR, false},
        {"32 square", 32, 32, {}, GL_LINEAR, GL_LINEAR, false},
        {"1024 square", 1024, 1024, {}, GL_LINEAR, GL_LINEAR, false},
        {"64 square, nearest", 64, 64, settingsWith(false, false), GL_NEAREST, GL_NEAREST, false},
        {"2048 square is not in the direct list", 2048, 2048, {}, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, true},
        {"128 square with mipmaps asked for", 128, 128, settingsWith(true, true), GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR,
         true},
        {"not square", 512, 256, {}, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, true},
        {"odd size, nearest ignored", 100, 60, settingsWith(false, false), GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Without this the image of the previous case would be counted too, and the log would not
        // say "uploaded 1 textures".
        textures.clear();
        textures.addImage("t", createBlankImage(c.width, c.height));
        // Settings may come after the image, as here, or before it, as in UploadAndRetainSettings.
        // They take effect in uploadTextures.
        textures.addTextureSettings("t", c.settings);
        LogCapture log;
        textures.uploadTextures();

        // Thousands of bytes, rounded down, and for the base size alone: 256 x 256 x 4 = 262144
        // gives 262k. Mipmap levels are not added, so 2048 x 2048 is reported as 16777k.
        const long long kilobytes = static_cast<long long>(c.width) * c.height * 4 / 1000;
        EXPECT_EQ(log.messages(), (std::vector<std::string>{"uploading textures to OpenGL",
                                                            "uploaded 1 textures, total video memory usage: " +
                                                                std::to_string(kilobytes) + "k"}));
        const Texture* texture = textures.getTexture("t");
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->settings(), c.settings);
        const TextureState state = readState(texture->glName());
        EXPECT_EQ(state.minFilter, c.minFilter);
        EXPECT_EQ(state.magFilter, c.magFilter);
        EXPECT_EQ(state.wrapS, GL_CLAMP_TO_EDGE);
        EXPECT_EQ(state.wrapT, GL_CLAMP_TO_EDGE);
        if (c.mipmapped) {
            // The width of level 0 is not compared on this path, because GLU may rescale a size
            // such as 100 x 60 to powers of two.
            EXPECT_GT(state.width1, 0);
        } else {
            EXPECT_EQ(state.width0, c.width);
            EXPECT_EQ(state.width1, 0);
        }
        // Pixels are freed after the upload, the size stays.
        const Image& image = textures.getImage("t");
        EXPECT_TRUE(image.pixels.empty());
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// Render targets go up black through the mipmap path; every level must be what GLU would build.
TEST_F(TextureTest, BlackImagesGetTheMipmapChainGluWouldBuild)
{
    // Collects the pixels of each level from 0 upwards and stops at the first one GL reports as
    // having no size, which is the loop's only exit. Rows of RGBA bytes are multiples of four
    // long, so the default pack alignment adds no padding.
    const auto levels = [](GLuint name) {
        std::vector<std::vector<std::uint8_t>> out;
        glBindTexture(GL_TEXTURE_2D, name);
        for (GLint level = 0;; ++level) {
            GLint w = 0;
            GLint h = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
            if (w == 0 || h == 0)
                return out;
            // Filled with a value other than black, so a level that glGetTexImage failed to write
            // would show as a difference.
            out.emplace_back(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u, 0xAB);
            glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, out.back().data());
        }
    };
    // The chains have 12, 9 and 4 levels. In 256 x 64 the short side reaches 1 first and must stay
    // there while the long side goes on halving; 1 x 8 starts in that state and runs 1x8, 1x4,
    // 1x2, 1x1.
    for (const auto& [width, height] : {std::pair{2048, 2048}, std::pair{256, 64}, std::pair{1, 8}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        textures.clear();
        textures.addImage("target", createBlankImage(width, height));
        textures.uploadTextures();
        const auto uploaded = levels(textures.getTexture("target")->glName());

        GLuint reference = 0;
        glGenTextures(1, &reference);
        glBindTexture(GL_TEXTURE_2D, reference);
        // Value-initialised, hence zero in all four channels, alpha included.
        const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
        gluBuild2DMipmaps(GL_TEXTURE_2D, 4, width, height, GL_RGBA, GL_UNSIGNED_BYTE, zeros.data());
        const auto expected = levels(reference);
        glDeleteTextures(1, &reference);
        EXPECT_EQ(uploaded.size(), expected.size());
        // Compared inside EXPECT_TRUE, so a mismatch does not print the pixel data. The level
        // counts are checked separately above and do get printed.
        EXPECT_TRUE(uploaded == expected);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(TextureTest, FirstImageRowBecomesFirstTextureRow)
{
    Image image = createBlankImage(32, 32);
    for (int x = 0; x < 32; ++x)
        image.pixels[static_cast<std::size_t>(x * 4)] = 255; // top row red
    textures.addImage("rows", std::move(image));
    textures.uploadTextures();

    std::vector<std::uint8_t> read(32 * 32 * 4);
    glBindTexture(GL_TEXTURE_2D, textures.getTexture("rows")->glName());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
    EXPECT_EQ(read[0], 255);
    // 32 * 31 * 4 = 3968 is the first byte of the last row. It would read 255, and read[0] would
    // be 0, if the upload turned the picture over.
    EXPECT_EQ(read[32 * 31 * 4], 0);
}

// The two flags are independent. Pixels stay in memory exactly when retain is set, even if nothing
// was uploaded, and a texture exists exactly when upload is set.
TEST_F(TextureTest, UploadAndRetainSettings)
{
    struct Case {
        bool upload;
        bool retain;
    };
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << "upload " << c.upload << " retain " << c.retain);
        textures.clear();
        TextureSettings settings;
        settings.upload = c.upload;
        settings.retain = c.retain;
        textures.addTextureSettings("pic", settings);
        textures.addImage("pic", createBlankImage(64, 64));
        LogCapture log;
        textures.uploadTextures();
        // 64 x 64 x 4 = 16384 bytes, reported as 16k. An image that is not uploaded adds nothing
        // to the count or to the memory.
        EXPECT_TRUE(log.contains(std::string("uploaded ") + (c.upload ? "1" : "0") +
                                 " textures, total video memory usage: " + (c.upload ? "16" : "0") + "k"));
        EXPECT_EQ(textures.hasTexture("pic"), c.upload);
        EXPECT_EQ(textures.getImage("pic").pixels.size(), c.retain ? 64u * 64u * 4u : 0u);

        log.clear();
        // The image is known in all four cases, so the complaint here is about the missing
        // texture, not about an unknown name.
        textures.bindTexture("pic", GL_TEXTURE0);
        if (c.upload)
            EXPECT_TRUE(log.messages().empty());
        else
            EXPECT_EQ(log.messages(), std::vector<std::string>{"trying to bind texture pic that does not exist!"});
    }
}

TEST_F(TextureTest, BindingChecksTheUnit)
{
    textures.addImage("pic", createBlankImage(32, 32));
    textures.uploadTextures();
    const GLuint name = textures.getTexture("pic")->glName();

    struct Case {
        // Distance from GL_TEXTURE0. Signed, so that a unit just below the first can be tried; the
        // message must print it as -1 and not as a huge unsigned number.
        long long offset;
        const char* line;
    };
    // 7 and 8 fix the upper edge: units 0 to 7 are accepted.
    const Case cases[] = {
        {8, "trying to bind texture pic to an invalid texture unit <<8!"},
        {-1, "trying to bind texture pic to an invalid texture unit <<-1!"},
        {7, nullptr},
        {0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        // A known starting point: unit 3 active with nothing bound to it. A refused call must
        // leave both untouched, which is checked below.
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_2D, 0);
        LogCapture log;
        textures.bindTexture("pic", static_cast<unsigned int>(GL_TEXTURE0 + c.offset));
        GLint active = 0;
        GLint bound = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        // Answers for the active unit, so after an accepted call it shows the binding of the unit
        // that was asked for.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        if (c.line) {
            EXPECT_EQ(log.messages(), std::vector<std::string>{c.line});
            EXPECT_EQ(active, GL_TEXTURE3);
            EXPECT_EQ(bound, 0);
        } else {
            EXPECT_TRUE(log.messages().empty());
            EXPECT_EQ(active, GL_TEXTURE0 + c.offset);
            EXPECT_EQ(static_cast<GLuint>(bound), name);
            EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        }
    }
    EXPECT_TRUE(textures.getTexture("pic")->used());
}

TEST_F(TextureTest, FilterChangeOnlyWhenSettingsDifferAndActsOnPreviousBinding)
{
    textures.addImage("linear_a", createBlankImage(32, 32));
    textures.addImage("linear_b", createBlankImage(32, 32));
    textures.addImage("sharp", createBlankImage(32, 32));
    textures.addTextureSettings("sharp", settingsWith(false, false));
    textures.uploadTextures();
    const GLuint a = textures.getTexture("linear_a")->glName();
    const GLuint b = textures.getTexture("linear_b")->glName();

    textures.bindTexture("linear_a", GL_TEXTURE0);
    // A filter that differs from the one linear_b's settings ask for. It would be overwritten if
    // the next bind issued a filter change, because a is still the bound texture at that moment.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST); // marker on a
    textures.bindTexture("linear_b", GL_TEXTURE0);
    EXPECT_EQ(readState(a).minFilter, GL_NEAREST_MIPMAP_NEAREST) << "equal settings issue no filter change";

    // readState left a bound. Without binding b again, the filter change made for "sharp" would
    // land on a.
    glBindTexture(GL_TEXTURE_2D, b);
    textures.bindTexture("sharp", GL_TEXTURE0);
    // The change is made before the new texture is bound, so it lands on the one bound before.
    EXPECT_EQ(readState(b).minFilter, GL_NEAREST);
    EXPECT_EQ(readState(b).magFilter, GL_NEAREST);
}

// Filters and wrap modes belong to the texture object, not to the unit. To restore them the reset
// has to work on each texture while it is still bound, and only then let go of it.
TEST_F(TextureTest, ResetTextureUnitsLeavesEveryUnitNeutral)
{
    for (const char* name : {"u0", "u1", "u2"}) {
        textures.addImage(name, createBlankImage(32, 32));
        textures.addTextureSettings(name, settingsWith(false, false));
    }
    textures.uploadTextures();
    textures.bindTexture("u0", GL_TEXTURE0);
    textures.bindTexture("u1", GL_TEXTURE1);
    textures.bindTexture("u2", GL_TEXTURE2);
    textures.resetTextureUnits();

    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    for (int u = 0; u < 8; ++u) {
        SCOPED_TRACE(u);
        // glIsEnabled answers for the active unit, so each unit must be selected before it is
        // asked.
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + u));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    }
    for (const char* name : {"u0", "u1", "u2"}) {
        const TextureState state = readState(textures.getTexture(name)->glName());
        // These 32-pixel textures were uploaded with nearest filtering and clamped edges, so all
        // four values below can only come from the reset.
        EXPECT_EQ(state.minFilter, GL_LINEAR);
        EXPECT_EQ(state.magFilter, GL_LINEAR);
        EXPECT_EQ(state.wrapS, GL_REPEAT);
        EXPECT_EQ(state.wrapT, GL_REPEAT);
    }
}

TEST_F(TextureTest, LoadImagesDecodesPicturesAndReportsTheRest)
{
    int total = 0;
    int done = 0;
    // The callbacks refer to local variables while the manager outlives the test, which is why
    // they are replaced with empty ones at the end.
    textures.setProgress({[&total](int steps) { total += steps; }, [&done](int steps) { done += steps; }});
    LogCapture log;
    textures.loadImages(graphics);

    // Eight files: five pictures, one that fails to decode, a .txt and a .jpeg.
    EXPECT_EQ(log.messages(), (std::vector<std::string>{
                                  "loading image " + graphics + "broken.png failed!",
                                  "non-image file long.jpeg found in graphics directory!",
                                  "non-image file readme.txt found in graphics directory!",
                              }));
    std::vector<std::string> names;
    // broken.png must leave no entry behind, not even an empty one.
    for (const auto& [name, image] : textures.images())
        names.push_back(name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"nearest64.png", "odd.png", "photo.jpg", "rows.png", "square256.png"}));
    // The announced total is twice the eight files. The steps done so far match the six files
    // handed to a decoder, the failed one included.
    EXPECT_EQ(total, 16);
    EXPECT_EQ(done, 6);

    log.clear();
    textures.uploadTextures();
    // 4096 + 6000 + 256 + 12 + 65536 = 75900 pixels, or 303600 bytes, which the log shows as 303k.
    const int bytes = (64 * 64 + 100 * 60 + 16 * 16 + 4 * 3 + 256 * 256) * 4;
    EXPECT_EQ(log.messages().back(),
              "uploaded 5 textures, total video memory usage: " + std::to_string(bytes / 1000) + "k");
    // Six steps from loading plus one for each of the five uploads. The announced 16 is not
    // reached, so done may end below the total.
    EXPECT_EQ(done, 11);
    // Every image without a texture block got default settings, and the empty slot has its own.
    EXPECT_EQ(textures.settings().count("photo.jpg"), 1u);
    EXPECT_EQ(textures.settings().count(TextureManager::noTexture), 1u);

    // A missing folder is not an error: nothing is logged and nothing is thrown.
    LogCapture quiet;
    textures.loadImages(std::string(FIXTURE_DIR) + "/no_such_folder/");
    EXPECT_TRUE(quiet.messages().empty());
    textures.setProgress({});
}

TEST_F(TextureTest, UnknownNamesAreLoggedNotFatal)
{
    LogCapture log;
    // An unknown name still yields a usable reference, to an image of size 0 x 0, so callers need
    // no null check but may want to test the size.
    const Image& image = textures.getImage("nope.png");
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    EXPECT_EQ(log.messages(), std::vector<std::string>{"Cannot find image nope.png!"});

    TextureSettings kept;
    // Gives an image that is known but has no texture, which leads to the second of the two
    // messages below.
    kept.upload = false;
    textures.addImage("kept", createBlankImage(64, 64));
    textures.addTextureSettings("kept", kept);
    textures.uploadTextures();
    log.clear();
    textures.startUp();
    // Removes whatever startUp logged, leaving just the two failed binds to compare.
    log.clear();
    textures.bindTextureFBO("nope");
    textures.bindTextureFBO("kept");
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"TextureManager::bindTextureFBO - can't find image nope",
                                                        "TextureManager::bindTextureFBO - can't find texture kept"}));
}

TEST_F(TextureTest, DumpUnusedImagesListsTexturesNeverBound)
{
    textures.startUp();
    // Added out of order on purpose: the list comes out sorted by name, a.png before c.png.
    for (const char* name : {"c.png", "a.png", "b.jpg"})
        textures.addImage(name, createBlankImage(32, 32));
    textures.addImage("target_0", createBlankImage(64, 64));
    textures.uploadTextures();
    textures.bindTexture("b.jpg", GL_TEXTURE1);
    textures.bindTextureFBO("target_0"); // drawing into a target is not a use
    // Ends drawing into the target before the list is made; target_0 must still appear in it.
    textures.unbindFBO();

    LogCapture log;
    textures.dumpUnusedImages();
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"", "TextureManager::dumpUnusedImages()",
                                                        "-------------------", "  unused texture: a.png",
                                                        "  unused texture: c.png", "  unused texture: target_0",
                                                        ""}));
}
