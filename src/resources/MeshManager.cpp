#include "resources/MeshManager.h"

#include "core/Log.h"

namespace democore {

MeshManager& MeshManager::instance()
{
    static MeshManager manager;
    return manager;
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
    return it->second ? &*it->second : nullptr;
}

void MeshManager::clear()
{
    settings_.clear();
    materials_.clear();
}

} // namespace democore
