/*
 * Both sources share one list and its MaxProblems limit, while dropped problems are counted per
 * source. add raises the revision even for a dropped problem, since total() changes.
 */
#include "core/LoadProblems.h"

#include <vector>

namespace democore {

void LoadProblems::add(Source source, std::string text)
{
    ++revision_;
    if (problems_.size() >= MaxProblems) {
        ++dropped_[static_cast<int>(source)];
        return;
    }
    if (text.size() > MaxTextBytes) {
        text.resize(MaxTextBytes);
        text += "...";
    }
    problems_.push_back({source, std::move(text)});
}

void LoadProblems::clear(Source source)
{
    const auto before = problems_.size();
    std::erase_if(problems_, [source](const Problem& p) { return p.source == source; });
    auto& dropped = dropped_[static_cast<int>(source)];
    if (problems_.size() != before || dropped != 0)
        ++revision_;
    dropped = 0;
}

void LoadProblems::replace(Source source, const LoadProblems& other)
{
    clear(source);
    for (const Problem& p : other.problems_)
        if (p.source == source)
            add(source, p.text);
    // add may already have dropped some here: with 150 problems of the other kind listed, 100
    // copied and 5 dropped in other, 50 fit and the count becomes 55.
    const auto index = static_cast<int>(source);
    dropped_[index] += other.dropped_[index];
    if (other.dropped_[index] != 0)
        ++revision_;
}

} // namespace democore
