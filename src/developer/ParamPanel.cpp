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
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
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
constexpr const char* NumberFormat = "%.6g";

// One read-only display per type, for a panel without a sink and for blend factors.
void display(float value) { ImGui::Text("%.6g", static_cast<double>(value)); }
void display(int value) { ImGui::Text("%d", value); }
void display(bool value) { ImGui::TextColored(value ? TrueColour : FalseColour, "%s", value ? "true" : "false"); }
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
    swatch(ImVec4(value.r, value.g, value.b, value.a), ImGuiColorEditFlags_AlphaPreviewHalf);
    ImGui::Text("%.3g  %.3g  %.3g  %.3g", static_cast<double>(value.r), static_cast<double>(value.g),
                static_cast<double>(value.b), static_cast<double>(value.a));
}
void display(const std::string& value) { ImGui::Text("\"%s\"", value.c_str()); }

// A drag's speed from the value's size: a hundredth of it per pixel, and some speed at zero.
float dragSpeed(float value) { return std::max(std::abs(value), 0.1f) * 0.01f; }

// One editing widget per type; true when the value changed in this frame. Blend factors have none.
bool edit(float& value) { return ImGui::DragFloat("##v", &value, dragSpeed(value), 0.0f, 0.0f, NumberFormat); }
bool edit(int& value) { return ImGui::DragInt("##v", &value, 0.2f); }
bool edit(bool& value) { return ImGui::Checkbox("##v", &value); }
bool edit(unsigned int& value)
{
    display(value);
    return false;
}
bool edit(Range& value)
{
    const float speed = dragSpeed(std::max(std::abs(value.minimum), std::abs(value.maximum)));
    return ImGui::DragFloatRange2("##v", &value.minimum, &value.maximum, speed, 0.0f, 0.0f, NumberFormat, NumberFormat);
}
bool edit(Vector3& value)
{
    float v[3] = {value.x, value.y, value.z};
    const float speed = dragSpeed(std::max({std::abs(v[0]), std::abs(v[1]), std::abs(v[2])}));
    if (!ImGui::DragFloat3("##v", v, speed, 0.0f, 0.0f, NumberFormat))
        return false;
    value = Vector3(v[0], v[1], v[2]);
    return true;
}
bool edit(Color3& value)
{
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
    return wanted.empty() || key.find(wanted) != std::string::npos || ns.find(wanted) != std::string::npos;
}

// The rows of one table of a namespace that pass the filter; editor, when there is one, draws
// each value's editing widget and reports it (it answers the saved text of a changed value).
template <typename T, typename Editor>
void rows(const std::string& ns, const std::map<std::string, T>& table, ParamType kind, const std::string& filter,
          Editor* editor)
{
    for (const auto& [key, value] : table) {
        if (!passes(filter, ns, key))
            continue;
        ImGui::PushID(key.c_str());
        ImGui::PushID(static_cast<int>(kind));
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        const ParamRef ref{ns, key, kind};
        const std::optional<std::string> saved = editor ? (*editor).saved(ref) : std::nullopt;
        if (saved) {
            ImGui::TextColored(ChangedColour, "*");
            ImGui::SameLine(0.0f, 2.0f);
        }
        ImGui::TextUnformatted(key.c_str());
        if (saved && ImGui::IsItemHovered())
            ImGui::SetTooltip("saved: %s", saved->c_str());
        ImGui::TableSetColumnIndex(1);
        ImGui::TextDisabled("%s", paramTypeWord(kind));
        ImGui::TableSetColumnIndex(2);
        if (editor) {
            T edited = value;
            ImGui::SetNextItemWidth(-1.0f);
            const bool changed = edit(edited);
            (*editor).report(ref, changed, ParamValue(edited));
        } else {
            display(value);
        }
        ImGui::PopID();
        ImGui::PopID();
    }
}

template <typename T>
int count(const std::string& ns, const std::map<std::string, T>& table, const std::string& filter)
{
    if (filter.empty())
        return static_cast<int>(table.size());
    return static_cast<int>(
        std::count_if(table.begin(), table.end(), [&](const auto& entry) { return passes(filter, ns, entry.first); }));
}

int count(const std::string& ns, const ParamNamespace& space, const std::string& filter)
{
    return count(ns, space.floats, filter) + count(ns, space.ints, filter) + count(ns, space.bools, filter) +
           count(ns, space.blendmodes, filter) + count(ns, space.ranges, filter) + count(ns, space.vector3s, filter) +
           count(ns, space.color3s, filter) + count(ns, space.color4s, filter) + count(ns, space.strings, filter);
}

} // namespace

void ParamPanel::setFilter(const std::string& text)
{
    filter_.fill('\0');
    std::copy_n(text.begin(), std::min(text.size(), filter_.size() - 1), filter_.begin());
}

bool ParamPanel::matches(const std::string& filter, const std::string& ns, const std::string& key)
{
    return passes(lowered(trimmed(filter)), lowered(ns), lowered(key));
}

std::vector<std::string> ParamPanel::order(const Params& params, const std::string& currentScene)
{
    std::vector<std::string> names;
    if (params.namespaces().count(currentScene) > 0)
        names.push_back(currentScene);
    for (const auto& entry : params.namespaces())
        if (entry.first != currentScene)
            names.push_back(entry.first);
    return names;
}

void ParamPanel::report(const ParamRef& ref, bool changed, const ParamValue& value)
{
    if (sink_)
        tracker_.report(*sink_, ref, {changed || ImGui::IsItemEdited(), ImGui::IsItemDeactivated()}, value);
}

std::optional<std::string> ParamPanel::saved(const ParamRef& ref) const
{
    return sink_ ? sink_->savedText(ref) : std::nullopt;
}

void ParamPanel::build(const Params& params, const std::string& currentScene)
{
    const float unit = ImGui::GetFontSize() / Gui::FontPixels;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // Placed at the right edge and sized for the window, again whenever the font follows a new height.
    const ImGuiCond place = placedAt_ == ImGui::GetFontSize() ? ImGuiCond_FirstUseEver : ImGuiCond_Always;
    placedAt_ = ImGui::GetFontSize();
    const float margin = Margin * unit;
    ImGui::SetNextWindowPos(ImVec2(display.x - margin, margin), place, ImVec2(1.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(std::min(Width * unit, display.x - 2.0f * margin), display.y * 0.72f), place);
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
        if (!note.empty())
            ImGui::TextColored(FalseColour, "%s", note.c_str());
    }
    // The store's names are lower case already (the script reader lowers them).
    const std::string filter = lowered(trimmed(filter_.data()));

    const bool sceneChanged = currentScene != openedFor_;
    openedFor_ = currentScene;
    for (const std::string& ns : order(params, currentScene)) {
        const ParamNamespace& space = params.namespaces().at(ns);
        const int shown = count(ns, space, filter);
        if (shown == 0 && !filter.empty())
            continue;
        if (allOpen_ || !filter.empty())
            ImGui::SetNextItemOpen(true, ImGuiCond_Always);
        else if (ns == currentScene && sceneChanged)
            ImGui::SetNextItemOpen(true, ImGuiCond_Always);
        char label[160];
        std::snprintf(label, sizeof label, "%s%s  (%d)###%s", ns.c_str(), ns == currentScene ? "  - now" : "", shown,
                      ns.c_str());
        if (!ImGui::CollapsingHeader(label))
            continue;
        if (shown == 0) {
            ImGui::TextDisabled("no values");
            continue;
        }
        if (!ImGui::BeginTable(ns.c_str(), 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingStretchProp))
            continue;
        ImGui::TableSetupColumn("key", ImGuiTableColumnFlags_WidthStretch, 0.5f);
        ImGui::TableSetupColumn("type", ImGuiTableColumnFlags_WidthFixed, ImGui::CalcTextSize("blendmode").x);
        ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch, 0.5f);
        ParamPanel* editor = sink_ ? this : nullptr;
        rows(ns, space.floats, ParamType::Float, filter, editor);
        rows(ns, space.ints, ParamType::Int, filter, editor);
        rows(ns, space.bools, ParamType::Bool, filter, editor);
        rows(ns, space.ranges, ParamType::Range, filter, editor);
        rows(ns, space.vector3s, ParamType::Vector3, filter, editor);
        rows(ns, space.color3s, ParamType::Color3, filter, editor);
        rows(ns, space.color4s, ParamType::Color4, filter, editor);
        rows(ns, space.strings, ParamType::String, filter, editor);
        rows(ns, space.blendmodes, ParamType::Blendmode, filter, editor);
        ImGui::EndTable();
    }
    ImGui::End();
}

} // namespace democore
