#include "editing/SaveDecisions.h"

#include "core/FileUtils.h"

namespace democore {

SaveDecisions::DiskChange SaveDecisions::onDiskChange(const std::optional<std::string>& onDisk,
                                                      std::string_view lastKnown, bool unsavedEdits)
{
    // By content, not by time: a save of the same bytes is no change whoever made it.
    if (onDisk && *onDisk == lastKnown)
        return DiskChange::None;
    return unsavedEdits ? DiskChange::Conflict : DiskChange::Reload;
}

std::string SaveDecisions::recoveryPath(const std::string& scriptPath)
{
    return scriptPath + ".recovered";
}

bool SaveDecisions::writeScript(const std::string& scriptPath, std::string_view bytes)
{
    return writeFileAtomically(scriptPath, bytes);
}

bool SaveDecisions::writeRecovery(const std::string& scriptPath, std::string_view bytes)
{
    return writeFileAtomically(recoveryPath(scriptPath), bytes);
}

} // namespace democore
