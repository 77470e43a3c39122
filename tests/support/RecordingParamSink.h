// A ParamEditSink for tests: it writes down every call as a line of text and changes nothing;
// what it shows the panel (saved texts, values that restart the scenes, the config block, a
// conflict) is set by the test.
#pragma once

#include "developer/ParamEditSink.h"

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

class RecordingParamSink : public democore::ParamEditSink {
public:
    std::vector<std::string> calls;
    std::map<std::string, std::string> saved; // by "ns.key"
    std::set<std::string> restarting;
    std::vector<ConfigValue> config;
    bool conflict = false;

    void beginEdit(const democore::ParamRef& ref) override { calls.push_back("begin " + name(ref)); }
    void updateEdit(const democore::ParamRef& ref, const democore::ParamValue& value) override
    {
        std::ostringstream line;
        line << "update " << name(ref);
        if (const float* f = std::get_if<float>(&value))
            line << ' ' << *f;
        else if (const int* i = std::get_if<int>(&value))
            line << ' ' << *i;
        calls.push_back(line.str());
    }
    void commitEdit(const democore::ParamRef& ref) override { calls.push_back("commit " + name(ref)); }
    void requestUndo() override { calls.push_back("undo"); }
    void requestRedo() override { calls.push_back("redo"); }
    void requestSave() override { calls.push_back("save"); }
    void requestRevert(const democore::ParamRef& ref) override { calls.push_back("revert " + name(ref)); }
    void resolveConflict(bool reload) override { calls.push_back(reload ? "reload" : "keep"); }

    bool hasUnsavedChanges() const override { return !saved.empty(); }
    std::optional<std::string> savedText(const democore::ParamRef& ref) const override
    {
        const auto it = saved.find(name(ref));
        return it == saved.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool restartsScenes(const democore::ParamRef& ref) const override { return restarting.count(name(ref)) > 0; }
    std::vector<ConfigValue> configValues() const override { return config; }
    bool hasConflict() const override { return conflict; }

private:
    static std::string name(const democore::ParamRef& ref) { return (ref.config ? "config" : ref.ns) + "." + ref.key; }
};
