// LargeScript: the hostile size the live editor is measured on, 200,000 lines: 100,000 in 5,000
// namespace blocks of a few types, 100,000 in one trigger block. And a log that goes nowhere
// while it loads.
#pragma once

#include "core/Log.h"

#include <sstream>
#include <string>

inline const std::string& largeScript()
{
    static const std::string text = [] {
        std::string s;
        for (int block = 0; block < 5000; ++block) {
            s += "namespace scene" + std::to_string(block) + "\n{\n";
            for (int i = 0; i < 4; ++i) {
                s += "\tfloat speed" + std::to_string(i) + " = 0." + std::to_string(block % 97) + "5\n";
                s += "\tvector3 pos" + std::to_string(i) + " = 1.0 -2.5 " + std::to_string(i) + "\n";
                s += "\tcolor3 tint" + std::to_string(i) + " = 0.55 0.75 1.0\n";
                s += "\tint count" + std::to_string(i) + " = " + std::to_string(block) + "\n";
            }
            s += "\tstring name = scene number " + std::to_string(block) + "\n}\n";
        }
        s += "trigger hits\n{\n";
        for (int i = 0; i < 99998; ++i)
            s += "\t" + std::to_string(i * 10) + " 100\n";
        s += "}\n";
        return s;
    }();
    return text;
}

class QuietLog {
public:
    QuietLog() { democore::Log::redirect(&sink_); }
    ~QuietLog() { democore::Log::redirect(nullptr); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    std::ostringstream sink_;
};
