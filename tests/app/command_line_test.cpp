/*
 * Feeds argument vectors to ParseCommandLine and checks its return value, the options record it
 * fills and the text it prints on standard error. Parse builds the C-style vector for both
 * table-driven tests, and each table row starts from a fresh record, so no row depends on another.
 * Standard error is captured around each call, which also keeps the usage text out of the test
 * log.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// One table row: the arguments and what they should yield. The fields after result are compared
// only when result is 0; in a row with -1 they go unchecked.
struct ParseCase {
    const char* name;
    std::vector<std::string> arguments;  // after the program name
    int result;
    bool batch;
    std::optional<std::string> workspace;
    std::optional<std::string> runName;
    std::optional<std::string> outputDirectory;
    bool overwrite;
    bool parallel;
};

int Parse(const std::vector<std::string>& arguments, CommandLineOptions& options)
{
    // The parser gets pointers into these strings, so the list is complete before the first
    // pointer is taken; growing it later could move the strings and leave argv dangling.
    std::vector<std::string> storage{"didevod"};
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : storage)
        argv.push_back(argument.data());
    // The null entry ends argv as it does for main and is not counted: {"-b", "-i"} gives a count
    // of 3 and a null argv[3].
    argv.push_back(nullptr);
    return ParseCommandLine(static_cast<int>(storage.size()), argv.data(), options);
}

TEST(CommandLine, ReadsArgumentVectorsIntoTheRecord)
{
    const std::optional<std::string> none;
    // An option's value never starts as an option does: in "-b -i -x" the workspace stays unset
    // and -x still turns overwrite on. Without -b, -i consumes its value but does not use it, so
    // "-i a.spw b.spw c.spw" yields b.spw, the first free argument.
    const ParseCase cases[] = {
        {"help", {"-h"}, -1, false, none, none, none, false, false},
        {"unknown letter", {"-z"}, -1, false, none, none, none, false, false},
        {"unhandled r", {"-r", "x"}, -1, false, none, none, none, false, false},
        {"colon itself", {"-:"}, -1, false, none, none, none, false, false},
        {"no grouping", {"-bx"}, 0, true, none, none, none, false, false},
        {"-i at the end", {"-b", "-i"}, 0, true, none, none, none, false, false},
        {"glued value", {"-b", "-iws.spw"}, 0, true, "ws.spw", none, none, false, false},
        {"full batch line", {"-b", "-i", "/abs/ws.spw", "-o", "r", "-d", "/abs/out", "-x"}, 0, true,
         "/abs/ws.spw", "r", "/abs/out", true, false},
        {"value never an option", {"-b", "-i", "-x"}, 0, true, none, none, none, true, false},
        {"parallel", {"-b", "-p", "-i", "ws.spw"}, 0, true, "ws.spw", none, none, false, true},
        {"free argument stops the scan", {"ws.spw", "-b"}, 0, false, "ws.spw", none, none, false, false},
        {"-i ignored interactively", {"-i", "a.spw", "b.spw", "c.spw"}, 0, false, "b.spw", none, none, false,
         false},
        {"slash is a value, not an option", {"/b"}, 0, false, "/b", none, none, false, false},
        {"slash path in batch", {"-b", "/b"}, 0, true, none, none, none, false, false},
        {"lone dash is an argument", {"-", "-b"}, 0, false, "-", none, none, false, false},
        {"run name missing before an option", {"-b", "-i", "ws.spw", "-o", "-x"}, -1, true, none, none, none, true,
         false},
        {"run name missing at the end", {"-b", "-i", "ws.spw", "-o"}, -1, true, none, none, none, false, false},
        {"directory missing", {"-b", "-i", "ws.spw", "-d", "-x"}, -1, true, none, none, none, true, false},
        {"empty directory", {"-b", "-i", "ws.spw", "-d", ""}, -1, true, none, none, none, false, false},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        CommandLineOptions options;
        testing::internal::CaptureStderr();
        const int result = Parse(c.arguments, options);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, c.result);
        if (result != 0)
            continue;
        EXPECT_EQ(options.batch, c.batch);
        EXPECT_EQ(options.workspace, c.workspace);
        EXPECT_EQ(options.runName, c.runName);
        EXPECT_EQ(options.outputDirectory, c.outputDirectory);
        EXPECT_EQ(options.overwrite, c.overwrite);
        EXPECT_EQ(options.parallel, c.parallel);
    }
}

TEST(CommandLine, RejectionsNameTheReasonBeforeTheUsage)
{
    const struct {
        std::vector<std::string> arguments;
        std::string reason;
    } cases[] = {
        {{"-z"}, "Unrecognized option.\n\nUSAGE: didevod OPTION"},
        {{"-r", "x"}, "Unhandled option.\n\nUSAGE: didevod OPTION"},
        {{"-b", "-o", "-x"}, "Unhandled option.\n\nUSAGE: didevod OPTION"},
        {{"-b", "-d", ""}, "Unhandled option.\n\nUSAGE: didevod OPTION"},
        {{"-h"}, "USAGE: didevod OPTION"},
    };
    for (const auto& c : cases) {
        CommandLineOptions options;
        testing::internal::CaptureStderr();
        Parse(c.arguments, options);
        const std::string printed = testing::internal::GetCapturedStderr();
        // A search limited to position 0 makes this a prefix test: the reason must come first, and
        // the rest of the usage text is left open.
        EXPECT_EQ(printed.rfind(c.reason, 0), 0u) << printed;
    }
}

TEST(CommandLine, ProgramNameIsDataNotAFormat)
{
    testing::internal::CaptureStderr();
    // Used as a format, %s and %n would read arguments that were never passed, so the name has to
    // come out character for character.
    EXPECT_EQ(PrintUsage("prog%s%n"), -1);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.rfind("USAGE: prog%s%n OPTION [ARGUMENT]", 0), 0u);
}

}  // namespace
