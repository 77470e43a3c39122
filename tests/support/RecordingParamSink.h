// A ParamEditSink for tests: it writes down every call as a line of text and changes nothing.
#pragma once

#include "developer/ParamEditSink.h"

#include <sstream>
#include <string>
#include <vector>

class RecordingParamSink : public democore::ParamEditSink {
public:
    std::vector<std::string> calls;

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

private:
    static std::string name(const democore::ParamRef& ref) { return ref.ns + "." + ref.key; }
};
