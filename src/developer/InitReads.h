// InitReads: which values the scenes read only when they start (counts, seeds, sizes), found by
// watching the store rather than listed by hand. Every getter's read of the store it is given
// comes here: those between beginInit and endInit are the scenes' start (each start replaces
// what the last one read), every other read is a frame's. A value read at the start and by no
// frame so far is init-only: a change of it shows once the scenes start again. A value of a
// scene that has not played yet may be counted init-only when its frames read it too; that only
// costs a restart that was not needed.
#pragma once

#include "developer/ParamRef.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace democore {

class Params;

class InitReads {
public:
    // Watches params' reads until destroyed.
    explicit InitReads(Params& params);
    ~InitReads();
    InitReads(const InitReads&) = delete;
    InitReads& operator=(const InitReads&) = delete;

    void beginInit();
    void endInit();

    bool isInitOnly(const ParamRef& ref) const;
    // Every init-only value, by namespace and key.
    std::vector<ParamRef> initOnly() const;

private:
    // Namespace, then key, then one bit per table.
    using Reads = std::map<std::string, std::map<std::string, std::uint32_t, std::less<>>, std::less<>>;
    static void add(Reads& reads, const std::string& ns, const std::string& key, ParamType type);
    static bool holds(const Reads& reads, const std::string& ns, const std::string& key, ParamType type);

    Params& params_;
    bool inInit_ = false;
    Reads init_;
    Reads starting_; // the start under way
    Reads frames_;
};

} // namespace democore
