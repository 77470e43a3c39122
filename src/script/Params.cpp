/*
 * Stores the script's values by namespace, type and key and answers typed reads. The add methods
 * only insert and replace only overwrites, so neither can do the other's work by mistake. Reads by
 * key alone go to the namespace last chosen with useNamespace; a read that finds nothing is logged
 * and answered with a neutral value. revision_ rises with each accepted add or replace and with
 * clear and reset, while keysRevision_ skips replace, which leaves the set of keys as it was.
 */
#include "script/Params.h"

#include "core/FileUtils.h"
#include "core/Log.h"

#include <type_traits>
#include <variant>

namespace democore {

namespace {

using demomath::Color3;
using demomath::Color4;
using demomath::Range;
using demomath::Vector3;

// One body serves all the getters: the member pointer picks the table, and T follows from it.
template <typename T>
T lookUp(std::map<std::string, ParamNamespace>& namespaces, const std::string& ns, const std::string& key,
         std::map<std::string, T> ParamNamespace::*table, const char* word, const T& neutral,
         const Params::ReadObserver& observer, ParamType type)
{
    // The observer is told before the search, so it hears about missing keys as well.
    if (observer)
        observer(ns, key, type);
    // A read of an unknown namespace creates it, empty.
    ParamNamespace& space = namespaces[ns];
    const auto& values = space.*table;
    const auto it = values.find(key);
    if (it != values.end())
        return it->second;
    // The neutral value is not stored, so each further read logs again and a later add of the key
    // still succeeds.
    Log::write("trying to get ", word, " \"", key, "\" from params though it doesn't exist!");
    return neutral;
}

// Inserts unless the key exists; answers whether it did.
template <typename T>
bool insertNew(std::map<std::string, ParamNamespace>& namespaces, const std::string& ns, const std::string& key,
               std::map<std::string, T> ParamNamespace::*table, const T& value)
{
    // emplace leaves an existing entry alone, and operator[] creates the namespace when its first
    // value arrives.
    return (namespaces[ns].*table).emplace(key, value).second;
}

// The tables in ParamValue's order.
template <typename Visit>
auto withTable(ParamType type, Visit&& visit)
{
    // Each call passes a member pointer of a different type, so visit has to be generic and must
    // return the same type for every table. String is handled after the switch so that all paths
    // return.
    switch (type) {
    case ParamType::Float: return visit(&ParamNamespace::floats);
    case ParamType::Int: return visit(&ParamNamespace::ints);
    case ParamType::Bool: return visit(&ParamNamespace::bools);
    case ParamType::Blendmode: return visit(&ParamNamespace::blendmodes);
    case ParamType::Vector3: return visit(&ParamNamespace::vector3s);
    case ParamType::Range: return visit(&ParamNamespace::ranges);
    case ParamType::Color3: return visit(&ParamNamespace::color3s);
    case ParamType::Color4: return visit(&ParamNamespace::color4s);
    case ParamType::String: break;
    }
    return visit(&ParamNamespace::strings);
}

// Names the key only; the float, int, bool and blendmode adders write their own line because it
// includes the value.
void logDuplicate(const char* word, const std::string& key)
{
    Log::write("trying to add ", word, " \"", key, "\" into params though it already exists!");
}

} // namespace

Params& Params::instance()
{
    // A local static is built on the first call, so it doesn't depend on the order in which other
    // files' globals are initialised.
    static Params params;
    return params;
}

// Neither checks that the namespace exists nor creates it; the first read or add does that.
void Params::useNamespace(const std::string& name)
{
    currentNamespace_ = toLower(name);
}

// Here and in the other getters ns is matched exactly as given, not lowered as in useNamespace, so
// a name with capitals would be a different namespace.
float Params::getFloat(const std::string& ns, const std::string& key)
{
    return lookUp(namespaces_, ns, key, &ParamNamespace::floats, "float", 0.0f, readObserver_, ParamType::Float);
}

int Params::getInt(const std::string& ns, const std::string& key)
{
    return lookUp(namespaces_, ns, key, &ParamNamespace::ints, "int", 0, readObserver_, ParamType::Int);
}

bool Params::getBool(const std::string& ns, const std::string& key)
{
    // A missing switch reads as on.
    return lookUp(namespaces_, ns, key, &ParamNamespace::bools, "bool", true, readObserver_, ParamType::Bool);
}

unsigned int Params::getBlendmode(const std::string& ns, const std::string& key)
{
    // The neutral 0 is also the constant for gl_zero, so a missing blend mode can't be told from
    // that one by its value.
    return lookUp(namespaces_, ns, key, &ParamNamespace::blendmodes, "blendmode", 0u,
                  readObserver_, ParamType::Blendmode);
}

Range Params::getRange(const std::string& ns, const std::string& key)
{
    return lookUp(namespaces_, ns, key, &ParamNamespace::ranges, "range", Range(0.0f, 0.0f),
                  readObserver_, ParamType::Range);
}

Vector3 Params::getVector3(const std::string& ns, const std::string& key)
{
    return lookUp(namespaces_, ns, key, &ParamNamespace::vector3s, "Vector3", Vector3(0.0f, 0.0f, 0.0f),
                  readObserver_, ParamType::Vector3);
}

Color3 Params::getColor3(const std::string& ns, const std::string& key)
{
    return lookUp(namespaces_, ns, key, &ParamNamespace::color3s, "Color3", Color3(0.0f, 0.0f, 0.0f),
                  readObserver_, ParamType::Color3);
}

Color4 Params::getColor4(const std::string& ns, const std::string& key)
{
    return lookUp(namespaces_, ns, key, &ParamNamespace::color4s, "Color4", Color4(0.0f, 0.0f, 0.0f, 0.0f),
                  readObserver_, ParamType::Color4);
}

std::string Params::getString(const std::string& ns, const std::string& key)
{
    return lookUp(namespaces_, ns, key, &ParamNamespace::strings, "string", std::string(),
                  readObserver_, ParamType::String);
}

// The short forms pass on the current namespace and otherwise behave like the full ones, logging
// and observer included.
float Params::getFloat(const std::string& key) { return getFloat(currentNamespace_, key); }
int Params::getInt(const std::string& key) { return getInt(currentNamespace_, key); }
bool Params::getBool(const std::string& key) { return getBool(currentNamespace_, key); }
unsigned int Params::getBlendmode(const std::string& key) { return getBlendmode(currentNamespace_, key); }
Range Params::getRange(const std::string& key) { return getRange(currentNamespace_, key); }
Vector3 Params::getVector3(const std::string& key) { return getVector3(currentNamespace_, key); }
Color3 Params::getColor3(const std::string& key) { return getColor3(currentNamespace_, key); }
Color4 Params::getColor4(const std::string& key) { return getColor4(currentNamespace_, key); }
std::string Params::getString(const std::string& key) { return getString(currentNamespace_, key); }

// The first value wins: adding 1.5 and then 2.0 under one key keeps 1.5 and answers false. An int
// under the same key is still accepted, because it goes into another table. The other adders work
// the same way.
bool Params::addFloat(const std::string& ns, const std::string& key, float value)
{
    const bool added = insertNew(namespaces_, ns, key, &ParamNamespace::floats, value);
    if (!added)
        Log::write("trying to add float \"", key, "\" with value ", value, " into params though it already exists!");
    // A new entry is both a new value and a new key, so both counters move; a refused one moves
    // neither.
    revision_ += added ? 1 : 0;
    keysRevision_ += added ? 1 : 0;
    return added;
}

bool Params::addInt(const std::string& ns, const std::string& key, int value)
{
    const bool added = insertNew(namespaces_, ns, key, &ParamNamespace::ints, value);
    if (!added)
        Log::write("trying to add int \"", key, "\" with value ", value, " into params though it already exists!");
    revision_ += added ? 1 : 0;
    keysRevision_ += added ? 1 : 0;
    return added;
}

bool Params::addBool(const std::string& ns, const std::string& key, bool value)
{
    const bool added = insertNew(namespaces_, ns, key, &ParamNamespace::bools, value);
    if (!added)
        Log::write("trying to add bool \"", key, "\" with value ", value ? "true" : "false",
                   " into params though it already exists!");
    revision_ += added ? 1 : 0;
    keysRevision_ += added ? 1 : 0;
    return added;
}

bool Params::addBlendmode(const std::string& ns, const std::string& key, unsigned int value)
{
    // Blend modes share the int wording.
    const bool added = insertNew(namespaces_, ns, key, &ParamNamespace::blendmodes, value);
    if (!added)
        Log::write("trying to add int \"", key, "\" with value ", value, " into params though it already exists!");
    revision_ += added ? 1 : 0;
    keysRevision_ += added ? 1 : 0;
    return added;
}

bool Params::addRange(const std::string& ns, const std::string& key, const Range& value)
{
    const bool added = insertNew(namespaces_, ns, key, &ParamNamespace::ranges, value);
    if (!added)
        logDuplicate("range", key);
    revision_ += added ? 1 : 0;
    keysRevision_ += added ? 1 : 0;
    return added;
}

bool Params::addVector3(const std::string& ns, const std::string& key, const Vector3& value)
{
    const bool added = insertNew(namespaces_, ns, key, &ParamNamespace::vector3s, value);
    if (!added)
        logDuplicate("vector3", key);
    revision_ += added ? 1 : 0;
    keysRevision_ += added ? 1 : 0;
    return added;
}

bool Params::addColor3(const std::string& ns, const std::string& key, const Color3& value)
{
    const bool added = insertNew(namespaces_, ns, key, &ParamNamespace::color3s, value);
    if (!added)
        logDuplicate("color3", key);
    revision_ += added ? 1 : 0;
    keysRevision_ += added ? 1 : 0;
    return added;
}

bool Params::addColor4(const std::string& ns, const std::string& key, const Color4& value)
{
    const bool added = insertNew(namespaces_, ns, key, &ParamNamespace::color4s, value);
    if (!added)
        logDuplicate("color4", key);
    revision_ += added ? 1 : 0;
    keysRevision_ += added ? 1 : 0;
    return added;
}

// The text is stored as it comes, whereas replace turns strings to lower case.
bool Params::addString(const std::string& ns, const std::string& key, const std::string& value)
{
    // Two blanks before the quote, as the log has always had it.
    const bool added = insertNew(namespaces_, ns, key, &ParamNamespace::strings, value);
    if (!added)
        logDuplicate("string ", key);
    revision_ += added ? 1 : 0;
    keysRevision_ += added ? 1 : 0;
    return added;
}

// Empties the tables but keeps the namespaces and the current one, so values can be added again
// without another useNamespace.
void Params::clear()
{
    for (auto& [name, space] : namespaces_)
        space.clear();
    // Both counters rise even when there was nothing to remove.
    ++revision_;
    ++keysRevision_;
}

// Goes further than clear: the namespaces vanish and the current name is emptied, so useNamespace
// is needed again before reads by key alone.
void Params::reset()
{
    namespaces_.clear();
    currentNamespace_.clear();
    // Counting on instead of returning to zero lets anyone who remembers an earlier revision
    // notice the change.
    ++revision_;
    ++keysRevision_;
}

// A quiet lookup: unlike the getters it logs nothing, leaves the observer out and does not create
// a missing namespace.
std::optional<ParamValue> Params::find(const std::string& ns, const std::string& key, ParamType type) const
{
    const auto space = namespaces_.find(ns);
    if (space == namespaces_.end())
        return std::nullopt;
    // The return type is spelled out because the lambda returns both nullopt and a ParamValue,
    // which could not be deduced as one type.
    return withTable(type, [&](auto table) -> std::optional<ParamValue> {
        const auto& values = space->second.*table;
        const auto it = values.find(key);
        if (it == values.end())
            return std::nullopt;
        using T = std::decay_t<decltype(it->second)>;
        // Naming the alternative avoids any conversion between float, int, bool and unsigned int,
        // so the result's index matches the type asked for.
        return ParamValue(std::in_place_type<T>, it->second);
    });
}

// The value's own type picks the table, so replacing an int key with a float answers false unless
// a float of that name exists too.
bool Params::replace(const std::string& ns, const std::string& key, const ParamValue& value)
{
    const auto space = namespaces_.find(ns);
    if (space == namespaces_.end())
        return false;
    const bool replaced = withTable(paramTypeOf(value), [&](auto table) {
        auto& values = space->second.*table;
        const auto it = values.find(key);
        if (it == values.end())
            return false;
        using T = std::decay_t<decltype(it->second)>;
        // if constexpr is needed because the lambda is compiled for every table, and toLower
        // applies to strings only.
        if constexpr (std::is_same_v<T, std::string>)
            it->second = toLower(std::get<T>(value));
        else
            it->second = std::get<T>(value);
        return true;
    });
    // Counts as a change even when the new value equals the old one.
    if (replaced)
        ++revision_;
    return replaced;
}

} // namespace democore
