/*
 * Steps through the arguments with one shared index: next takes an option, and value, called
 * before the following next, takes its value. An option's value left unread after a space is
 * therefore met by next as an argument of its own.
 */
#include "core/ArgumentReader.h"

namespace democore {

bool ArgumentReader::next(std::string& name, std::string& error, const std::set<std::string>& repeatable)
{
    if (index_ >= args_.size())
        return false;
    name = args_[index_++];
    inlineValue_.reset();
    if (name == "-h")
        name = "--help";
    if (name.rfind("--", 0) != 0) {
        error = "unexpected argument \"" + name + "\"";
        return false;
    }
    if (const auto eq = name.find('='); eq != std::string::npos) {
        inlineValue_ = name.substr(eq + 1);
        name = name.substr(0, eq);
    }
    // Repeatable names are tested first and so never enter seen_.
    if (!repeatable.count(name) && !seen_.insert(name).second) {
        error = name + " given twice";
        return false;
    }
    name_ = name;
    return true;
}

bool ArgumentReader::value(std::string& out, std::string& error)
{
    if (inlineValue_) {
        out = *inlineValue_;
        return true;
    }
    if (index_ >= args_.size()) {
        error = name_ + " needs a value";
        return false;
    }
    out = args_[index_++];
    return true;
}

} // namespace democore
