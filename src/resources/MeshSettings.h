// MeshSettings: what a script "mesh" block declares for the mesh of the same name.
#pragma once

#include <string>

namespace democore {

struct MeshSettings {
    bool useVbo = true;
    bool autoTexture = false;
    bool useFaceNormals = false;
    bool calculateNormals = false;
    bool retain = false;
    std::string texture;
};

} // namespace democore
