// Checks of the committed data set under data/: what the engine's loaders and scenes rely on.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// SOURCE_ROOT is a string macro from the build, so the tests do not depend on the working
// directory.
const fs::path kData = fs::path(SOURCE_ROOT) / "data";

// Binary mode keeps image bytes unchanged. A file that cannot be opened gives an empty string, so
// callers check the size or existence before they index into it.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct CommandResult {
    // Stays -1 when the command could not be started or did not exit normally, so a comparison
    // with 0 fails in those cases too.
    int status = -1;
    std::string output;
};

// Runs the command through the shell with stderr joined to stdout, so compiler messages land in
// the output that failing tests print. The pipe is read to its end before pclose, so a child with
// much output does not block on a full pipe.
CommandResult run(const std::string& command) {
    CommandResult r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.output.append(buf.data(), n);
    // pclose returns a wait status, not an exit code; the code has to be extracted and exists only
    // if the process exited by itself.
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// Quotes for the shell, so that a path with spaces stays one argument.
std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// ---------------------------------------------------------------- shaders

struct ProgramCase {
    // Stem of both the .vs and the .fs file. It also becomes the test's name suffix, so it must be
    // unique and hold only letters, digits and underscores.
    const char* name;
    std::set<std::string> uniforms;  // exactly the uniforms the engine sets on the program
};

// Drives both shader tests and the directory check below. When the engine starts or stops setting
// a uniform, its row has to change along with the shader.
const std::vector<ProgramCase> kPrograms = {
    {"title", {"tex0", "tex1", "tex2", "groupalpha", "titlealpha", "colormod"}},
    {"feedback",
     {"sourcetexture", "destinationtexture", "feedtexture", "randomtexture", "effecttime", "effectspeed", "feedpower",
      "noisepower", "vorticity"}},
    {"postprocess_exp", {"expfactor", "tex0"}},
    {"postprocess_blurx", {"blurscale", "bluralpha", "tex"}},
    {"postprocess_blury", {"blurscale", "bluralpha", "tex"}},
    {"postprocess_glowcombine", {"tex0", "tex1"}},
    {"postprocess_blurcombine", {"tex0", "tex1", "bluralpha"}},
    {"postprocess_invert", {"blendfactor", "tex"}},
};

// GoogleTest finds this by argument lookup and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }

class ShaderProgram : public ::testing::TestWithParam<ProgramCase> {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a missing tool gives one clear
    // message and not a shell error per shader.
    void SetUp() override {
        ASSERT_FALSE(std::string(GLSLANG_VALIDATOR).empty()) << "glslangValidator not found (package glslang-tools)";
    }
};

TEST_P(ShaderProgram, BothStagesCompileAsGlsl120) {
    const ProgramCase& c = GetParam();
    // The stage is passed with -S because the validator derives it from extensions such as .vert
    // and .frag, not from .vs and .fs.
    for (const auto& [ext, stage] : {std::pair{".vs", "vert"}, std::pair{".fs", "frag"}}) {
        const fs::path file = kData / "shaders" / (std::string(c.name) + ext);
        ASSERT_TRUE(fs::exists(file)) << file;
        const std::string src = readFile(file);
        // rfind from position 0 is a prefix test. It is stricter than GLSL, which lets comments
        // and blanks come before the directive.
        EXPECT_EQ(src.rfind("#version 120", 0), 0u) << file << " must start with #version 120";
        const CommandResult r = run(std::string(GLSLANG_VALIDATOR) + " -S " + stage + " " + quoted(file));
        EXPECT_EQ(r.status, 0) << file << "\n" << r.output;
    }
}

// The engine looks every uniform up by name each frame and logs a line for each one it cannot
// find; a uniform the compiler drops because it does not affect the output counts as missing.
// A uniform the engine never sets would silently stay zero. So the linked program's active
// uniforms must be exactly the engine's list.
TEST_P(ShaderProgram, LinkedProgramExposesExactlyTheEngineUniforms) {
    const ProgramCase& c = GetParam();
    // The process id and program name keep tests running in parallel out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("sorrelvane_glsl_" + std::to_string(::getpid()) + "_" + c.name);
    fs::create_directories(dir);
    // Copied under .vert and .frag names, from which the validator tells the two stages apart when
    // it links them.
    fs::copy_file(kData / "shaders" / (std::string(c.name) + ".vs"), dir / "p.vert", fs::copy_options::overwrite_existing);
    fs::copy_file(kData / "shaders" / (std::string(c.name) + ".fs"), dir / "p.frag", fs::copy_options::overwrite_existing);
    const CommandResult r =
        run(std::string(GLSLANG_VALIDATOR) + " -l -q " + quoted(dir / "p.vert") + " " + quoted(dir / "p.frag"));
    // Removed before the assertion, which returns on failure and would leave the folder behind.
    fs::remove_all(dir);
    ASSERT_EQ(r.status, 0) << r.output;

    // Collects names from the reflection listing: nothing counts until the uniform heading, then
    // each line gives the text before its first colon, until a blank line or the next heading ends
    // the section.
    std::set<std::string> active;
    std::istringstream lines(r.output);
    std::string line;
    bool inUniforms = false;
    while (std::getline(lines, line)) {
        if (line.rfind("Uniform reflection:", 0) == 0) {
            inUniforms = true;
            continue;
        }
        if (!inUniforms) continue;
        if (line.empty() || line.find("reflection:") != std::string::npos) break;
        active.insert(line.substr(0, line.find(':')));
    }
    // Comparing whole sets reports a missing uniform and an unexpected one alike.
    EXPECT_EQ(active, c.uniforms) << r.output;
}

INSTANTIATE_TEST_SUITE_P(DataShaders, ShaderProgram, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<ProgramCase>& p) { return std::string(p.param.name); });

// Programs are paired by listing position, so every .vs needs its .fs, and names that merely
// begin with ".vs"/".fs" extensions (editor backups) would shift the pairing.
TEST(DataShaderDirectory, EveryVertexShaderHasItsFragmentShaderAndNothingElseMatches) {
    std::set<std::string> vs, fs_;
    for (const auto& e : fs::directory_iterator(kData / "shaders")) {
        const std::string name = e.path().filename().string();
        // Searches the whole name, not just the end, so title.vs.bak is picked up here and then
        // rejected by its extension, .bak.
        if (name.find(".vs") != std::string::npos || name.find(".fs") != std::string::npos) {
            const std::string ext = e.path().extension().string();
            ASSERT_TRUE(ext == ".vs" || ext == ".fs") << "stray file would upset the pairing: " << name;
            (ext == ".vs" ? vs : fs_).insert(e.path().stem().string());
        }
    }
    EXPECT_EQ(vs, fs_);
    // One direction only: each listed program needs its files, but the folder may hold pairs that
    // are not in the table.
    for (const auto& p : kPrograms) EXPECT_EQ(vs.count(p.name), 1u) << p.name;
}

// ---------------------------------------------------------------- images

struct PngHeader {
    bool ok = false;
    // colorType starts at -1 because 0 is a real PNG colour type, greyscale.
    int width = 0, height = 0, bitDepth = 0, colorType = -1;
};

// Reads fixed offsets: 8 signature bytes, a 4-byte chunk length, the type IHDR at 12, width at 16,
// height at 20, then bit depth and colour type. 33 bytes cover the signature and the whole first
// chunk, 4 + 4 + 13 + 4, so no index below can run past the end. On any mismatch ok stays false.
PngHeader readPngHeader(const fs::path& p) {
    PngHeader h;
    const std::string d = readFile(p);
    static const std::string sig("\x89PNG\r\n\x1a\n", 8);
    if (d.size() < 33 || d.compare(0, 8, sig) != 0 || d.compare(12, 4, "IHDR") != 0) return h;
    // PNG stores integers with the high byte first: 00 00 04 00 is 1024. The casts keep bytes of
    // 0x80 and above from being sign-extended into the higher bits.
    auto be32 = [&](size_t o) {
        return (static_cast<unsigned char>(d[o]) << 24) | (static_cast<unsigned char>(d[o + 1]) << 16) |
               (static_cast<unsigned char>(d[o + 2]) << 8) | static_cast<unsigned char>(d[o + 3]);
    };
    h.width = be32(16);
    h.height = be32(20);
    h.bitDepth = static_cast<unsigned char>(d[24]);
    h.colorType = static_cast<unsigned char>(d[25]);
    h.ok = true;
    return h;
}

constexpr int kGray = 0, kRgb = 2, kRgba = 6;

struct ImageCase {
    const char* name;
    int width, height, colorType;
};

TEST(DataImages, EveryNamedPngHasItsSizeAndFormat) {
    const std::vector<ImageCase> cases = {
        {"zoltlogo.png", 1024, 512, kRgba},   {"quenmarlogo.png", 1024, 512, kRgba}, {"kohina1.png", 512, 512, kGray},
        {"kohina2.png", 512, 512, kGray},     {"kohina3.png", 512, 512, kGray},      {"smoke1.png", 256, 256, kRgba},
        {"flowtest.png", 256, 256, kRgb},     {"testi_0.png", 512, 512, kRgba},      {"script_0.png", 512, 512, kRgba},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PngHeader h = readPngHeader(kData / "graphics" / c.name);
        // Fatal, since the remaining fields mean nothing without a valid header; the mismatches
        // below are all reported together.
        ASSERT_TRUE(h.ok) << "missing or not a PNG";
        EXPECT_EQ(h.width, c.width);
        EXPECT_EQ(h.height, c.height);
        EXPECT_EQ(h.bitDepth, 8);
        EXPECT_EQ(h.colorType, c.colorType);
    }
}

TEST(DataImages, CausticsFramesAreThirtyTwoJpegs) {
    for (int i = 1; i <= 32; ++i) {
        char name[32];
        // Zero-padded to three digits: cau_001.jpg up to cau_032.jpg.
        std::snprintf(name, sizeof(name), "cau_%03d.jpg", i);
        SCOPED_TRACE(name);
        const std::string d = readFile(kData / "graphics" / name);
        ASSERT_GE(d.size(), 4u) << "missing";
        // FF D8 is the marker that opens every JPEG stream; nothing after it is decoded here.
        EXPECT_EQ(static_cast<unsigned char>(d[0]), 0xFF);
        EXPECT_EQ(static_cast<unsigned char>(d[1]), 0xD8);
    }
    // With the loop above this pins the number of frames: the numbering must stop at 32.
    EXPECT_FALSE(fs::exists(kData / "graphics" / "cau_033.jpg"));
}

// The texture manager decodes only names ending in jpg or png and addresses them by lower-case
// name; anything else in the folder costs a log line at every start.
TEST(DataImages, GraphicsFolderHoldsOnlyLowerCaseJpgAndPng) {
    for (const auto& e : fs::directory_iterator(kData / "graphics")) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(e.is_regular_file()) << name;
        // A name under four characters is compared whole and therefore fails.
        const std::string ext = name.size() >= 4 ? name.substr(name.size() - 4) : name;
        EXPECT_TRUE(ext == ".png" || ext == ".jpg") << name;
        std::string lower = name;
        // The cast matters because tolower is undefined for negative values other than EOF, which
        // a plain char can hold.
        for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(name, lower);
    }
}

// ---------------------------------------------------------------- fonts

struct FontCase {
    // The descriptor is looked up in data/fonts, its page image in data/graphics.
    const char* descriptor;
    const char* page;
};

void PrintTo(const FontCase& c, std::ostream* os) { *os << c.descriptor; }

class FontDescriptor : public ::testing::TestWithParam<FontCase> {};

// key=value tokens of one line, in order.
std::vector<std::pair<std::string, std::string>> keyValues(const std::string& line) {
    std::vector<std::pair<std::string, std::string>> out;
    std::istringstream in(line);
    std::string tok;
    in >> tok;  // the tag
    while (in >> tok) {
        // Splits at the first equals sign. A token without one becomes a key with an empty value,
        // which isInt later rejects where a number is needed.
        const size_t eq = tok.find('=');
        out.emplace_back(tok.substr(0, eq), eq == std::string::npos ? "" : tok.substr(eq + 1));
    }
    return out;
}

// Guards std::stoi, which throws on text without digits and quietly accepts "12ab". Here "-3"
// passes, while "", "-", "+3" and "12ab" do not.
bool isInt(const std::string& s) {
    if (s.empty()) return false;
    size_t i = (s[0] == '-') ? 1 : 0;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// The engine reads common, char and kerning lines by token position, not by key, so the keys
// must come in the standard order; then every glyph must lie inside the page and every
// kerning pair must name two existing glyphs.
TEST_P(FontDescriptor, ReadsAsBMFontTextInTheEngineTokenOrder) {
    const FontCase& c = GetParam();
    std::ifstream in(kData / "fonts" / c.descriptor);
    ASSERT_TRUE(in) << c.descriptor;
    const std::vector<std::string> commonKeys = {"lineHeight", "base", "scaleW", "scaleH"};
    const std::vector<std::string> charKeys = {"id",      "x",       "y",        "width", "height",
                                               "xoffset", "yoffset", "xadvance", "page",  "chnl"};
    // The counts start at -1 and the sizes at 0, so a descriptor that lacks those lines fails the
    // checks after the loop.
    int pageW = 0, pageH = 0, declaredChars = -1, declaredKernings = -1, base = 0;
    std::map<int, std::map<std::string, int>> glyphs;
    std::vector<std::array<int, 3>> kernings;
    std::string pageFile;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream tagStream(line);
        std::string tag;
        tagStream >> tag;
        const auto kv = keyValues(line);
        if (tag == "common") {
            // A common line may carry further keys after these four, whereas a char line must have
            // exactly its ten.
            ASSERT_GE(kv.size(), commonKeys.size()) << line;
            for (size_t i = 0; i < commonKeys.size(); ++i) {
                EXPECT_EQ(kv[i].first, commonKeys[i]) << line;
                ASSERT_TRUE(isInt(kv[i].second)) << line;
            }
            base = std::stoi(kv[1].second);
            pageW = std::stoi(kv[2].second);
            pageH = std::stoi(kv[3].second);
        } else if (tag == "page") {
            for (const auto& [k, v] : kv)
                if (k == "file") pageFile = v;
        } else if (tag == "chars") {
            ASSERT_EQ(kv.at(0).first, "count");
            declaredChars = std::stoi(kv.at(0).second);
        } else if (tag == "char") {
            ASSERT_EQ(kv.size(), charKeys.size()) << line;
            std::map<std::string, int> g;
            for (size_t i = 0; i < charKeys.size(); ++i) {
                EXPECT_EQ(kv[i].first, charKeys[i]) << line;
                ASSERT_TRUE(isInt(kv[i].second)) << line;
                g[charKeys[i]] = std::stoi(kv[i].second);
            }
            // Checked before storing, because the assignment would silently replace the earlier
            // glyph with the same id.
            EXPECT_EQ(glyphs.count(g["id"]), 0u) << "duplicate " << line;
            glyphs[g["id"]] = g;
        } else if (tag == "kernings") {
            declaredKernings = std::stoi(kv.at(0).second);
        } else if (tag == "kerning") {
            ASSERT_EQ(kv.size(), 3u) << line;
            EXPECT_EQ(kv[0].first, "first");
            EXPECT_EQ(kv[1].first, "second");
            EXPECT_EQ(kv[2].first, "amount");
            kernings.push_back({std::stoi(kv[0].second), std::stoi(kv[1].second), std::stoi(kv[2].second)});
        }
    }
    ASSERT_GT(pageW, 0);
    EXPECT_GT(base, 0);
    EXPECT_EQ(pageFile, "\"" + std::string(c.page) + "\"");
    // The declared page size has to equal the real image size, as glyph positions are given in
    // pixels of that page.
    const PngHeader page = readPngHeader(kData / "graphics" / c.page);
    ASSERT_TRUE(page.ok) << c.page;
    EXPECT_EQ(page.width, pageW);
    EXPECT_EQ(page.height, pageH);
    EXPECT_EQ(page.colorType, kRgba);

    EXPECT_EQ(declaredChars, static_cast<int>(glyphs.size()));
    // The printable ASCII range, 95 characters including the space.
    for (int ch = 32; ch <= 126; ++ch) EXPECT_EQ(glyphs.count(ch), 1u) << "missing character " << ch;
    for (const auto& [id, g] : glyphs) {
        SCOPED_TRACE(id);
        EXPECT_GE(g.at("x"), 0);
        EXPECT_GE(g.at("y"), 0);
        // Zero is allowed for width and height, since a glyph such as the space may have no
        // pixels, but its advance must still be positive.
        EXPECT_GE(g.at("width"), 0);
        EXPECT_GE(g.at("height"), 0);
        // The right edge is exclusive: x 500 with width 12 just fits a page 512 wide.
        EXPECT_LE(g.at("x") + g.at("width"), pageW);
        EXPECT_LE(g.at("y") + g.at("height"), pageH);
        EXPECT_GT(g.at("xadvance"), 0);
    }
    EXPECT_EQ(declaredKernings, static_cast<int>(kernings.size()));
    EXPECT_FALSE(kernings.empty());
    std::set<std::pair<int, int>> seen;
    for (const auto& k : kernings) {
        EXPECT_EQ(glyphs.count(k[0]), 1u) << "kerning first " << k[0];
        EXPECT_EQ(glyphs.count(k[1]), 1u) << "kerning second " << k[1];
        EXPECT_NE(k[2], 0);
        // insert reports false when the pair is already there. The order counts, so (65, 86) and
        // (86, 65) are different pairs.
        EXPECT_TRUE(seen.insert({k[0], k[1]}).second) << "duplicate pair " << k[0] << "," << k[1];
    }
}

INSTANTIATE_TEST_SUITE_P(DataFonts, FontDescriptor,
                         ::testing::Values(FontCase{"testi.fnt", "testi_0.png"}, FontCase{"script.fnt", "script_0.png"}),
                         [](const ::testing::TestParamInfo<FontCase>& p) {
                             std::string n = p.param.descriptor;
                             // Cut at the dot, because test names may not contain one: testi.fnt
                             // becomes testi.
                             return n.substr(0, n.find('.'));
                         });

}  // namespace
