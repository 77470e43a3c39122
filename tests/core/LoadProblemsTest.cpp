// The list of the last load's problems: each load clears only its own kind, and a flood of
// errors is kept bounded but still counted.
#include "core/LoadProblems.h"

#include <gtest/gtest.h>

using democore::LoadProblems;
using Source = LoadProblems::Source;

TEST(LoadProblems, EachLoadClearsOnlyItsOwnKind)
{
    LoadProblems problems;
    problems.add(Source::Script, "data/script.txt line 3: cannot parse float");
    problems.add(Source::Shaders, "data/shaders/title.fs: 0:4(1): error: syntax error");
    const unsigned before = problems.revision();

    problems.clear(Source::Shaders);
    ASSERT_EQ(problems.problems().size(), 1u);
    EXPECT_EQ(problems.problems()[0].text, "data/script.txt line 3: cannot parse float");
    EXPECT_NE(problems.revision(), before);

    const unsigned cleared = problems.revision();
    problems.clear(Source::Shaders); // nothing left of that kind: the panel need not lay out again
    EXPECT_EQ(problems.revision(), cleared);
    problems.clear(Source::Script);
    EXPECT_TRUE(problems.empty());
}

TEST(LoadProblems, AFloodIsCappedButCountedAndLongTextsAreCut)
{
    LoadProblems problems;
    for (std::size_t i = 0; i < LoadProblems::MaxProblems + 50; ++i)
        problems.add(Source::Script, "line " + std::to_string(i));
    problems.add(Source::Shaders, "one more");
    EXPECT_EQ(problems.problems().size(), LoadProblems::MaxProblems);
    EXPECT_EQ(problems.total(), LoadProblems::MaxProblems + 51);

    problems.clear(Source::Script);
    EXPECT_EQ(problems.total(), 1u); // the shader problem that found no room is still counted
    problems.add(Source::Script, std::string(5000, 'x'));
    EXPECT_EQ(problems.problems().back().text.size(), LoadProblems::MaxTextBytes + 3);
}
