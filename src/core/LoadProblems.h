// LoadProblems: what went wrong in the last load of the script and of the shaders, kept so
// developer mode can show it on screen until a reload fixes it. Each load clears only its own
// kind, so a shader reload leaves the script's errors standing and the other way round.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace democore {

class LoadProblems {
public:
    enum class Source { Script, Shaders };

    struct Problem {
        Source source;
        std::string text;
    };

    // A hostile file can hold a parse error per line; past this many they are only counted.
    static constexpr std::size_t MaxProblems = 200;
    // A message quotes words of the file; a longer one is cut here.
    static constexpr std::size_t MaxTextBytes = 400;

    void add(Source source, std::string text);
    void clear(Source source);
    // Replaces this list's problems of source with those of other (and its count of dropped ones).
    void replace(Source source, const LoadProblems& other);

    const std::vector<Problem>& problems() const { return problems_; }
    // Problems reported but not kept (beyond MaxProblems).
    std::size_t dropped() const { return dropped_[0] + dropped_[1]; }
    std::size_t total() const { return problems_.size() + dropped(); }
    bool empty() const { return total() == 0; }
    // Changes whenever the list does, so a drawer can keep its layout until then.
    unsigned revision() const { return revision_; }

private:
    std::vector<Problem> problems_;
    std::size_t dropped_[2] = {0, 0};
    unsigned revision_ = 0;
};

} // namespace democore
