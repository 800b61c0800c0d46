// A copy of examples/ in a temporary folder, with no data library named in
// the environment, runs every example: every file an example needs lies
// in the copy and is named relative to the example's own folder.

#include "examples/tools/example_workspaces.h"
#include "tests/examples/example_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace didevod::test {
namespace {

std::vector<std::string> ExampleNames()
{
    std::vector<std::string> names;
    for (const examples::ExampleWorkspace& example : examples::ExampleWorkspaces()) {
        const std::string file = example.file;
        names.push_back(file.substr(0, file.rfind('.')));
    }
    return names;
}

class ExampleCopy : public testing::TestWithParam<std::string> {};

// Every time step writes its spectrum; a file found outside the copy, or
// not found, ends the step without one.
TEST_P(ExampleCopy, RunsEveryStepFromACopyOfTheFolder)
{
    ExampleRuns runs;
    const std::string& name = GetParam();
    const batch_outcome outcome = runs.Run(name);
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_EQ(outcome.out.find("Incomplete timesteps"), std::string::npos) << outcome.out;
    int steps = 0;
    for (int index = 1; fs::exists(runs.Step(name, index).directory); ++index, ++steps)
        EXPECT_FALSE(read_spectrum(runs.Step(name, index)).empty()) << index;
    EXPECT_GT(steps, 0);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleCopy, testing::ValuesIn(ExampleNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace didevod::test
