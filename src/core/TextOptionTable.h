// TextOptionTable: the options of a command line whose value is a text (a path, mostly), each
// with the field of the program's options it fills, so the programs read them one way: an empty
// value is refused, and a list takes at most its limit.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace democore {

template <typename Options>
class TextOptionTable {
public:
    struct Entry {
        const char* name;
        std::string Options::*text = nullptr;
        // A list instead: at most maxCount values; what the limit is for, for its message.
        std::vector<std::string> Options::*list = nullptr;
        std::size_t maxCount = 0;
        const char* countWhat = "";
    };

    explicit TextOptionTable(std::vector<Entry> entries) : entries_(std::move(entries)) {}

    bool has(const std::string& name) const { return find(name) != nullptr; }

    // Stores the value of a listed option; false with error set for an empty value, a full list
    // or a name not in the table.
    bool read(const std::string& name, const std::string& value, Options& options, std::string& error) const
    {
        const Entry* entry = find(name);
        if (!entry) {
            error = "unknown option " + name;
            return false;
        }
        if (value.empty()) {
            error = name + " needs a value";
            return false;
        }
        if (entry->list) {
            std::vector<std::string>& list = options.*(entry->list);
            if (list.size() >= entry->maxCount) {
                const std::string count = std::to_string(entry->maxCount);
                error = name + " given more than " + count + " times (at most " + count + " " + entry->countWhat + ")";
                return false;
            }
            list.push_back(value);
        } else {
            options.*(entry->text) = value;
        }
        return true;
    }

private:
    const Entry* find(const std::string& name) const
    {
        for (const Entry& entry : entries_)
            if (name == entry.name)
                return &entry;
        return nullptr;
    }

    std::vector<Entry> entries_;
};

} // namespace democore
