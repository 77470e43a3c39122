// Checks over what a script load filled, shared by the editing tests and the document's fuzz
// harness: two loads' stores compared bit for bit, and every site of a document holding the text
// of the value its store holds. Each answers the first difference it finds, or empty.
#pragma once

#include "editing/ScriptDocument.h"
#include "editing/SiteText.h"
#include "script/Params.h"
#include "script/ScriptConfig.h"
#include "sync/SyncManager.h"

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <variant>

namespace storechecks {

// Compares the bytes, not the numbers: 0.0f and -0.0f count as different though == calls them
// equal, and a NaN matches a NaN with the same bits though == never does.
inline bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Two values are the same when they hold the same alternative and its contents match. Floats go
// through sameBits one by one, so a vector differs as soon as one component does; a type not named
// in the branches falls to its own ==.
inline bool sameValue(const democore::ParamValue& a, const democore::ParamValue& b)
{
    // This has to come first: std::get below takes the alternative a holds out of b and would
    // throw std::bad_variant_access if b held another.
    if (a.index() != b.index())
        return false;
    return std::visit(
        [&b](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            const T& y = std::get<T>(b);
            if constexpr (std::is_same_v<T, float>)
                return sameBits(x, y);
            else if constexpr (std::is_same_v<T, demomath::Vector3>)
                return sameBits(x.x, y.x) && sameBits(x.y, y.y) && sameBits(x.z, y.z);
            else if constexpr (std::is_same_v<T, demomath::Color3>)
                return sameBits(x.r, y.r) && sameBits(x.g, y.g) && sameBits(x.b, y.b);
            else if constexpr (std::is_same_v<T, demomath::Color4>)
                return sameBits(x.r, y.r) && sameBits(x.g, y.g) && sameBits(x.b, y.b) && sameBits(x.a, y.a);
            else if constexpr (std::is_same_v<T, demomath::Range>)
                return sameBits(x.minimum, y.minimum) && sameBits(x.maximum, y.maximum);
            else
                return x == y;
        },
        a);
}

// Every value of one table as ParamValues, for a comparison that does not care for the type.
template <typename T>
std::map<std::string, democore::ParamValue> asValues(const std::map<std::string, T>& table)
{
    std::map<std::string, democore::ParamValue> out;
    // Naming the alternative by type keeps the value a T; a converting construction would leave
    // the choice of alternative to overload resolution.
    for (const auto& [key, value] : table)
        out.emplace(key, democore::ParamValue(std::in_place_type<T>, value));
    return out;
}

// Answers the first difference in key order, prefixed with where: {x: 1, y: 2} against {x: 1, y:
// 3} under "main ints" gives "main ints: y differs".
template <typename Table>
std::string compareTable(const std::string& where, const Table& a, const Table& b)
{
    const auto x = asValues(a);
    const auto y = asValues(b);
    // The loop below stops only at the end of x, so with unequal sizes j could be stepped past the
    // end of y.
    if (x.size() != y.size())
        return where + ": " + std::to_string(x.size()) + " values against " + std::to_string(y.size());
    // std::map walks in key order, so equal tables line up pair by pair. A key found on one side
    // only shows as two names that do not match, and is reported under the name from a.
    for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j)
        if (i->first != j->first || !sameValue(i->second, j->second))
            return where + ": " + i->first + " differs";
    return {};
}

inline std::string compareParams(const democore::Params& a, const democore::Params& b)
{
    // The walk below tests only the end of a, so the counts must agree before j may follow i.
    if (a.namespaces().size() != b.namespaces().size())
        return "namespace count differs";
    for (auto i = a.namespaces().begin(), j = b.namespaces().begin(); i != a.namespaces().end(); ++i, ++j) {
        if (i->first != j->first)
            return "namespace " + i->first + " against " + j->first;
        const auto& x = i->second;
        const auto& y = j->second;
        // The list is built whole before the loop starts, so all nine tables are compared even
        // when the first differs. The answer is still the first non-empty text in this order.
        for (const std::string& problem :
             {compareTable(i->first + " floats", x.floats, y.floats), compareTable(i->first + " ints", x.ints, y.ints),
              compareTable(i->first + " vector3s", x.vector3s, y.vector3s),
              compareTable(i->first + " color3s", x.color3s, y.color3s),
              compareTable(i->first + " color4s", x.color4s, y.color4s),
              compareTable(i->first + " strings", x.strings, y.strings),
              compareTable(i->first + " bools", x.bools, y.bools),
              compareTable(i->first + " blendmodes", x.blendmodes, y.blendmodes),
              compareTable(i->first + " ranges", x.ranges, y.ranges)})
            if (!problem.empty())
                return problem;
    }
    return {};
}

inline std::string compareSync(const democore::SyncManager& a, const democore::SyncManager& b)
{
    // Equal counts are what lets the three loops below advance j without testing for its end.
    if (a.bpms().size() != b.bpms().size() || a.events().size() != b.events().size() ||
        a.triggerLists().size() != b.triggerLists().size())
        return "sync entry counts differ";
    // Tempo, offset and name are compared, but not the beat a counter has reached, so two stores
    // still match when only one of them has been run.
    for (auto i = a.bpms().begin(), j = b.bpms().begin(); i != a.bpms().end(); ++i, ++j)
        if (i->first != j->first || !sameBits(i->second.bpm(), j->second.bpm()) ||
            i->second.offset() != j->second.offset() || i->second.name() != j->second.name())
            return "bpm " + i->first + " differs";
    for (auto i = a.events().begin(), j = b.events().begin(); i != a.events().end(); ++i, ++j)
        if (i->first != j->first || i->second.getTime() != j->second.getTime() ||
            i->second.getLength() != j->second.getLength())
            return "event " + i->first + " differs";
    // The whole vectors are compared, so two triggers at the same time but with different lengths
    // must also stand in the same order.
    for (auto i = a.triggerLists().begin(), j = b.triggerLists().begin(); i != a.triggerLists().end(); ++i, ++j)
        if (i->first != j->first || i->second.triggers() != j->second.triggers())
            return "trigger list " + i->first + " differs";
    return {};
}

// A field unset on both sides matches; one set on a single side is a difference. The answer does
// not say which field it was.
inline std::string compareConfig(const democore::ScriptConfig& a, const democore::ScriptConfig& b)
{
    if (a.sound != b.sound || a.developerMode != b.developerMode || a.song != b.song || a.endTime != b.endTime ||
        a.jumpTime != b.jumpTime)
        return "config differs";
    return {};
}

// A config sink's values laid over what a load returned, as the wiring would apply them.
inline void merge(democore::ScriptConfig& into, const democore::ScriptConfig& edit)
{
    // The test asks whether the edit carries the field, not what the field holds, so an edit to
    // false or zero still overrides. A field the edit leaves unset keeps the loaded value, so
    // merging can never unset one.
    if (edit.sound)
        into.sound = edit.sound;
    if (edit.developerMode)
        into.developerMode = edit.developerMode;
    if (edit.song)
        into.song = edit.song;
    if (edit.endTime)
        into.endTime = edit.endTime;
    if (edit.jumpTime)
        into.jumpTime = edit.jumpTime;
}

// The value the store holds for a site, as a SiteValue; nothing when it holds none.
inline std::optional<democore::SiteValue> storedValue(const democore::ValueSite& site, democore::Params& params,
                                                      democore::SyncManager& sync,
                                                      const democore::ScriptConfig& config)
{
    using democore::SiteValue;
    using Kind = democore::ValueSite::Kind;
    switch (site.kind) {
    case Kind::Param: {
        // For a parameter the site's name is the namespace, and the type is part of the lookup
        // along with the key.
        const auto value = params.find(site.name, site.key, site.type);
        if (!value)
            return std::nullopt;
        return std::visit(
            [&site](const auto& v) -> std::optional<SiteValue> {
                using T = std::decay_t<decltype(v)>;
                // The component picks one number out of a composite value: 2 on a Color3 gives b.
                // The last arm of each conditional takes whatever index is left, and single values
                // ignore the component.
                const int c = site.component;
                if constexpr (std::is_same_v<T, demomath::Vector3>)
                    return SiteValue(c == 0 ? v.x : c == 1 ? v.y : v.z);
                else if constexpr (std::is_same_v<T, demomath::Color3>)
                    return SiteValue(c == 0 ? v.r : c == 1 ? v.g : v.b);
                else if constexpr (std::is_same_v<T, demomath::Color4>)
                    return SiteValue(c == 0 ? v.r : c == 1 ? v.g : c == 2 ? v.b : v.a);
                else if constexpr (std::is_same_v<T, demomath::Range>)
                    return SiteValue(c == 0 ? v.minimum : v.maximum);
                else
                    return SiteValue(std::in_place_type<T>, v);
            },
            *value);
    }
    // A field that is unset, or a key not listed here, falls through to the empty answer, which
    // checkSites reports as a mismatch.
    case Kind::Config:
        if (site.key == "sound" && config.sound)
            return SiteValue(*config.sound);
        if (site.key == "developermode" && config.developerMode)
            return SiteValue(*config.developerMode);
        if (site.key == "song" && config.song)
            return SiteValue(*config.song);
        if (site.key == "endtime" && config.endTime)
            return SiteValue(*config.endTime);
        if (site.key == "jumptime" && config.jumpTime)
            return SiteValue(*config.jumpTime);
        return std::nullopt;
    case Kind::Bpm: {
        const auto it = sync.bpms().find(site.name);
        if (it == sync.bpms().end())
            return std::nullopt;
        // Each arm is wrapped by itself so that the SiteValue keeps the accessor's own type; a
        // bare conditional over a float tempo and an integer offset would turn the offset into a
        // float. A key other than "bpm" reads as the offset.
        return site.key == "bpm" ? SiteValue(it->second.bpm()) : SiteValue(it->second.offset());
    }
    case Kind::Event: {
        const auto it = sync.events().find(site.name);
        if (it == sync.events().end())
            return std::nullopt;
        return SiteValue(site.key == "time" ? it->second.getTime() : it->second.getLength());
    }
    // Trigger sites get no value here; checkSites compares them as whole triggers before it would
    // call this.
    case Kind::Trigger: break;
    }
    return std::nullopt;
}

inline bool sameSiteValue(const democore::SiteValue& a, const democore::SiteValue& b)
{
    // Only a pair of floats needs the bitwise test. For the rest the variant's own == is enough,
    // and it is false when the alternatives differ, so an int 5 never matches a float 5.
    if (std::holds_alternative<float>(a) && std::holds_alternative<float>(b))
        return sameBits(std::get<float>(a), std::get<float>(b));
    return a == b;
}

// Every live site's text reads as the value its store holds; a trigger line's numbers stand at
// the index of its list that the document works out.
inline std::string checkSites(const democore::ScriptDocument& document, democore::Params& params,
                              democore::SyncManager& sync, const democore::ScriptConfig& config)
{
    for (std::size_t id = 0; id < document.siteCount(); ++id) {
        // Sites that are no longer live are passed over, as the store need not hold anything for
        // them.
        if (!document.isLive(id))
            continue;
        const democore::ValueSite& site = document.site(id);
        std::ostringstream where;
        where << "site " << id << " (line " << site.line << ", " << site.name << " " << site.key << " "
              << site.component << ") text \"" << document.text(id) << "\"";
        if (site.kind == democore::ValueSite::Kind::Trigger) {
            // The check at the "time" site compares the complete trigger, so the line's other
            // sites need no check of their own.
            if (site.key != "time")
                continue;
            const auto it = sync.triggerLists().find(site.name);
            if (it == sync.triggerLists().end())
                return where.str() + ": no such list";
            const int index = document.triggerIndex(id);
            // The range is tested before the subscript, and the negative case before the cast to
            // an unsigned index, which would turn -1 into a huge number.
            if (index < 0 || index >= it->second.count() ||
                it->second.triggers()[static_cast<std::size_t>(index)] != document.trigger(id))
                return where.str() + ": not the trigger at index " + std::to_string(index);
            continue;
        }
        const auto read = democore::SiteText::read(site, document.text(id));
        const auto stored = storedValue(site, params, sync, config);
        // Text that cannot be read and a store without the value both fail here, ahead of the
        // comparison that dereferences the two.
        if (!read || !stored || !sameSiteValue(*read, *stored))
            return where.str() + ": not what the store holds";
    }
    return {};
}

} // namespace storechecks
