/*
 * Turns the parameter values into script text, one string per output line, and writes them to a
 * file. dumpScript walks the namespaces of the process-wide store, lets dumpNamespace append a
 * block for each, adds the caller's blocks and hands the whole list to writeLines in one go.
 * dumpNamespace only appends to the list it is given, so it also works alone on a single
 * namespace.
 */
#include "script/ScriptDump.h"

#include "core/FileUtils.h"
#include "core/Log.h"
#include "script/ParamNamespace.h"
#include "script/Params.h"

#include <cerrno>
#include <cstring>
#include <sstream>

namespace democore {

namespace {

// Each line gets a fresh stream so no formatting state carries over.
template <typename... Parts>
std::string line(const Parts&... parts)
{
    // Default stream formatting keeps six significant digits, so a float of 0.12345678 comes out
    // as 0.123457.
    std::ostringstream text;
    (text << ... << parts);
    return text.str();
}

// A default stream would print a bool as 1 or 0.
const char* boolWord(bool value)
{
    return value ? "true" : "false";
}

} // namespace

void dumpNamespace(const std::string& name, const ParamNamespace& space, std::vector<std::string>& lines)
{
    lines.push_back("namespace " + name);
    lines.push_back("{");
    for (const auto& [key, value] : space.floats)
        lines.push_back(line("\tfloat ", key, " = ", value));
    for (const auto& [key, value] : space.ints)
        lines.push_back(line("\tint ", key, " = ", value));
    for (const auto& [key, v] : space.vector3s)
        lines.push_back(line("\tvector3 ", key, " = ", v.x, " ", v.y, " ", v.z));
    for (const auto& [key, c] : space.color3s)
        lines.push_back(line("\tcolor3 ", key, " = ", c.r, " ", c.g, " ", c.b));
    for (const auto& [key, c] : space.color4s)
        lines.push_back(line("\tcolor4 ", key, " = ", c.r, " ", c.g, " ", c.b, " ", c.a));
    // Strings go out bare, without quotes. An empty one ends right after "= ", which the loader
    // reads back as an empty string.
    for (const auto& [key, value] : space.strings)
        lines.push_back(line("\tstring ", key, " = ", value));
    for (const auto& [key, value] : space.bools)
        lines.push_back(line("\tbool ", key, " = ", boolWord(value)));
    for (std::size_t i = 0; i < space.blendmodes.size(); ++i)
        lines.push_back("\tblendmodes not supported sorry");
    for (const auto& [key, r] : space.ranges)
        lines.push_back(line("\trange ", key, " = ", r.minimum, " ", r.maximum));
    lines.push_back("}");
    // With the terminator the writer adds, two empty lines follow the block.
    lines.push_back("\n");
}


bool dumpScript(const std::string& path, const std::vector<std::string>& moreBlocks)
{
    std::vector<std::string> lines;
    for (const auto& [name, space] : Params::instance().namespaces())
        dumpNamespace(name, space, lines);
    // These follow the namespaces unchanged, so each entry must already be a finished line.
    lines.insert(lines.end(), moreBlocks.begin(), moreBlocks.end());
    // The caller hears nothing of a failed write; the viewer reads of it on standard error.
    if (!writeLines(path, lines))
        Log::warn("cannot write the script dump " + path + " (" + std::strerror(errno) + ")");
    return true;
}

} // namespace democore
