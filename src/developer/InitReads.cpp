/*
 * Files each observed read as a bit under its namespace and key, in the start's set or the frames'
 * set as a flag says. The init-only answer is then a difference of sets: the bit is in the
 * finished start's set and not in the frames' set.
 */
#include "developer/InitReads.h"

#include "script/Params.h"

namespace democore {

namespace {

// One bit per type, so a key read as types 0 and 2 holds 1 | 4 = 5.
std::uint32_t bit(ParamType type) { return 1u << static_cast<unsigned>(type); }

} // namespace

InitReads::InitReads(Params& params) : params_(params)
{
    params_.setReadObserver([this](const std::string& ns, const std::string& key, ParamType type) {
        add(inInit_ ? starting_ : frames_, ns, key, type);
    });
}

// The observer captures this, so it must not outlive the object.
InitReads::~InitReads() { params_.setReadObserver({}); }

void InitReads::add(Reads& reads, const std::string& ns, const std::string& key, ParamType type)
{
    // Looked up before inserting: a frame reads the same keys every time, and finding one allocates nothing.
    auto space = reads.find(ns);
    if (space == reads.end())
        space = reads.emplace(ns, std::map<std::string, std::uint32_t, std::less<>>()).first;
    auto entry = space->second.find(key);
    if (entry == space->second.end())
        entry = space->second.emplace(key, 0u).first;
    entry->second |= bit(type);
}

bool InitReads::holds(const Reads& reads, const std::string& ns, const std::string& key, ParamType type)
{
    const auto space = reads.find(ns);
    if (space == reads.end())
        return false;
    const auto entry = space->second.find(key);
    return entry != space->second.end() && (entry->second & bit(type)) != 0;
}

void InitReads::beginInit()
{
    starting_.clear();
    inInit_ = true;
}

void InitReads::endInit()
{
    // Replaced only now: until a start ends, queries still see the one before it.
    init_ = std::move(starting_);
    // A moved-from map is left in an unspecified state.
    starting_.clear();
    inInit_ = false;
}

bool InitReads::isInitOnly(const ParamRef& ref) const
{
    return !ref.config && holds(init_, ref.ns, ref.key, ref.kind) && !holds(frames_, ref.ns, ref.key, ref.kind);
}

std::vector<ParamRef> InitReads::initOnly() const
{
    std::vector<ParamRef> refs;
    for (const auto& [ns, keys] : init_)
        for (const auto& [key, types] : keys)
            for (unsigned t = 0; t <= static_cast<unsigned>(ParamType::String); ++t)
                if ((types & (1u << t)) != 0) {
                    const ParamRef ref{ns, key, static_cast<ParamType>(t)};
                    if (isInitOnly(ref))
                        refs.push_back(ref);
                }
    return refs;
}

} // namespace democore
