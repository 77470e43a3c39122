/*
 * Keeps meshes, their settings and materials by name. loadMeshes fills the mesh table from a
 * directory, and the lookups return null for unknown names. A failed lookup stores an empty entry,
 * so the same missing name is logged once and later calls answer null silently until clear() or a
 * new entry replaces it.
 */
#include "resources/MeshManager.h"
#include "core/DataPaths.h"

#include "core/FileUtils.h"
#include "core/Log.h"
#include "resources/ObjLoader.h"

#include <vector>

namespace democore {

MeshManager& MeshManager::instance()
{
    static MeshManager manager;
    return manager;
}

void MeshManager::loadMeshes()
{
    const std::string directory = DataPaths::Meshes;
    std::vector<std::string> names;
    listDirectory(directory, names, true);
    for (const std::string& name : names) {
        // The last three characters decide, case-sensitively: "ship.obj" loads, "ship.OBJ" is
        // logged as foreign.
        const std::string extension = name.size() >= 3 ? name.substr(name.size() - 3) : name;
        if (extension == "obj")
            meshes_[name] = loadObj(directory + name);
        else if (extension == "msh")
            meshes_[name] = nullptr; // no reader for this format
        else
            Log::write("non-mesh or material file ", name, " found in graphics directory!");
    }
}

Mesh* MeshManager::getMesh(const std::string& name)
{
    const auto it = meshes_.find(name);
    if (it == meshes_.end()) {
        Log::write("Cannot find mesh ", name, "!");
        meshes_[name] = nullptr;
        return nullptr;
    }
    return it->second.get();
}

void MeshManager::addSettings(const std::string& name, const MeshSettings& settings)
{
    settings_[name] = settings;
}

void MeshManager::addMaterial(const std::string& name, const Material& material)
{
    materials_[name] = material;
}

const Material* MeshManager::getMaterial(const std::string& name)
{
    const auto it = materials_.find(name);
    if (it == materials_.end()) {
        Log::write("Cannot find material ", name, "!");
        materials_[name] = std::nullopt;
        return nullptr;
    }
    // An empty optional marks a name that already failed; otherwise the pointer refers to the
    // stored material itself.
    return it->second ? &*it->second : nullptr;
}

void MeshManager::clear()
{
    settings_.clear();
    materials_.clear();
    meshes_.clear();
}

} // namespace democore
