/*
 * Turns Wavefront OBJ text into a Mesh in two passes: v, vn and vt lines fill the mesh's lists as
 * they come, while f lines are set aside and checked against the finished lists. The accepted
 * faces are then flattened into three vertices each, and those vertices are scaled and centred.
 * The steps must run in that order, since each reads what the one before it wrote into the shared
 * Mesh. loadObj puts the file reading in front of parseObj and the vertex buffer behind it.
 */
#include "resources/ObjLoader.h"

#include "core/FileUtils.h"
#include "core/Log.h"
#include "core/math/Matrix3.h"
#include "core/TextParse.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

namespace democore {

namespace {

namespace fs = std::filesystem;

// Directory listings hand out lower-cased names; on a case-sensitive file system find the
// file they stand for.
std::string resolveCase(const std::string& path)
{
    const fs::path native(nativePath(path));
    std::error_code error;
    // The error_code overload returns false on failure instead of throwing, so a path that cannot
    // be examined goes on to the search below.
    if (fs::exists(native, error))
        return native.string();
    // A bare file name has no parent path, and an empty path cannot be listed, so the current
    // directory stands in.
    const fs::path folder = native.has_parent_path() ? native.parent_path() : fs::path(".");
    const std::string wanted = toLower(native.filename().string());
    // Only the last part of the path is matched without regard to case; the folder must be spelled
    // as on disk. If two names differ only in case, the first one listed wins, and the listing
    // order is unspecified. A folder that cannot be opened ends the loop at once.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (toLower(it->path().filename().string()) == wanted)
            return it->path().string();
    return path;
}

// A face as written, kept until every list of the file is known.
struct FaceLine {
    // Counted from 1 and kept because addFaces may reject the face long after its line was read.
    int lineNumber = 0;
    std::vector<std::string> corners;
};

// Fills a mesh it does not own. The mesh's name must be set beforehand, as it heads each logged
// message. Call parseLine for the lines first and addFaces once at the end; a second addFaces
// would append the same faces again.
class ObjParser {
public:
    explicit ObjParser(Mesh& target) : mesh(target) {}

    void parseLine(int lineNumber, const std::vector<std::string>& tokens)
    {
        // tokens must not be empty. Line kinds not tested below are ignored without a log line.
        const std::string& kind = tokens[0];
        if (kind == "v" || kind == "vn") {
            if (auto p = readPoint(lineNumber, tokens))
                (kind == "v" ? mesh.positions : mesh.normals).push_back(*p);
        } else if (kind == "vt") {
            if (tokens.size() < 3) {
                skip(lineNumber, "too few values");
                return;
            }
            TexCoord t;
            if (!TextParse::parseFloat(tokens[1], t.u) || !TextParse::parseFloat(tokens[2], t.v)) {
                skip(lineNumber, "not a number");
                return;
            }
            mesh.texCoords.push_back(t);
        } else if (kind == "f") {
            // The keyword counts as a token, so three corners make four.
            if (tokens.size() < 4) {
                skip(lineNumber, "a face needs at least three corners");
                return;
            }
            faceLines.push_back({lineNumber, std::vector<std::string>(tokens.begin() + 1, tokens.end())});
        }
    }

    // Faces are checked once all lists are read, so nothing indexes past them.
    void addFaces()
    {
        for (const FaceLine& line : faceLines) {
            Face face;
            std::string problem;
            for (const std::string& corner : line.corners) {
                if (!readCorner(corner, face, problem))
                    break;
            }
            // readCorner sets problem whenever it returns false, so the text doubles as the
            // failure flag. One bad corner drops the whole face.
            if (!problem.empty())
                skip(line.lineNumber, problem);
            else
                mesh.faces.push_back(std::move(face));
        }
    }

    void skip(int lineNumber, const std::string& why)
    {
        Log::write("  ", mesh.name, " line ", lineNumber, ": ", why, ", line skipped");
    }

private:
    std::optional<demomath::Vector3> readPoint(int lineNumber, const std::vector<std::string>& tokens)
    {
        if (tokens.size() < 4) {
            skip(lineNumber, "too few values");
            return std::nullopt;
        }
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        float w = 1.0f;
        // The fourth value is read only when it is the last one: "v 2 4 6 2" gives (1, 2, 3). With
        // more values than that, w stays 1 and the extras are ignored.
        if (!TextParse::parseFloat(tokens[1], x) || !TextParse::parseFloat(tokens[2], y) ||
            !TextParse::parseFloat(tokens[3], z) || (tokens.size() == 5 && !TextParse::parseFloat(tokens[4], w))) {
            skip(lineNumber, "not a number");
            return std::nullopt;
        }
        if (w == 0.0f) {
            skip(lineNumber, "w is zero");
            return std::nullopt;
        }
        return demomath::Vector3(x / w, y / w, z / w);
    }

    // Reads one part of a corner; an empty part is 0 (not given).
    static bool readIndex(const std::string& part, int& out)
    {
        out = 0;
        return part.empty() || TextParse::parseInt(part, out);
    }

    // Forms a, a/b, a//c and a/b/c; in the a/b form the rest stands for the normal index too.
    bool readCorner(const std::string& corner, Face& face, std::string& problem)
    {
        int a = 0;
        int b = 0;
        int c = 0;
        bool normalFromTexture = false;
        // "7/2" gives a = 7 and b = c = 2. For "7//3" the rest is "/3", whose part before the
        // slash is empty, so b = 0 and c = 3.
        const auto slash = corner.find('/');
        bool read = true;
        if (slash == std::string::npos) {
            read = readIndex(corner, a);
        } else {
            read = readIndex(corner.substr(0, slash), a);
            const std::string rest = corner.substr(slash + 1);
            const auto second = rest.find('/');
            if (second == std::string::npos) {
                read = read && readIndex(rest, b);
                c = b;
                normalFromTexture = true;
            } else {
                read = read && readIndex(rest.substr(0, second), b) && readIndex(rest.substr(second + 1), c);
            }
        }
        if (!read) {
            problem = "corner " + corner + " is not a number";
            return false;
        }
        // OBJ indices count from 1, so the list size itself is valid and 0 is not. A position is
        // required, unlike the other two indices, where 0 means not given.
        if (a < 1 || a > static_cast<int>(mesh.positions.size())) {
            problem = "vertex index " + std::to_string(a) + " is outside the vertex list";
            return false;
        }
        if (b < 0 || b > static_cast<int>(mesh.texCoords.size())) {
            problem = "texture coordinate index " + std::to_string(b) + " is outside its list";
            return false;
        }
        // a/b files usually have no normals at all: the borrowed index then simply gives none.
        if (normalFromTexture && c > static_cast<int>(mesh.normals.size()))
            c = 0;
        if (c < 0 || c > static_cast<int>(mesh.normals.size())) {
            problem = "normal index " + std::to_string(c) + " is outside the normal list";
            return false;
        }
        // The three lists grow together and only after all checks, so entry k of each describes
        // the same corner.
        face.vertexIndices.push_back(a);
        face.texCoordIndices.push_back(b);
        face.normalIndices.push_back(c);
        return true;
    }

    Mesh& mesh;
    std::vector<FaceLine> faceLines;
};

// Gives each triangle three vertices of its own, so the second one uses 3, 4 and 5. It checks no
// index itself: parseLine guarantees three corners and readCorner the ranges.
void buildTriangles(Mesh& mesh)
{
    for (const Face& face : mesh.faces) {
        const int first = static_cast<int>(mesh.flatVertices.size());
        for (std::size_t k = 0; k < 3; ++k) {
            const int a = face.vertexIndices[k];
            const int b = face.texCoordIndices[k];
            const int c = face.normalIndices[k];
            MeshVertex vertex;
            vertex.position = mesh.positions[static_cast<std::size_t>(a - 1)];
            // An index of 0 leaves the normal, or below the texture coordinates, at the MeshVertex
            // defaults.
            if (c > 0)
                vertex.normal = mesh.normals[static_cast<std::size_t>(c - 1)];
            if (b > 0) {
                vertex.u = mesh.texCoords[static_cast<std::size_t>(b - 1)].u;
                vertex.v = mesh.texCoords[static_cast<std::size_t>(b - 1)].v;
                mesh.hasTexCoords = true;
            }
            mesh.flatVertices.push_back(vertex);
        }
        mesh.triangles.push_back({first, first + 1, first + 2, demomath::Vector3()});
    }
}

// Unit size around the file's origin, then the corner average moved to the origin.
void normalise(Mesh& mesh)
{
    // Also keeps the mean below from dividing by zero.
    if (mesh.flatVertices.empty())
        return;
    float largest = 0.0f;
    for (const MeshVertex& v : mesh.flatVertices)
        largest = std::max(largest, v.position.squaredLength());
    // Squared lengths are compared so that one square root is enough. A farthest vertex at (0, 3,
    // 4) gives 25 and s = 0.2, moving it to (0, 0.6, 0.8). If all vertices lie at the origin there
    // is nothing to scale.
    if (largest > 0.0f) {
        const float s = 1.0f / std::sqrt(largest);
        const demomath::Matrix3 scale = demomath::Matrix3::scaling(s, s, s);
        for (MeshVertex& v : mesh.flatVertices)
            v.position *= scale;
    }
    demomath::Vector3 sum;
    for (const MeshVertex& v : mesh.flatVertices)
        sum += v.position;
    // Centring comes after scaling, so a vertex may end up farther than 1 from the origin: x
    // values 1, 1 and -1 have mean 1/3 and become 2/3, 2/3 and -4/3. Normals need no change, as
    // uniform scaling and shifting keep directions.
    const demomath::Vector3 mean = sum * (1.0f / static_cast<float>(mesh.flatVertices.size()));
    for (MeshVertex& v : mesh.flatVertices)
        v.position -= mean;
}

} // namespace

std::unique_ptr<Mesh> loadObj(const std::string& path)
{
    std::vector<std::string> lines;
    if (!readLines(resolveCase(path), lines, false))
        return nullptr;
    // The mesh is named after the path as given, not the spelling found on disk.
    auto mesh = parseObj(path, lines);
    mesh->vertexBuffer = std::make_unique<VertexBuffer>();
    mesh->vertexBuffer->create(*mesh);
    return mesh;
}

std::unique_ptr<Mesh> parseObj(const std::string& name, const std::vector<std::string>& lines)
{
    auto mesh = std::make_unique<Mesh>();
    mesh->name = name;
    Log::write("Parsing mesh ", name);

    ObjParser parser(*mesh);
    std::vector<std::string> tokens;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        tokens.clear();
        splitWords(lines[i], tokens);
        // Blank lines must stop here because parseLine reads tokens[0]; they still count towards
        // the line numbers.
        if (!tokens.empty())
            parser.parseLine(static_cast<int>(i + 1), tokens);
    }
    parser.addFaces();
    buildTriangles(*mesh);
    Log::write("  mesh contains ", mesh->triangles.size(), " triangles");
    normalise(*mesh);
    return mesh;
}

} // namespace democore
