// The set-up application runs one workspace after another in the same
// process: a run must give what it gives in a process of its own, whatever
// ran before it.

#include "tests/examples/example_step.h"
#include "tests/support/file_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace didevod::test {
namespace {

namespace fs = std::filesystem;

// The result files the example's last step wrote, by name, without their
// dates; the log is left out (it holds the times taken).
std::map<std::string, std::string> undated_results(const char* workspace)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(example_step_directory(workspace)))
        if (entry.path().extension() != ".log") files[entry.path().filename().string()] = UndatedText(entry.path());
    return files;
}

// The shipped examples a single step of runs: every workspace but those of
// time-dependent populations, whose steps need the run's earlier steps.
std::vector<std::string> single_step_examples()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(DIDEVOD_SOURCE_DIR) / "examples"))
        if (entry.path().extension() == ".spw" && entry.path().stem() != "heated_time_dependent")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The non-local sphere's heating and cooling rates are computed on a
// spectral grid built before the spectrum phase reads the detector's filter
// functions: a run before it with a framing-camera filter must not lend it
// the filter's photon energies.
TEST(ExampleRunSequence, ANonlocalRunGivesItsOwnRatesAfterARunWithFilters)
{
    std::string reason;
    ASSERT_TRUE(run_example_step("sphere_nonlocal.spw", reason)) << reason;
    const std::map<std::string, std::string> alone = undated_results("sphere_nonlocal.spw");
    ASSERT_TRUE(run_example_step("sphere_disk_filters.spw", reason)) << reason;
    ASSERT_TRUE(run_example_step("sphere_nonlocal.spw", reason)) << reason;
    EXPECT_EQ(undated_results("sphere_nonlocal.spw"), alone);
}

// Every example run in order and then in the reverse order: each run
// follows a different one the second time and writes the same files.
TEST(ExampleRunSequence, EveryExampleWritesTheSameFilesWhicheverRanBeforeIt)
{
    std::vector<std::string> names = single_step_examples();
    ASSERT_GT(names.size(), 2u);
    std::map<std::string, std::map<std::string, std::string>> first;
    std::string reason;
    for (const std::string& name : names) {
        ASSERT_TRUE(run_example_step(name.c_str(), reason)) << name << ": " << reason;
        first[name] = undated_results(name.c_str());
    }
    std::reverse(names.begin(), names.end());
    for (const std::string& name : names) {
        ASSERT_TRUE(run_example_step(name.c_str(), reason)) << name << ": " << reason;
        EXPECT_EQ(undated_results(name.c_str()), first[name]) << name;
    }
}

}  // namespace
}  // namespace didevod::test
