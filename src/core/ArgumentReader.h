// ArgumentReader: walks a program's arguments as GNU-style options: "--name value" or
// "--name=value", "-h" for help. The programs share it so they refuse the same things alike.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace democore {

class ArgumentReader {
public:
    explicit ArgumentReader(const std::vector<std::string>& args) : args_(args) {}

    // The next option's name ("-h" reads as "--help"); false at the end, or with error set for
    // an argument that is not an option. repeatable lists the options that may come twice.
    bool next(std::string& name, std::string& error, const std::set<std::string>& repeatable = {});
    // The value of the option just read: after "=" or the following argument.
    bool value(std::string& out, std::string& error);
    // For flags: true when the option came with "=value".
    bool hasInlineValue() const { return inlineValue_.has_value(); }

private:
    const std::vector<std::string>& args_;
    std::size_t index_ = 0;
    std::string name_;
    std::optional<std::string> inlineValue_;
    std::set<std::string> seen_;
};

} // namespace democore
