// MeshManager: the meshes of data/meshes and the mesh settings and materials the script declares.
#pragma once

#include "resources/Material.h"
#include "resources/Mesh.h"
#include "resources/MeshSettings.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace democore {

class MeshManager {
public:
    static MeshManager& instance();

    // Loads every OBJ file of data/meshes/ (a GL context must be current for the buffers).
    void loadMeshes();
    // Second start-up step after the textures are uploaded; nothing to do yet.
    void postLoad() {}
    // Null and one log line for a name never stored; the name is then remembered as empty.
    Mesh* getMesh(const std::string& name);
    const std::map<std::string, std::unique_ptr<Mesh>>& meshes() const { return meshes_; }

    // Store or replace under name; called by the script loader.
    void addSettings(const std::string& name, const MeshSettings& settings);
    void addMaterial(const std::string& name, const Material& material);

    // Null and one log line for a name never stored; the name is then remembered as empty.
    const Material* getMaterial(const std::string& name);

    const std::map<std::string, MeshSettings>& settings() const { return settings_; }
    const std::map<std::string, std::optional<Material>>& materials() const { return materials_; }

    // Forgets settings, materials and meshes (their buffers stay with the GL context).
    void clear();

private:
    MeshManager() = default;

    std::map<std::string, MeshSettings> settings_;
    std::map<std::string, std::optional<Material>> materials_;
    std::map<std::string, std::unique_ptr<Mesh>> meshes_;
};

} // namespace democore
