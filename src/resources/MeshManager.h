// MeshManager: the meshes of data/meshes and the mesh settings and materials the script declares.
// (Mesh loading and drawing are added with the renderer.)
#pragma once

#include "resources/Material.h"
#include "resources/MeshSettings.h"

#include <map>
#include <optional>
#include <string>

namespace democore {

class MeshManager {
public:
    static MeshManager& instance();

    // Store or replace under name; called by the script loader.
    void addSettings(const std::string& name, const MeshSettings& settings);
    void addMaterial(const std::string& name, const Material& material);

    // Null and one log line for a name never stored; the name is then remembered as empty.
    const Material* getMaterial(const std::string& name);

    const std::map<std::string, MeshSettings>& settings() const { return settings_; }
    const std::map<std::string, std::optional<Material>>& materials() const { return materials_; }

    void clear();

private:
    MeshManager() = default;

    std::map<std::string, MeshSettings> settings_;
    std::map<std::string, std::optional<Material>> materials_;
};

} // namespace democore
