#include "script/Params.h"

#include "core/FileUtils.h"
#include "core/Log.h"

namespace democore {

namespace {

using demomath::Color3;
using demomath::Color4;
using demomath::Range;
using demomath::Vector3;

template <typename T>
T lookUp(std::map<std::string, ParamNamespace>& namespaces, const std::string& ns, const std::string& key,
         std::map<std::string, T> ParamNamespace::*table, const char* word, const T& neutral)
{
    // A read of an unknown namespace creates it, empty.
    ParamNamespace& space = namespaces[ns];
    const auto& values = space.*table;
    const auto it = values.find(key);
    if (it != values.end())
        return it->second;
    Log::write("trying to get ", word, " \"", key, "\" from params though it doesn't exist!");
    return neutral;
}

// Inserts unless the key exists; answers whether it did.
template <typename T>
bool insertNew(std::map<std::string, ParamNamespace>& namespaces, const std::string& ns, const std::string& key,
               std::map<std::string, T> ParamNamespace::*table, const T& value)
{
    return (namespaces[ns].*table).emplace(key, value).second;
}

void logDuplicate(const char* word, const std::string& key)
{
    Log::write("trying to add ", word, " \"", key, "\" into params though it already exists!");
}

} // namespace

Params& Params::instance()
{
    static Params params;
    return params;
}

void Params::useNamespace(const std::string& name)
{
    currentNamespace_ = toLower(name);
}

float Params::getFloat(const std::string& ns, const std::string& key)
{
    return lookUp(namespaces_, ns, key, &ParamNamespace::floats, "float", 0.0f);
}

int Params::getInt(const std::string& ns, const std::string& key)
{
    return lookUp(namespaces_, ns, key, &ParamNamespace::ints, "int", 0);
}

bool Params::getBool(const std::string& ns, const std::string& key)
{
    // A missing switch reads as on.
    return lookUp(namespaces_, ns, key, &ParamNamespace::bools, "bool", true);
}

unsigned int Params::getBlendmode(const std::string& ns, const std::string& key)
{
    return lookUp(namespaces_, ns, key, &ParamNamespace::blendmodes, "blendmode", 0u);
}

Range Params::getRange(const std::string& ns, const std::string& key)
{
    return lookUp(namespaces_, ns, key, &ParamNamespace::ranges, "range", Range(0.0f, 0.0f));
}

Vector3 Params::getVector3(const std::string& ns, const std::string& key)
{
    return lookUp(namespaces_, ns, key, &ParamNamespace::vector3s, "Vector3", Vector3(0.0f, 0.0f, 0.0f));
}

Color3 Params::getColor3(const std::string& ns, const std::string& key)
{
    return lookUp(namespaces_, ns, key, &ParamNamespace::color3s, "Color3", Color3(0.0f, 0.0f, 0.0f));
}

Color4 Params::getColor4(const std::string& ns, const std::string& key)
{
    return lookUp(namespaces_, ns, key, &ParamNamespace::color4s, "Color4", Color4(0.0f, 0.0f, 0.0f, 0.0f));
}

std::string Params::getString(const std::string& ns, const std::string& key)
{
    return lookUp(namespaces_, ns, key, &ParamNamespace::strings, "string", std::string());
}

float Params::getFloat(const std::string& key) { return getFloat(currentNamespace_, key); }
int Params::getInt(const std::string& key) { return getInt(currentNamespace_, key); }
bool Params::getBool(const std::string& key) { return getBool(currentNamespace_, key); }
unsigned int Params::getBlendmode(const std::string& key) { return getBlendmode(currentNamespace_, key); }
Range Params::getRange(const std::string& key) { return getRange(currentNamespace_, key); }
Vector3 Params::getVector3(const std::string& key) { return getVector3(currentNamespace_, key); }
Color3 Params::getColor3(const std::string& key) { return getColor3(currentNamespace_, key); }
Color4 Params::getColor4(const std::string& key) { return getColor4(currentNamespace_, key); }
std::string Params::getString(const std::string& key) { return getString(currentNamespace_, key); }

void Params::addFloat(const std::string& ns, const std::string& key, float value)
{
    if (!insertNew(namespaces_, ns, key, &ParamNamespace::floats, value))
        Log::write("trying to add float \"", key, "\" with value ", value, " into params though it already exists!");
}

void Params::addInt(const std::string& ns, const std::string& key, int value)
{
    if (!insertNew(namespaces_, ns, key, &ParamNamespace::ints, value))
        Log::write("trying to add int \"", key, "\" with value ", value, " into params though it already exists!");
}

void Params::addBool(const std::string& ns, const std::string& key, bool value)
{
    if (!insertNew(namespaces_, ns, key, &ParamNamespace::bools, value))
        Log::write("trying to add bool \"", key, "\" with value ", value ? "true" : "false",
                   " into params though it already exists!");
}

void Params::addBlendmode(const std::string& ns, const std::string& key, unsigned int value)
{
    // Blend modes share the int wording.
    if (!insertNew(namespaces_, ns, key, &ParamNamespace::blendmodes, value))
        Log::write("trying to add int \"", key, "\" with value ", value, " into params though it already exists!");
}

void Params::addRange(const std::string& ns, const std::string& key, const Range& value)
{
    if (!insertNew(namespaces_, ns, key, &ParamNamespace::ranges, value))
        logDuplicate("range", key);
}

void Params::addVector3(const std::string& ns, const std::string& key, const Vector3& value)
{
    if (!insertNew(namespaces_, ns, key, &ParamNamespace::vector3s, value))
        logDuplicate("vector3", key);
}

void Params::addColor3(const std::string& ns, const std::string& key, const Color3& value)
{
    if (!insertNew(namespaces_, ns, key, &ParamNamespace::color3s, value))
        logDuplicate("color3", key);
}

void Params::addColor4(const std::string& ns, const std::string& key, const Color4& value)
{
    if (!insertNew(namespaces_, ns, key, &ParamNamespace::color4s, value))
        logDuplicate("color4", key);
}

void Params::addString(const std::string& ns, const std::string& key, const std::string& value)
{
    // Two blanks before the quote, as the log has always had it.
    if (!insertNew(namespaces_, ns, key, &ParamNamespace::strings, value))
        logDuplicate("string ", key);
}

void Params::clear()
{
    for (auto& [name, space] : namespaces_)
        space.clear();
}

void Params::reset()
{
    namespaces_.clear();
    currentNamespace_.clear();
}

} // namespace democore
