// ParamPanel: developer mode's window over the parameter store. One collapsible section per
// namespace, the current scene's first and opened when the scene begins, a filter box over keys
// and namespace names, and each value shown by type: numbers, true or false, a string in quotes,
// a vector's three numbers, a colour as a swatch beside its numbers, a range as its two bounds.
// It reads the store's namespaces only (a getter of a missing value would create it and log),
// and writes nothing: with a sink each value is an editing widget (drags, a checkbox, text, colour
// edits) that reports to the sink through ParamEditTracker; a value that differs from its saved
// text is marked, with that text in its tooltip and a click (or its key's context menu) setting
// it back; a value the scenes read only when they start is marked too. The sink's config block
// keys follow the namespaces, read-only where a change while running means nothing, and a
// conflict with another program's save shows its reload-or-keep choice. The rows are listed
// once per change of the store's keys and built only where they are on screen. Built inside a
// Gui frame.
#pragma once

#include "developer/ParamEditSink.h"
#include "developer/ParamEditTracker.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace democore {

class Params;

class ParamPanel {
public:
    static constexpr const char* Title = "Parameters";

    // Without a sink nothing can be edited (every value is a display).
    explicit ParamPanel(ParamEditSink* sink = nullptr) : sink_(sink) {}

    // The panel's window, between Gui::beginFrame and endFrame.
    void build(const Params& params, const std::string& currentScene);

    // Every section open, whatever was clicked (the benchmark's worst case).
    void setAllOpen(bool open) { allOpen_ = open; }
    void setFilter(const std::string& text);
    std::string filter() const { return filter_.data(); }

    // The namespaces in the panel's order: the current scene's first, then by name.
    static std::vector<std::string> order(const Params& params, const std::string& currentScene);
    // Whether a value shows under the filter: the filter's text within its key or its
    // namespace's name, ignoring case and the blanks around it; everything for an empty filter.
    static bool matches(const std::string& filter, const std::string& ns, const std::string& key);

    // What each editing widget calls after itself (its state this frame into the sink), and the
    // saved text of a changed value; for the rows the panel draws.
    void report(const ParamRef& ref, bool changed, const ParamValue& value);
    std::optional<std::string> saved(const ParamRef& ref) const;
    bool restarts(const ParamRef& ref) const;
    void revert(const ParamRef& ref);

    // One value the panel lists: its key and value where the store holds them.
    struct Row {
        const std::string* key;
        ParamType kind;
        const void* value;
    };

private:
    struct Section {
        std::string ns;
        std::vector<Row> rows; // those that pass the filter
    };
    // What the sections were listed for.
    struct Key {
        const Params* params;
        std::uint64_t keysRevision;
        std::size_t namespaces;
        std::string scene;
        std::string filter;
        bool operator==(const Key&) const = default;
    };
    void refresh(const Params& params, const std::string& currentScene, const std::string& filter);
    void buildConfig(const std::string& filter);
    void header(const Section& section, const std::string& currentScene, bool forced);
    static void emptyLine();

    ParamEditSink* sink_;
    ParamEditTracker tracker_;
    std::array<char, 128> filter_{};
    std::string openedFor_; // the scene whose section was last opened for it
    bool allOpen_ = false;
    float placedAt_ = 0.0f; // the font size the window was last placed and sized for
    std::vector<Section> sections_;
    std::optional<Key> cachedFor_;
    std::set<std::string> open_;    // the sections opened, by namespace
    std::vector<int> lineStarts_;   // each section's first line in the table this frame
};

} // namespace democore
