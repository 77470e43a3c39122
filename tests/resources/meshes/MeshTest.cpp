// OBJ parsing, the corner forms, quads, malformed lines and the mesh directory (no GL needed:
// without a context the vertex buffer stays empty).
#include "resources/MeshManager.h"
#include "resources/ObjLoader.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using democore::loadObj;
using democore::Mesh;
using democore::MeshManager;
using demomath::Vector3;

namespace fs = std::filesystem;

namespace {

// Feeds OBJ files to loadObj, and a folder of them to MeshManager, and compares the resulting
// lists and log lines. A mesh keeps the file's own positions, normals and faces beside the
// flattened corners made from them, and the tests look at both sides. Small cases are written into
// a TempDir, loaded, and removed with it. The directory tests also change the working directory
// and use a shared manager, so they put the directory back and clear the manager around their
// checks.
const std::string fixtures = FIXTURE_DIR;

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    // Process id, suite and test name keep parallel runs and tests apart, and remove_all clears
    // what an aborted run with the same id may have left. GoogleTest has no current test info
    // outside a running test, so a TempDir can be created only inside one.
    TempDir()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = fs::temp_directory_path() /
               ("sorrelvane_mesh_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    // Runs on an early return from a failed ASSERT too, so the folder does not outlive the test.
    ~TempDir() { fs::remove_all(path); }
    // Binary mode writes line ends exactly as given, which the CRLF case relies on. The temporary
    // stream closes at the end of its statement, so the file is complete before its path is
    // returned. An existing file is overwritten, but a subfolder in the name must already exist.
    std::string write(const std::string& name, const std::string& text) const
    {
        std::ofstream(path / name, std::ios::binary) << text;
        return (path / name).string();
    }
    fs::path path;
};

void expectVector(const Vector3& v, float x, float y, float z, const std::string& what)
{
    EXPECT_NEAR(v.x, x, 1e-5f) << what;
    EXPECT_NEAR(v.y, y, 1e-5f) << what;
    EXPECT_NEAR(v.z, z, 1e-5f) << what;
}

} // namespace

TEST(ObjLoaderTest, SingleTriangleIsScaledAndCentred)
{
    LogCapture log;
    const std::string path = fixtures + "/triangle.obj";
    auto mesh = loadObj(path);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, path);
    ASSERT_GE(log.messages().size(), 2u);
    EXPECT_EQ(log.messages()[0], "Parsing mesh " + path);
    EXPECT_EQ(log.messages()[1], "  mesh contains 1 triangles");

    ASSERT_EQ(mesh->flatVertices.size(), 3u);
    // Corner 2 is (2, 0, 0) in the file. Scaling by the longest vertex, here 2, gives (1, 0, 0),
    // and subtracting the mean of the corners (1/3, 1/3, 0) gives (2/3, -1/3, 0).
    expectVector(mesh->flatVertices[0].position, -1.0f / 3, -1.0f / 3, 0.0f, "corner 1");
    expectVector(mesh->flatVertices[1].position, 2.0f / 3, -1.0f / 3, 0.0f, "corner 2");
    expectVector(mesh->flatVertices[2].position, -1.0f / 3, 2.0f / 3, 0.0f, "corner 3");
    ASSERT_EQ(mesh->triangles.size(), 1u);
    // Triangles index flatVertices from 0, unlike the faces, which keep the file's counting from
    // 1.
    EXPECT_EQ(mesh->triangles[0].a, 0);
    EXPECT_EQ(mesh->triangles[0].b, 1);
    EXPECT_EQ(mesh->triangles[0].c, 2);
    EXPECT_FALSE(mesh->hasTexCoords);
    // A file without normals or texture coordinates gives zeros; no normal is computed from the
    // triangle.
    for (const auto& v : mesh->flatVertices) {
        expectVector(v.normal, 0, 0, 0, "normal");
        EXPECT_EQ(v.u, 0.0f);
        EXPECT_EQ(v.v, 0.0f);
        EXPECT_EQ(v.color.r, 1.0f);
    }
    // The file's own list keeps what it said.
    expectVector(mesh->positions[1], 2, 0, 0, "file position");
    ASSERT_NE(mesh->vertexBuffer, nullptr);
}

TEST(ObjLoaderTest, CornerFormsHomogeneousVerticesAndQuads)
{
    LogCapture log;
    auto mesh = loadObj(fixtures + "/corners.obj");
    ASSERT_NE(mesh, nullptr);
    for (const auto& line : log.messages())
        EXPECT_EQ(line.find("skipped"), std::string::npos) << line;

    ASSERT_EQ(mesh->positions.size(), 4u); // the commented-out vertex adds nothing
    // A fourth number divides the other three: 2 4 6 with 2 becomes (1, 2, 3). The normals below
    // follow the same rule.
    expectVector(mesh->positions[3], 1, 2, 3, "v 2 4 6 2");
    ASSERT_EQ(mesh->normals.size(), 5u);
    expectVector(mesh->normals[3], 0, 0, 1, "vn 0 0 2 2");
    ASSERT_EQ(mesh->texCoords.size(), 5u);
    ASSERT_EQ(mesh->faces.size(), 3u);
    // The face keeps all four corners of the quad, still counted from 1, although only the first
    // three become a triangle.
    EXPECT_EQ(mesh->faces[2].vertexIndices, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(mesh->hasTexCoords);

    // f 1 2/5 3//5: 2/5 is texture 5 and normal 5; 3//5 normal 5 only; 1 neither.
    EXPECT_EQ(mesh->faces[0].texCoordIndices, (std::vector<int>{0, 5, 0}));
    // 0 marks a corner without an index, which cannot clash with a real one because OBJ counts
    // from 1.
    EXPECT_EQ(mesh->faces[0].normalIndices, (std::vector<int>{0, 5, 5}));
    ASSERT_EQ(mesh->flatVertices.size(), 9u); // the quad gives one triangle
    ASSERT_EQ(mesh->triangles.size(), 3u);
    EXPECT_EQ(mesh->triangles[2].a, 6);
    EXPECT_EQ(mesh->triangles[2].c, 8);

    struct Corner {
        float u, v;
        Vector3 normal;
    };
    // One row per flat corner, three for each face line. Row 1 comes from 2/5 and has the fifth
    // texture coordinate and the fifth normal; row 2 comes from 3//5 and has the same normal but
    // zero texture coordinates.
    const Corner corners[] = {
        {0.0f, 0.0f, {0, 0, 0}}, {0.9f, 1.0f, {1, 1, 0}}, {0.0f, 0.0f, {1, 1, 0}},
        {0.3f, 0.4f, {0, 0, 1}}, {0.7f, 0.8f, {1, 0, 0}}, {0.1f, 0.2f, {0, 1, 0}},
        {0.0f, 0.0f, {0, 0, 0}}, {0.0f, 0.0f, {0, 0, 0}}, {0.0f, 0.0f, {0, 0, 0}},
    };
    for (std::size_t i = 0; i < 9; ++i) {
        const auto& v = mesh->flatVertices[i];
        const std::string what = "corner " + std::to_string(i);
        EXPECT_NEAR(v.u, corners[i].u, 1e-6f) << what;
        EXPECT_NEAR(v.v, corners[i].v, 1e-6f) << what;
        expectVector(v.normal, corners[i].normal.x, corners[i].normal.y, corners[i].normal.z, what);
    }

    // Corners are the file's vertices scaled by 1/|(1,2,3)| and moved so that their mean is 0.
    const int vertexOf[] = {1, 2, 3, 1, 2, 4, 1, 2, 3};
    // Vertex 4, (1, 2, 3), is the longest, with a length of sqrt(1 + 4 + 9).
    const float s = 1.0f / std::sqrt(14.0f);
    // The mean runs over the nine corners, not the four vertices, so a vertex counts as often as
    // it is used: vertex 1 three times, vertex 4 once.
    Vector3 mean;
    for (const int a : vertexOf)
        mean += mesh->positions[static_cast<std::size_t>(a - 1)] * (s / 9.0f);
    for (std::size_t i = 0; i < 9; ++i) {
        const Vector3 expected = mesh->positions[static_cast<std::size_t>(vertexOf[i] - 1)] * s - mean;
        expectVector(mesh->flatVertices[i].position, expected.x, expected.y, expected.z, "position " + std::to_string(i));
    }
}

TEST(ObjLoaderTest, MalformedLinesAreLoggedAndSkipped)
{
    // Three good vertices, the line under test as line 4, a good face as line 5.
    struct Case {
        std::string line;
        std::string reason;
        // Stays at 3 when a bad vertex line has added nothing to the list.
        std::size_t positions;
    };
    // Negative indices are rejected, not counted back from the end of the list. An empty vertex
    // field reads as 0, hence the message for /1/. In 1/2 the 2 serves as texture and normal
    // index, and the texture list is the one reported. The last row shows that a quad's fourth
    // corner is checked although it is never drawn.
    const Case cases[] = {
        {"v 1 2", "too few values", 3},
        {"v 1 two 3", "not a number", 3},
        {"v 1 2 3 0", "w is zero", 3},
        {"vn 0 1", "too few values", 3},
        {"vt 0.5", "too few values", 3},
        {"vt a b", "not a number", 3},
        {"f 1 2", "a face needs at least three corners", 3},
        {"f", "a face needs at least three corners", 3},
        {"f 0 1 2", "vertex index 0 is outside the vertex list", 3},
        {"f -1 2 3", "vertex index -1 is outside the vertex list", 3},
        {"f 1 2 4", "vertex index 4 is outside the vertex list", 3},
        {"f /1/ 2 3", "vertex index 0 is outside the vertex list", 3},
        {"f 1 x 3", "corner x is not a number", 3},
        {"f 1/a/2 2 3", "corner 1/a/2 is not a number", 3},
        {"f 1/2 2 3", "texture coordinate index 2 is outside its list", 3},
        {"f 1/-1/ 2 3", "texture coordinate index -1 is outside its list", 3},
        {"f 1//3 2 3", "normal index 3 is outside the normal list", 3},
        {"f 1//-2 2 3", "normal index -2 is outside the normal list", 3},
        {"f 1 2 3 9", "vertex index 9 is outside the vertex list", 3},
    };
    TempDir dir;
    for (const Case& c : cases) {
        // The same file is overwritten for each case. The good face after the bad line shows that
        // parsing carries on.
        const std::string path = dir.write("bad.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\n" + c.line + "\nf 1 2 3\n");
        // A new capture per case, so the count of skipped lines below covers this file alone.
        LogCapture log;
        auto mesh = loadObj(path);
        ASSERT_NE(mesh, nullptr) << c.line;
        int skipped = 0;
        for (const auto& line : log.messages())
            skipped += line.find("skipped") != std::string::npos ? 1 : 0;
        EXPECT_EQ(skipped, 1) << c.line;
        EXPECT_TRUE(log.contains("  " + path + " line 4: " + c.reason + ", line skipped")) << c.line << "\n" << log.text();
        EXPECT_EQ(mesh->positions.size(), c.positions) << c.line;
        // A bad corner drops its whole face, so only the good face is left.
        EXPECT_EQ(mesh->faces.size(), 1u) << c.line;
        EXPECT_EQ(mesh->triangles.size(), 1u) << c.line;
        EXPECT_TRUE(log.contains("  mesh contains 1 triangles")) << c.line;
    }
}

TEST(ObjLoaderTest, TolerantForms)
{
    struct Case {
        std::string text;
        std::size_t triangles;
        bool texCoords;
    };
    // The first case differs from 1//3 in the table above: a normal index borrowed from the
    // texture index may miss its list without costing the face. The last case means that vertex
    // indices can be checked only once the whole file has been read.
    const Case cases[] = {
        // v/vt corners in a file without normals: the borrowed normal index gives none.
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nf 1/1 2/2 3/3\n", 1, true},
        // CRLF line ends, tabs, trailing text after numbers, extra vertex colour values.
        {"v\t0 0 0\r\nv 1 0 0 0.5 0.5 0.5\r\nv 0 1.0abc 0\r\nf 1 2 3   \r\n", 1, false},
        // Faces before the vertices they use.
        {"f 1 2 3\nv 0 0 0\nv 1 0 0\nv 0 1 0\n", 1, false},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.write("ok.obj", c.text);
        LogCapture log;
        auto mesh = loadObj(path);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->triangles.size(), c.triangles) << c.text;
        EXPECT_EQ(mesh->hasTexCoords, c.texCoords) << c.text;
        for (const auto& line : log.messages())
            EXPECT_EQ(line.find("skipped"), std::string::npos) << line;
    }
}

TEST(ObjLoaderTest, DegenerateFilesStayFinite)
{
    TempDir dir;
    {
        // Nothing to draw: no scaling, no centring, an empty vertex buffer.
        const std::string path = dir.write("empty.obj", "# nothing\n");
        LogCapture log;
        auto mesh = loadObj(path);
        ASSERT_NE(mesh, nullptr);
        EXPECT_TRUE(log.contains("  mesh contains 0 triangles"));
        EXPECT_TRUE(log.contains("    Trying to create a VBO with no data for mesh " + path + "!"));
        // A file without faces still gives a mesh with a vertex buffer object, so hasData, not the
        // pointer, tells whether there is something to draw.
        ASSERT_NE(mesh->vertexBuffer, nullptr);
        EXPECT_FALSE(mesh->vertexBuffer->hasData);
    }
    {
        // Every corner at the origin: the scale would divide by zero.
        auto mesh = loadObj(dir.write("point.obj", "v 0 0 0\nf 1 1 1\n"));
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->flatVertices.size(), 3u);
        // A division by zero would leave NaN in the positions, and EXPECT_NEAR fails on NaN, so
        // this check catches it.
        for (const auto& v : mesh->flatVertices)
            expectVector(v.position, 0, 0, 0, "point");
    }
}

TEST(ObjLoaderTest, MissingFileGivesNoMesh)
{
    LogCapture log;
    EXPECT_EQ(loadObj(fixtures + "/nosuch.obj"), nullptr);
    EXPECT_TRUE(log.contains("Could not open file " + fixtures + "/nosuch.objfor reading")) << log.text();
}

TEST(MeshManagerTest, LoadsTheMeshDirectory)
{
    TempDir dir;
    // loadMeshes looks for data/meshes below the working directory, so the test builds that tree
    // and then moves into it.
    fs::create_directories(dir.path / "data" / "meshes");
    // Upper case on purpose: the key and the logged name become a.obj, while the file must still
    // be opened under its real spelling on a case-sensitive file system.
    fs::copy_file(fixtures + "/triangle.obj", dir.path / "data" / "meshes" / "A.OBJ");
    fs::copy_file(fixtures + "/triangle.obj", dir.path / "data" / "meshes" / "b.obj");
    // An .msh file gets an entry with a null mesh, whatever it contains; the .txt file is only
    // logged and gets none.
    dir.write("data/meshes/a.msh", "whatever\n");
    dir.write("data/meshes/notes.txt", "not a mesh\n");
    const fs::path previous = fs::current_path();
    fs::current_path(dir.path);

    MeshManager& meshes = MeshManager::instance();
    meshes.clear();
    LogCapture log;
    meshes.loadMeshes();
    // Restored before the first check, because a failed ASSERT would otherwise leave the process
    // in a folder that TempDir is about to delete.
    fs::current_path(previous);

    EXPECT_TRUE(log.contains("Parsing mesh data\\meshes\\a.obj")) << log.text();
    EXPECT_TRUE(log.contains("Parsing mesh data\\meshes\\b.obj"));
    EXPECT_TRUE(log.contains("non-mesh or material file notes.txt found in graphics directory!"));
    EXPECT_EQ(meshes.meshes().size(), 3u);
    ASSERT_EQ(meshes.meshes().count("a.msh"), 1u);
    EXPECT_EQ(meshes.meshes().at("a.msh"), nullptr);
    ASSERT_NE(meshes.meshes().at("a.obj"), nullptr);
    EXPECT_EQ(meshes.meshes().at("a.obj")->triangles.size(), 1u);

    // Drops the loading messages, so the checks below see only what the look-ups write.
    log.clear();
    Mesh* b = meshes.getMesh("b.obj");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name, "data\\meshes\\b.obj");
    // Null but silent, because the name is in the map; a name that is not there is logged at its
    // first look-up.
    EXPECT_EQ(meshes.getMesh("a.msh"), nullptr);
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(meshes.getMesh("nosuch.obj"), nullptr);
    EXPECT_EQ(log.messages(), std::vector<std::string>{"Cannot find mesh nosuch.obj!"});
    // Remembered as empty: the second look-up is silent.
    EXPECT_EQ(meshes.getMesh("nosuch.obj"), nullptr);
    EXPECT_EQ(log.messages().size(), 1u);
    // The manager outlives this test, so it is emptied for the next one.
    meshes.clear();
}

TEST(MeshManagerTest, MissingDirectoryLoadsNothing)
{
    TempDir dir;
    const fs::path previous = fs::current_path();
    fs::current_path(dir.path);
    // Meshes left by an earlier test would make the emptiness check below fail.
    MeshManager::instance().clear();
    MeshManager::instance().loadMeshes();
    fs::current_path(previous);
    // A missing directory is no error: loadMeshes returns normally and the map stays empty.
    EXPECT_TRUE(MeshManager::instance().meshes().empty());
}
