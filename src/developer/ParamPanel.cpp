/*
 * Draws the parameter window each frame: a filter box, notes about the edits, one table of
 * sections and their rows, and the config block. build refreshes a cached list of rows that point
 * into the store, works out on which line each section starts, and has a clipper ask for the
 * visible lines. A row's widget edits a copy, and report passes the outcome through the tracker to
 * the sink. A click on a section's header changes the set of open sections, which the line count
 * follows in the next frame. Without a sink the same rows are drawn read-only.
 */
#include "developer/ParamPanel.h"

#include "developer/Gui.h"
#include "script/Params.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace democore {

namespace {

using demomath::Color3;
using demomath::Color4;
using demomath::Range;
using demomath::Vector3;

std::string lowered(std::string text)
{
    // Goes through unsigned char because tolower is undefined for negative values, which the bytes
    // of UTF-8 text have where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    // Blanks alone end here, as substr would throw on npos. For "  fog " the first is 2 and the
    // last 4, so 3 characters are kept.
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Sizes on a window of the tuned height, scaled with the font.
constexpr float Margin = 12.0f;
constexpr float Width = 540.0f;
constexpr float SwatchSide = 14.0f;
const ImVec4 TrueColour{0.55f, 0.85f, 0.55f, 1.0f};
const ImVec4 FalseColour{0.85f, 0.55f, 0.5f, 1.0f};
const ImVec4 ChangedColour{0.95f, 0.7f, 0.25f, 1.0f};
// Six significant digits, as display shows a float, so a value reads the same with and without a
// sink.
constexpr const char* NumberFormat = "%.6g";

// One read-only display per type, for a panel without a sink and for blend factors.
void display(float value) { ImGui::Text("%.6g", static_cast<double>(value)); }
void display(int value) { ImGui::Text("%d", value); }
void display(bool value) { ImGui::TextColored(value ? TrueColour : FalseColour, "%s", value ? "true" : "false"); }
// In hex with at least four digits, as GL headers list their constants: 770 shows as GL 0x0302.
void display(unsigned int blendFactor) { ImGui::Text("GL 0x%04X", blendFactor); }
void display(const Range& value)
{
    ImGui::Text("%.6g .. %.6g", static_cast<double>(value.minimum), static_cast<double>(value.maximum));
}
void display(const Vector3& value)
{
    ImGui::Text("%.6g  %.6g  %.6g", static_cast<double>(value.x), static_cast<double>(value.y),
                static_cast<double>(value.z));
}
// Scales with the font: at a font size of 30 the side is 14 * 30 / 15 = 28 and the button 56 by
// 28. It ends with SameLine, so the caller's numbers land beside it.
void swatch(const ImVec4& colour, ImGuiColorEditFlags flags)
{
    const float side = SwatchSide * ImGui::GetFontSize() / Gui::FontPixels;
    ImGui::ColorButton("##swatch", colour, flags | ImGuiColorEditFlags_NoTooltip | ImGuiColorEditFlags_NoDragDrop,
                       ImVec2(side * 2.0f, side));
    ImGui::SameLine();
}
void display(const Color3& value)
{
    swatch(ImVec4(value.r, value.g, value.b, 1.0f), ImGuiColorEditFlags_NoAlpha);
    ImGui::Text("%.3g  %.3g  %.3g", static_cast<double>(value.r), static_cast<double>(value.g),
                static_cast<double>(value.b));
}
void display(const Color4& value)
{
    // Half of the swatch ignores alpha, so the colour can still be seen when alpha is near zero.
    swatch(ImVec4(value.r, value.g, value.b, value.a), ImGuiColorEditFlags_AlphaPreviewHalf);
    ImGui::Text("%.3g  %.3g  %.3g  %.3g", static_cast<double>(value.r), static_cast<double>(value.g),
                static_cast<double>(value.b), static_cast<double>(value.a));
}
// The quotes make an empty value, or blanks at its ends, visible.
void display(const std::string& value) { ImGui::Text("\"%s\"", value.c_str()); }

// A drag's speed from the value's size: a hundredth of it per pixel, and some speed at zero.
float dragSpeed(float value) { return std::max(std::abs(value), 0.1f) * 0.01f; }

// One editing widget per type; true when the value changed in this frame. Blend factors have none.
bool edit(float& value) { return ImGui::DragFloat("##v", &value, dragSpeed(value), 0.0f, 0.0f, NumberFormat); }
// Five pixels of drag change the value by 1, whatever its size.
bool edit(int& value) { return ImGui::DragInt("##v", &value, 0.2f); }
bool edit(bool& value) { return ImGui::Checkbox("##v", &value); }
bool edit(unsigned int& value)
{
    display(value);
    return false;
}
bool edit(Range& value)
{
    // The end further from zero sets one speed for both: -2 .. 50 gives 50 * 0.01 = 0.5 per pixel.
    // Equal bounds of 0 mean no outer limits to ImGui; a drag still cannot take the minimum past
    // the maximum.
    const float speed = dragSpeed(std::max(std::abs(value.minimum), std::abs(value.maximum)));
    return ImGui::DragFloatRange2("##v", &value.minimum, &value.maximum, speed, 0.0f, 0.0f, NumberFormat, NumberFormat);
}
bool edit(Vector3& value)
{
    float v[3] = {value.x, value.y, value.z};
    // The largest component sets the speed of all three: 0, 3, -20 gives 0.2 per pixel, and 0, 0,
    // 0 gives 0.1 * 0.01 = 0.001.
    const float speed = dragSpeed(std::max({std::abs(v[0]), std::abs(v[1]), std::abs(v[2])}));
    if (!ImGui::DragFloat3("##v", v, speed, 0.0f, 0.0f, NumberFormat))
        return false;
    value = Vector3(v[0], v[1], v[2]);
    return true;
}
bool edit(Color3& value)
{
    // ImGui wants the components side by side in an array. The Float flag shows them as 0.0 to 1.0
    // and spares them a trip through 0 to 255 integers.
    float v[3] = {value.r, value.g, value.b};
    if (!ImGui::ColorEdit3("##v", v, ImGuiColorEditFlags_Float))
        return false;
    value.r = v[0];
    value.g = v[1];
    value.b = v[2];
    return true;
}
bool edit(Color4& value)
{
    float v[4] = {value.r, value.g, value.b, value.a};
    if (!ImGui::ColorEdit4("##v", v, ImGuiColorEditFlags_Float | ImGuiColorEditFlags_AlphaPreviewHalf))
        return false;
    value.r = v[0];
    value.g = v[1];
    value.b = v[2];
    value.a = v[3];
    return true;
}
bool edit(std::string& value)
{
    // Holds 255 bytes and a terminator that the copy never overwrites. The value is assigned only
    // on a change, so a longer one that is merely shown keeps its full length.
    std::array<char, 256> text{};
    std::copy_n(value.begin(), std::min(value.size(), text.size() - 1), text.begin());
    if (!ImGui::InputText("##v", text.data(), text.size()))
        return false;
    value = text.data();
    return true;
}

// The filter as matched: lower case, without the blanks around it.
bool passes(const std::string& wanted, const std::string& ns, const std::string& key)
{
    // Expects all three in lower case. "fog" passes the key "fogstart" in any namespace, and every
    // key of a namespace "fogbank".
    return wanted.empty() || key.find(wanted) != std::string::npos || ns.find(wanted) != std::string::npos;
}

// The rows keep the addresses of the map's own keys and values, which stay put while other entries
// come and go but die with their entry. The type is lost in the row's pointer, so kind has to
// match T.
template <typename T>
void collect(const std::string& ns, const std::map<std::string, T>& table, ParamType kind, const std::string& filter,
             std::vector<ParamPanel::Row>& rows)
{
    for (const auto& [key, value] : table)
        if (passes(filter, ns, key))
            rows.push_back({&key, kind, &value});
}

// A value's row: its key (with the marks: changed, with a button that sets it back, and read
// only when the scenes start), its type word, and its widget; editor, when there is one, draws
// the editing widget and reports it.
template <typename T>
void row(const ParamRef& ref, const T& value, const char* typeWord, ParamPanel* editor, bool editable = true)
{
    ImGui::PushID(ref.key.c_str());
    // Each type has its own table, so a namespace may hold one key as a float and as an int; the
    // kind keeps those two rows' IDs apart.
    ImGui::PushID(static_cast<int>(ref.kind));
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    // Makes the row as high as a framed widget even when it shows plain text, because the clipper
    // in build counts on lines of equal height.
    ImGui::AlignTextToFramePadding();
    // Fetched once and held as a copy, so a revert asked for by the button leaves the text for the
    // tooltip and the menu below intact.
    const std::optional<std::string> saved = editor ? editor->saved(ref) : std::nullopt;
    if (saved) {
        ImGui::PushStyleColor(ImGuiCol_Text, ChangedColour);
        if (ImGui::SmallButton("*"))
            editor->revert(ref);
        // Popped before the tooltip, whose text would take the colour too. The button remains the
        // last item, so the hover test still means it.
        ImGui::PopStyleColor();
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("saved: %s\nclick to set it back", saved->c_str());
        ImGui::SameLine(0.0f, 3.0f);
    }
    ImGui::TextUnformatted(ref.key.c_str());
    // Opens on a right click on the key's text, the item just drawn. Plain text has no ID, so the
    // popup needs a name of its own.
    if (saved && ImGui::BeginPopupContextItem("##back")) {
        if (ImGui::MenuItem(("set back to " + *saved).c_str()))
            editor->revert(ref);
        ImGui::EndPopup();
    }
    if (editor && editor->restarts(ref)) {
        ImGui::SameLine();
        ImGui::TextDisabled("restarts");
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("read when the scenes start: a change restarts them");
    }
    ImGui::TableSetColumnIndex(1);
    ImGui::TextDisabled("%s", typeWord);
    ImGui::TableSetColumnIndex(2);
    if (editor && editable) {
        // The widget works on a copy made anew each frame; the reference into the store is never
        // written through.
        T edited = value;
        ImGui::SetNextItemWidth(-1.0f);
        const bool changed = edit(edited);
        // Has to follow the widget directly, since report asks ImGui about the last item. It is
        // called in frames without a change too, as the letting go may come in one of those.
        editor->report(ref, changed, ParamValue(edited));
    } else {
        display(value);
        // With an editor this branch is reached only by a config value that is not editable.
        if (editor && ImGui::IsItemHovered())
            ImGui::SetTooltip("read when the demo starts");
    }
    ImGui::PopID();
    ImGui::PopID();
}

// Gives a row's untyped pointer its type back. A new ParamType needs a case here and a collect
// call in refresh.
void row(const std::string& ns, const ParamPanel::Row& r, ParamPanel* editor)
{
    const ParamRef ref{ns, *r.key, r.kind};
    const char* word = paramTypeWord(r.kind);
    switch (r.kind) {
    case ParamType::Float: return row(ref, *static_cast<const float*>(r.value), word, editor);
    case ParamType::Int: return row(ref, *static_cast<const int*>(r.value), word, editor);
    case ParamType::Bool: return row(ref, *static_cast<const bool*>(r.value), word, editor);
    case ParamType::Blendmode: return row(ref, *static_cast<const unsigned int*>(r.value), word, editor);
    case ParamType::Vector3: return row(ref, *static_cast<const Vector3*>(r.value), word, editor);
    case ParamType::Range: return row(ref, *static_cast<const Range*>(r.value), word, editor);
    case ParamType::Color3: return row(ref, *static_cast<const Color3*>(r.value), word, editor);
    case ParamType::Color4: return row(ref, *static_cast<const Color4*>(r.value), word, editor);
    case ParamType::String: return row(ref, *static_cast<const std::string*>(r.value), word, editor);
    }
}

void configRow(const ParamEditSink::ConfigValue& config, ParamPanel* editor)
{
    // A config key belongs to no namespace, so its ref has an empty one and is told apart by the
    // config flag.
    const ParamRef ref{"", config.key, paramTypeOf(config.value), true};
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            // Without decay_t the const reference would match neither bool nor int, and every
            // value would be labelled "word".
            const char* word = std::is_same_v<T, bool> ? "bool" : std::is_same_v<T, int> ? "int" : "word";
            row(ref, value, word, editor, config.editable);
        },
        config.value);
}

// On true the caller owes an EndTable; on false it must not call it.
bool beginValueTable(const char* id)
{
    if (!ImGui::BeginTable(id, 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingStretchProp))
        return false;
    ImGui::TableSetupColumn("key", ImGuiTableColumnFlags_WidthStretch, 0.5f);
    // A fixed width keeps the columns from shifting while scrolling changes which rows are built;
    // the other two share the rest equally.
    ImGui::TableSetupColumn("type", ImGuiTableColumnFlags_WidthFixed, ImGui::CalcTextSize("blendmode").x);
    ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch, 0.5f);
    return true;
}

} // namespace

void ParamPanel::setFilter(const std::string& text)
{
    // Cleared first, so a shorter text leaves no tail of a longer one. The last byte stays zero,
    // and a text that does not fit is cut.
    filter_.fill('\0');
    std::copy_n(text.begin(), std::min(text.size(), filter_.size() - 1), filter_.begin());
}

bool ParamPanel::matches(const std::string& filter, const std::string& ns, const std::string& key)
{
    // Lowers the names as well, where refresh takes them as they are: " Fog " matches the key
    // "FogStart".
    return passes(lowered(trimmed(filter)), lowered(ns), lowered(key));
}

std::vector<std::string> ParamPanel::order(const Params& params, const std::string& currentScene)
{
    std::vector<std::string> names;
    // A scene without a namespace is left out: refresh looks up each name with at, which throws on
    // a missing one.
    if (params.namespaces().count(currentScene) > 0)
        names.push_back(currentScene);
    for (const auto& entry : params.namespaces())
        if (entry.first != currentScene)
            names.push_back(entry.first);
    return names;
}

void ParamPanel::report(const ParamRef& ref, bool changed, const ParamValue& value)
{
    // ImGui treats the fields of a vector or a range as one group, so the last item stands for the
    // whole widget.
    if (sink_)
        tracker_.report(*sink_, ref, {changed || ImGui::IsItemEdited(), ImGui::IsItemDeactivated()}, value);
}

// Without a sink no value counts as changed or as restarting scenes, and a revert does nothing.
std::optional<std::string> ParamPanel::saved(const ParamRef& ref) const
{
    return sink_ ? sink_->savedText(ref) : std::nullopt;
}

bool ParamPanel::restarts(const ParamRef& ref) const { return sink_ && sink_->restartsScenes(ref); }

void ParamPanel::revert(const ParamRef& ref)
{
    if (sink_)
        sink_->requestRevert(ref);
}

void ParamPanel::refresh(const Params& params, const std::string& currentScene, const std::string& filter)
{
    // The rows point into the store's tables: listed again whenever a key comes or goes.
    Key key{&params, params.keysRevision(), params.namespaces().size(), currentScene, filter};
    // The usual frame ends here without a pass over the store. A value that merely changes needs
    // no new list, as the rows read it through their pointers.
    if (cachedFor_ && *cachedFor_ == key)
        return;
    cachedFor_ = std::move(key);
    sections_.clear();
    for (const std::string& ns : order(params, currentScene)) {
        const ParamNamespace& space = params.namespaces().at(ns);
        Section section{ns, {}};
        // The order of these calls is the order of a section's rows: by type, then by key within a
        // type.
        collect(ns, space.floats, ParamType::Float, filter, section.rows);
        collect(ns, space.ints, ParamType::Int, filter, section.rows);
        collect(ns, space.bools, ParamType::Bool, filter, section.rows);
        collect(ns, space.ranges, ParamType::Range, filter, section.rows);
        collect(ns, space.vector3s, ParamType::Vector3, filter, section.rows);
        collect(ns, space.color3s, ParamType::Color3, filter, section.rows);
        collect(ns, space.color4s, ParamType::Color4, filter, section.rows);
        collect(ns, space.strings, ParamType::String, filter, section.rows);
        collect(ns, space.blendmodes, ParamType::Blendmode, filter, section.rows);
        // Under a filter a section without a match is dropped; otherwise an empty namespace stays,
        // to show its "no values" line.
        if (!section.rows.empty() || filter.empty())
            sections_.push_back(std::move(section));
    }
}

void ParamPanel::header(const Section& section, const std::string& currentScene, bool forced)
{
    const bool open = forced || open_.count(section.ns) > 0;
    ImGui::TableNextRow();
    ImGui::TableSetBgColor(ImGuiTableBgTarget_RowBg0, ImGui::GetColorU32(ImGuiCol_Header));
    ImGui::TableSetColumnIndex(0);
    char label[160];
    // What follows ### alone makes the ID, so the count and the mark may change while the header
    // stays the same item. "fire" with 12 rows, while it plays, gives "fire  - now  (12)###fire".
    std::snprintf(label, sizeof label, "%s%s  (%d)###%s", section.ns.c_str(),
                  section.ns == currentScene ? "  - now" : "", static_cast<int>(section.rows.size()),
                  section.ns.c_str());
    // open_ decides, not ImGui's stored state, so a header that was scrolled out of sight comes
    // back as open_ has it.
    ImGui::SetNextItemOpen(open, ImGuiCond_Always);
    // The rows are lines of the same table, not children of the node, so nothing is pushed that
    // would need a TreePop.
    const ImGuiTreeNodeFlags flags =
        ImGuiTreeNodeFlags_NoTreePushOnOpen | ImGuiTreeNodeFlags_FramePadding | ImGuiTreeNodeFlags_SpanFullWidth;
    // This is the open state after any click, not the click itself. It was set to open just above,
    // so a difference means the user toggled it.
    const bool clicked = ImGui::TreeNodeEx(label, flags);
    // A forced section stays open; another follows its clicks.
    if (!forced && clicked != open) {
        if (clicked)
            open_.insert(section.ns);
        else
            open_.erase(section.ns);
    }
}

void ParamPanel::emptyLine()
{
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    ImGui::AlignTextToFramePadding();
    ImGui::TextDisabled("no values");
}

void ParamPanel::buildConfig(const std::string& filter)
{
    if (!sink_)
        return;
    // The sink returns a copy, so it may change its own values during the loop below.
    std::vector<ParamEditSink::ConfigValue> values = sink_->configValues();
    values.erase(std::remove_if(values.begin(), values.end(),
                                [&](const auto& value) { return !passes(filter, "config", value.key); }),
                 values.end());
    if (values.empty())
        return;
    // When not forced, ImGui itself remembers whether this header is open, unlike the sections,
    // which use open_.
    if (allOpen_ || !filter.empty())
        ImGui::SetNextItemOpen(true, ImGuiCond_Always);
    char label[64];
    std::snprintf(label, sizeof label, "config block  (%d)###config block", static_cast<int>(values.size()));
    // The order matters: under a closed header the table is not begun, and no EndTable is due.
    if (!ImGui::CollapsingHeader(label) || !beginValueTable("##config"))
        return;
    for (const auto& value : values)
        configRow(value, this);
    ImGui::EndTable();
}

void ParamPanel::build(const Params& params, const std::string& currentScene)
{
    // 1 at a font size of 15; at 30 it is 2, which makes the margin 24 and the width 1080.
    const float unit = ImGui::GetFontSize() / Gui::FontPixels;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // Placed at the right edge and sized for the window, again whenever the font follows a new height.
    const ImGuiCond place = placedAt_ == ImGui::GetFontSize() ? ImGuiCond_FirstUseEver : ImGuiCond_Always;
    // Remembered after place is chosen, so Always lasts for the one frame in which the size
    // differs. From then on the user can move and resize the window.
    placedAt_ = ImGui::GetFontSize();
    const float margin = Margin * unit;
    // The pivot of 1, 0 puts the window's top right corner at this point, whatever its width.
    ImGui::SetNextWindowPos(ImVec2(display.x - margin, margin), place, ImVec2(1.0f, 0.0f));
    // On a display 500 wide at unit 1 the width is min(540, 500 - 24) = 476, which leaves a margin
    // on both sides.
    ImGui::SetNextWindowSize(ImVec2(std::min(Width * unit, display.x - 2.0f * margin), display.y * 0.72f), place);
    // Begin is false while the window is collapsed, yet End is due all the same, unlike EndTable
    // and EndPopup.
    if (!ImGui::Begin(Title)) {
        ImGui::End();
        return;
    }
    ImGui::SetNextItemWidth(-1.0f);
    ImGui::InputTextWithHint("##filter", "filter: key or namespace", filter_.data(), filter_.size());
    if (sink_) {
        if (sink_->hasUnsavedChanges())
            ImGui::TextColored(ChangedColour, "unsaved changes");
        const std::string note = sink_->note();
        if (!note.empty()) {
            ImGui::PushStyleColor(ImGuiCol_Text, FalseColour);
            ImGui::TextWrapped("%s", note.c_str());
            ImGui::PopStyleColor();
        }
        if (sink_->hasConflict()) {
            if (ImGui::Button("Reload the file"))
                sink_->resolveConflict(true);
            if (ImGui::IsItemHovered())
                ImGui::SetTooltip("take the file as saved outside; the edits are put back where they still fit");
            ImGui::SameLine();
            if (ImGui::Button("Keep the demo's version"))
                sink_->resolveConflict(false);
            if (ImGui::IsItemHovered())
                ImGui::SetTooltip("the next save writes over the file saved outside");
        }
    }
    // The store's names are lower case already (the script reader lowers them).
    const std::string filter = lowered(trimmed(filter_.data()));
    // Comes after the conflict buttons and before the lines are counted: if a reload changes the
    // store's keys, the rows are listed anew before their pointers are read.
    refresh(params, currentScene, filter);

    const bool sceneChanged = currentScene != openedFor_;
    openedFor_ = currentScene;
    // Forcing does not touch open_, so clearing the filter brings back the sections the user had
    // open.
    const bool forced = allOpen_ || !filter.empty();
    // Opens the section once per change of scene, so one closed by hand stays closed while the
    // scene plays on.
    if (sceneChanged && !currentScene.empty())
        open_.insert(currentScene);
    // One table of lines: each section's header and, while it is open, its rows ("no values" for
    // none). Only the lines on screen are built, so a script of hundreds of thousands of values,
    // in one namespace or in thousands, stays smooth.
    lineStarts_.clear();
    int lines = 0;
    for (const Section& section : sections_) {
        lineStarts_.push_back(lines);
        const bool open = forced || open_.count(section.ns) > 0;
        lines += 1 + (open ? std::max<int>(1, static_cast<int>(section.rows.size())) : 0);
    }
    if (lines > 0 && beginValueTable("##values")) {
        ParamPanel* editor = sink_ ? this : nullptr;
        ImGuiListClipper clipper;
        clipper.Begin(lines);
        while (clipper.Step()) {
            auto at = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), clipper.DisplayStart) - 1;
            for (int line = clipper.DisplayStart; line < clipper.DisplayEnd; ++line) {
                while (at + 1 != lineStarts_.end() && *(at + 1) <= line)
                    ++at;
                // There is one start per section in the same order, so the iterator's offset is
                // the section's index.
                const Section& section = sections_[static_cast<std::size_t>(at - lineStarts_.begin())];
                const int index = line - *at - 1;
                if (index < 0)
                    header(section, currentScene, forced);
                else if (section.rows.empty())
                    emptyLine();
                else
                    row(section.ns, section.rows[static_cast<std::size_t>(index)], editor);
            }
        }
        ImGui::EndTable();
    }
    buildConfig(filter);
    ImGui::End();
}

} // namespace democore
