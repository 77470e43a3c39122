// Meshes in a real GL context: the vertex buffers of the single-triangle file, drawing through
// them and without them, release, and the fixed-function light and material calls.
#include "resources/Light.h"
#include "resources/Material.h"
#include "resources/ObjLoader.h"
#include "support/GLTestContext.h"
#include "support/LogCapture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using democore::Light;
using democore::loadObj;
using democore::Material;
using democore::Mesh;
using democore::VertexBuffer;

namespace {

// Puts loaded meshes, a light and a material through a real GL context and reads the outcome back
// from GL: buffer sizes and contents, pixels, enable flags and parameters. The fixture owns the
// context, and each test starts with REQUIRE_GL before it touches GL. Meshes are loaded after that
// check because loading also creates their vertex buffers. Drawing tests then call prepareFrame,
// draw, and sample a few pixels. Many tests end by asking glGetError, which also reports an error
// left by an earlier call.
const std::string fixtures = FIXTURE_DIR;
// Sets both the context size and the viewport, and the sampled pixels are worked out from it, so
// the three stay in step.
constexpr int viewSize = 64;

// Takes an int because VertexBuffer stores its names as int, with -1 for none. The size starts at
// -1, so a query that writes nothing cannot pass for an empty buffer. The binding goes back to 0,
// since a bound array buffer makes GL read later client array pointers as offsets into it.
GLint bufferSize(int name)
{
    GLint size = -1;
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, static_cast<GLuint>(name));
    glGetBufferParameterivARB(GL_ARRAY_BUFFER_ARB, GL_BUFFER_SIZE_ARB, &size);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    return size;
}

std::vector<float> bufferContents(int name, std::size_t floats)
{
    // Filled with -99 because a failed read must not look like data: zeros would match the
    // all-zero normals and texture coordinates expected below.
    std::vector<float> data(floats, -99.0f);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, static_cast<GLuint>(name));
    glGetBufferSubDataARB(GL_ARRAY_BUFFER_ARB, 0, static_cast<GLsizeiptrARB>(floats * sizeof(float)), data.data());
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    return data;
}

// The sizes are asserted first because the loop indexes both vectors by the length of got. A
// failed ASSERT leaves only this helper; the calling test goes on.
void expectFloats(const std::vector<float>& got, const std::vector<float>& expected, const std::string& what)
{
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-5f) << what << " [" << i << "]";
}

// Red channel of a pixel, y up.
int red(int x, int y)
{
    // Starts at zero, so a read that fails counts as a dark pixel.
    unsigned char rgba[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return rgba[0];
}

// GoogleTest builds a new fixture object for each test, so each one gets its own context with GL's
// default state. Meshes are local to the test body and are gone before the context is.
class MeshDrawTest : public ::testing::Test {
protected:
    // Identity projection and modelview: the centred triangle is drawn in clip space.
    void prepareFrame()
    {
        glViewport(0, 0, viewSize, viewSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        // Blending is switched on so that a test can see draw switch it off. The depth test is
        // left alone, and GL starts with it off, so finding it on afterwards is also the work of
        // draw.
        glEnable(GL_BLEND);
        // White with lighting and texturing off makes a covered pixel exactly 255.
        glColor4f(1, 1, 1, 1);
    }

    // Samples one pixel inside and two outside. Pixel 28 has its centre at 28.5 / 32 - 1 = -0.11
    // on both axes, inside the triangle. Pixel 60 lies at 0.89, beyond the slanted edge where x +
    // y = 1/3, and pixel 4 at -0.86, below and left of the corner at -1/3.
    void expectTriangleDrawn()
    {
        // Corners (-1/3,-1/3), (2/3,-1/3), (-1/3,2/3) in clip space.
        EXPECT_EQ(red(viewSize / 2 - 4, viewSize / 2 - 4), 255);
        EXPECT_EQ(red(viewSize - 4, viewSize - 4), 0);
        EXPECT_EQ(red(4, 4), 0);
    }

    GLTestContext ctx{viewSize, viewSize};
};

} // namespace

TEST_F(MeshDrawTest, SingleTriangleFileEndToEnd)
{
    REQUIRE_GL(ctx);
    LogCapture log;
    const std::string path = fixtures + "/triangle.obj";
    auto mesh = loadObj(path);
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(mesh->vertexBuffer, nullptr);
    const VertexBuffer& vbo = *mesh->vertexBuffer;
    ASSERT_TRUE(vbo.hasData);
    // True although the normals read back below are all zero, so the flag does not promise usable
    // normals.
    EXPECT_TRUE(vbo.hasNormals);
    EXPECT_FALSE(vbo.hasTexCoords);
    EXPECT_EQ(vbo.vertexCount, 3);

    // GL picks the buffer names, so they are taken from the mesh; the other lines are fixed and
    // compared in order.
    const std::vector<std::string> expected = {
        "Parsing mesh " + path,
        "  mesh contains 1 triangles",
        "Creating a VBO for mesh " + path,
        " -- ",
        "    VBO faceCount = 1",
        "    VBO vertexOffset = 3",
        "    VBO textureOffset = 6",
        "    VBO normalOffset = 3",
        "    VBO vertex buffer ID = " + std::to_string(vbo.positionBuffer),
        "    VBO texture buffer ID = " + std::to_string(vbo.texCoordBuffer),
        "    VBO normal buffer ID = " + std::to_string(vbo.normalBuffer),
        "",
    };
    EXPECT_EQ(log.messages(), expected);

    // Three corners of three 4-byte floats make 36 bytes, and two floats per corner make 24. The
    // texture coordinate buffer is created and zero-filled even though hasTexCoords is false.
    EXPECT_EQ(bufferSize(vbo.positionBuffer), 36);
    EXPECT_EQ(bufferSize(vbo.texCoordBuffer), 24);
    EXPECT_EQ(bufferSize(vbo.normalBuffer), 36);
    const float third = 1.0f / 3.0f;
    expectFloats(bufferContents(vbo.positionBuffer, 9),
                 {-third, -third, 0, 2 * third, -third, 0, -third, 2 * third, 0}, "positions");
    expectFloats(bufferContents(vbo.texCoordBuffer, 6), std::vector<float>(6, 0.0f), "texture coordinates");
    expectFloats(bufferContents(vbo.normalBuffer, 9), std::vector<float>(9, 0.0f), "normals");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(MeshDrawTest, CornerDataReachesTheBuffers)
{
    REQUIRE_GL(ctx);
    auto mesh = loadObj(fixtures + "/corners.obj");
    ASSERT_NE(mesh, nullptr);
    const VertexBuffer& vbo = *mesh->vertexBuffer;
    EXPECT_TRUE(vbo.hasTexCoords);
    EXPECT_EQ(vbo.vertexCount, 9);
    // Nine corners with two 4-byte floats each: three triangles of 24 bytes.
    EXPECT_EQ(bufferSize(vbo.texCoordBuffer), 3 * 24);
    const auto uv = bufferContents(vbo.texCoordBuffer, 18);
    // Two floats per corner, so index 2 starts corner 1 and index 6 starts corner 3.
    expectFloats({uv[2], uv[3], uv[6], uv[7]}, {0.9f, 1.0f, 0.3f, 0.4f}, "texture coordinates");
    const auto n = bufferContents(vbo.normalBuffer, 27);
    // Three floats per corner, so corner 1 starts at 3 and corner 3 at 9. The normal (1, 1, 0)
    // arrives with its length unchanged, not normalised.
    expectFloats({n[3], n[4], n[5], n[9], n[10], n[11]}, {1, 1, 0, 0, 0, 1}, "normals");
}

TEST_F(MeshDrawTest, DrawingThroughTheBufferLeavesStateClean)
{
    REQUIRE_GL(ctx);
    auto mesh = loadObj(fixtures + "/triangle.obj");
    ASSERT_NE(mesh, nullptr);
    prepareFrame();
    mesh->draw(3); // flags do not matter with a vertex buffer
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    expectTriangleDrawn();
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    // A client array left enabled would be read by the next draw call, through a pointer that may
    // no longer be valid.
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    GLint bound = -1;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING_ARB, &bound);
    EXPECT_EQ(bound, 0);
    // GL returns two values here, the front and the back mode, so the array needs room for both.
    GLint polygonMode[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    EXPECT_EQ(polygonMode[0], GL_FILL);
}

TEST_F(MeshDrawTest, DrawingWithoutBufferAndWireframe)
{
    REQUIRE_GL(ctx);
    auto mesh = loadObj(fixtures + "/triangle.obj");
    ASSERT_NE(mesh, nullptr);
    // Releases the GL buffers while the context is still there, then drops the object, so that
    // draw finds no vertex buffer and has to take its other path.
    mesh->vertexBuffer->release();
    mesh->vertexBuffer.reset();

    prepareFrame();
    mesh->draw(0);
    expectTriangleDrawn();
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

    // Clears the filled triangle of the first draw; otherwise its pixels would still be in the
    // frame when the dark middle is checked.
    prepareFrame();
    // With both flag bits set, texturing stays on after the call and only the outline is drawn,
    // while draw(0) above filled the triangle with texturing off. The polygon mode must be back at
    // fill for both faces, or later draws would come out as outlines too.
    mesh->draw(1 | 2);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLint polygonMode[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    EXPECT_EQ(polygonMode[0], GL_FILL);
    EXPECT_EQ(polygonMode[1], GL_FILL);
    // Outline only: the middle of the triangle stays dark.
    EXPECT_EQ(red(viewSize / 2 - 4, viewSize / 2 - 4), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(MeshDrawTest, ReleaseAndEmptyBuffers)
{
    REQUIRE_GL(ctx);
    auto mesh = loadObj(fixtures + "/triangle.obj");
    ASSERT_NE(mesh, nullptr);
    VertexBuffer& vbo = *mesh->vertexBuffer;
    // The name is copied first because release sets the fields to -1, and the test still needs it
    // to ask GL whether the buffer is gone.
    const auto position = static_cast<GLuint>(vbo.positionBuffer);
    ASSERT_TRUE(glIsBufferARB(position));
    vbo.release();
    EXPECT_FALSE(glIsBufferARB(position));
    EXPECT_EQ(vbo.positionBuffer, -1);
    EXPECT_EQ(vbo.texCoordBuffer, -1);
    EXPECT_EQ(vbo.normalBuffer, -1);

    LogCapture log;
    vbo.draw();
    mesh->draw(0);
    // One line comes from the direct call and one through the mesh. A mesh whose buffer object is
    // present but released thus reports the problem and does not fall back to drawing without a
    // buffer.
    EXPECT_EQ(log.messages(), (std::vector<std::string>(2, "trying to render a VBO that has no vertices")));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(MeshDrawTest, LightAndMaterialReachGL)
{
    REQUIRE_GL(ctx);
    // GL transforms a light's position and spot direction by the modelview matrix at the moment
    // they are set. Only with the identity do they read back as the numbers given here.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    Light light;
    light.setPosition(1.0f, 2.0f, 3.0f);
    light.setSpotDirection(demomath::Vector3(0.0f, -1.0f, 0.0f));
    light.setDiffuse(0.1f, 0.2f, 0.3f, 0.4f);
    light.setAmbient(demomath::Vector3(0.5f, 0.6f, 0.7f), 0.8f);
    light.setSpecular(0.9f, 1.0f, 0.0f, 1.0f);
    light.setSpotExponent(4.0f);
    light.setConstantAttenuation(2.0f);
    light.setLinearAttenuation(0.5f);
    light.setQuadraticAttenuation(0.25f);
    // The values set above differ from GL's defaults for this light, for example a constant
    // attenuation of 1 and a spot direction of (0, 0, -1), so a setting that never arrived would
    // show.
    light.apply(GL_LIGHT1);

    const auto lightValues = [](GLenum what, int count) {
        std::vector<float> v(static_cast<std::size_t>(count));
        glGetLightfv(GL_LIGHT1, what, v.data());
        return v;
    };
    // The fourth component is 1, which makes it a light at a point; 0 would make it directional.
    expectFloats(lightValues(GL_POSITION, 4), {1, 2, 3, 1}, "position");
    expectFloats(lightValues(GL_SPOT_DIRECTION, 3), {0, -1, 0}, "spot direction");
    expectFloats(lightValues(GL_DIFFUSE, 4), {0.1f, 0.2f, 0.3f, 0.4f}, "diffuse");
    expectFloats(lightValues(GL_AMBIENT, 4), {0.5f, 0.6f, 0.7f, 0.8f}, "ambient");
    expectFloats(lightValues(GL_SPECULAR, 4), {0.9f, 1.0f, 0.0f, 1.0f}, "specular");
    expectFloats(lightValues(GL_SPOT_EXPONENT, 1), {4}, "spot exponent");
    expectFloats(lightValues(GL_CONSTANT_ATTENUATION, 1), {2}, "constant");
    expectFloats(lightValues(GL_LINEAR_ATTENUATION, 1), {0.5f}, "linear");
    expectFloats(lightValues(GL_QUADRATIC_ATTENUATION, 1), {0.25f}, "quadratic");

    Material material;
    material.setDiffuse(0.2f, 0.4f, 0.6f);
    material.setSpecular(1.0f, 0.5f, 0.25f);
    material.setShininess(32.0f);
    // The flags choose which properties are sent. With the first, third and fifth set, diffuse,
    // specular and shininess reach GL and ambient does not.
    material.apply(true, false, true, false, true);
    const auto materialValues = [](GLenum what, int count) {
        std::vector<float> v(static_cast<std::size_t>(count));
        glGetMaterialfv(GL_FRONT, what, v.data());
        return v;
    };
    // Colours set with three numbers get an alpha of 1.
    expectFloats(materialValues(GL_DIFFUSE, 4), {0.2f, 0.4f, 0.6f, 1.0f}, "material diffuse");
    expectFloats(materialValues(GL_SPECULAR, 4), {1.0f, 0.5f, 0.25f, 1.0f}, "material specular");
    expectFloats(materialValues(GL_SHININESS, 1), {32.0f}, "material shininess");
    // Not asked for: the GL default ambient stays.
    expectFloats(materialValues(GL_AMBIENT, 4), {0.2f, 0.2f, 0.2f, 1.0f}, "material ambient");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
