// Every test process works in a folder of its own: ctest runs the cases of one executable as
// parallel processes, and files they write by relative name (log.txt, scratch scripts, dumps)
// must not meet. Fixtures are read through absolute paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

class ScratchWorkingDir : public ::testing::Environment {
public:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        previous_ = fs::current_path();
        folder_ = fs::temp_directory_path() / ("sorrelvane_test_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        fs::current_path(folder_);
    }
    void TearDown() override
    {
        std::error_code error;
        std::filesystem::current_path(previous_, error);
        std::filesystem::remove_all(folder_, error);
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path folder_;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new ScratchWorkingDir);

} // namespace
