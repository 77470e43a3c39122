// Params: the process-wide store of named, typed tuning values, grouped by namespace. The script
// loader fills it; scenes select their namespace and read values by key. A missing value is
// logged and read as a neutral value, so a half-written script still runs.
#pragma once

#include "script/ParamNamespace.h"
#include "script/ParamValue.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace democore {

class Params {
public:
    // The process-wide store the scenes read; a store of one's own (a test, a tool) starts empty.
    static Params& instance();
    Params() = default;

    // Selects the namespace of the one-argument getters (lower-cased).
    void useNamespace(const std::string& name);
    const std::string& currentNamespace() const { return currentNamespace_; }

    float getFloat(const std::string& ns, const std::string& key);
    int getInt(const std::string& ns, const std::string& key);
    bool getBool(const std::string& ns, const std::string& key);
    unsigned int getBlendmode(const std::string& ns, const std::string& key);
    demomath::Range getRange(const std::string& ns, const std::string& key);
    demomath::Vector3 getVector3(const std::string& ns, const std::string& key);
    demomath::Color3 getColor3(const std::string& ns, const std::string& key);
    demomath::Color4 getColor4(const std::string& ns, const std::string& key);
    std::string getString(const std::string& ns, const std::string& key);

    float getFloat(const std::string& key);
    int getInt(const std::string& key);
    bool getBool(const std::string& key);
    unsigned int getBlendmode(const std::string& key);
    demomath::Range getRange(const std::string& key);
    demomath::Vector3 getVector3(const std::string& key);
    demomath::Color3 getColor3(const std::string& key);
    demomath::Color4 getColor4(const std::string& key);
    std::string getString(const std::string& key);

    // The first definition of a key wins; a later one is logged and dropped (false).
    bool addFloat(const std::string& ns, const std::string& key, float value);
    bool addInt(const std::string& ns, const std::string& key, int value);
    bool addBool(const std::string& ns, const std::string& key, bool value);
    bool addBlendmode(const std::string& ns, const std::string& key, unsigned int value);
    bool addRange(const std::string& ns, const std::string& key, const demomath::Range& value);
    bool addVector3(const std::string& ns, const std::string& key, const demomath::Vector3& value);
    bool addColor3(const std::string& ns, const std::string& key, const demomath::Color3& value);
    bool addColor4(const std::string& ns, const std::string& key, const demomath::Color4& value);
    bool addString(const std::string& ns, const std::string& key, const std::string& value);

    // Empties every table of every namespace; the namespaces and the current one stay.
    void clear();

    // A silent read: no log line, no namespace made. Nothing when the key has no value of type.
    std::optional<ParamValue> find(const std::string& ns, const std::string& key, ParamType type) const;
    // Replaces a value that is there, of the same type (a string is lower-cased, as the script
    // is); false, changing nothing, when the key holds no value of that type.
    bool replace(const std::string& ns, const std::string& key, const ParamValue& value);

    // Moves on with every change of a value (adds, replaces, clears), so a view can redraw.
    std::uint64_t revision() const { return revision_; }

    const std::map<std::string, ParamNamespace>& namespaces() const { return namespaces_; }

    // Moves when a key comes or goes (adds, clears), not when a value is replaced: what a view
    // that keeps references to the entries watches.
    std::uint64_t keysRevision() const { return keysRevision_; }

    // Told of every getter's read (namespace, key, table), found or not; the silent find is not
    // a read. Developer mode learns from it which values the scenes read when they start.
    using ReadObserver = std::function<void(const std::string& ns, const std::string& key, ParamType type)>;
    void setReadObserver(ReadObserver observer) { readObserver_ = std::move(observer); }

    // Forgets the namespaces too. The program never calls it; tests start from it.
    void reset();

private:
    std::string currentNamespace_;
    std::map<std::string, ParamNamespace> namespaces_;
    std::uint64_t revision_ = 0;
    std::uint64_t keysRevision_ = 0;
    ReadObserver readObserver_;
};

} // namespace democore
