#include "developer/ParamPanel.h"

#include "developer/Gui.h"
#include "script/Params.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace democore {

namespace {

using demomath::Color3;
using demomath::Color4;
using demomath::Range;
using demomath::Vector3;
using Kind = ParamType;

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

// One read-only display per type. Each becomes its editing widget followed by report().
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

// The filter as matched: lower case, without the blanks around it.
bool passes(const std::string& wanted, const std::string& ns, const std::string& key)
{
    return wanted.empty() || key.find(wanted) != std::string::npos || ns.find(wanted) != std::string::npos;
}

// The rows of one table of a namespace that pass the filter.
template <typename T>
void rows(const std::string& ns, const std::map<std::string, T>& table, Kind kind, const std::string& filter)
{
    for (const auto& [key, value] : table) {
        if (!passes(filter, ns, key))
            continue;
        ImGui::PushID(key.c_str());
        ImGui::PushID(static_cast<int>(kind));
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        ImGui::TextUnformatted(key.c_str());
        ImGui::TableSetColumnIndex(1);
        ImGui::TextDisabled("%s", paramTypeWord(kind));
        ImGui::TableSetColumnIndex(2);
        display(value);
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

void ParamPanel::report(const ParamRef& ref, const ParamValue& value)
{
    if (sink_)
        tracker_.report(*sink_, ref, {ImGui::IsItemEdited(), ImGui::IsItemDeactivated()}, value);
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
        rows(ns, space.floats, Kind::Float, filter);
        rows(ns, space.ints, Kind::Int, filter);
        rows(ns, space.bools, Kind::Bool, filter);
        rows(ns, space.ranges, Kind::Range, filter);
        rows(ns, space.vector3s, Kind::Vector3, filter);
        rows(ns, space.color3s, Kind::Color3, filter);
        rows(ns, space.color4s, Kind::Color4, filter);
        rows(ns, space.strings, Kind::String, filter);
        rows(ns, space.blendmodes, Kind::Blendmode, filter);
        ImGui::EndTable();
    }
    ImGui::End();
}

} // namespace democore
