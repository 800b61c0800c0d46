/*
 * Makes mesh files by running two programs whose paths are compiled in: the fixture writer and
 * nccopy. Both public functions only put an argument list together; RunProgram starts the program,
 * waits for it and reduces the outcome to a bool.
 */
#include "tests/support/exodus_fixture.h"

#include <spawn.h>
#include <sys/wait.h>

#include <utility>

extern char** environ;

namespace didevod::test {

namespace {

// Runs `arguments` (the program's path first) and waits: true when it exits with 0.
bool RunProgram(std::vector<std::string> arguments)
{
    // The pointers lead into the strings of `arguments`, which must not change before the spawn;
    // posix_spawn needs the closing null.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    // A child ended by a signal counts as failed.
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool WriteExodusFixture(const std::filesystem::path& path, const ExodusFixture& fixture)
{
    std::vector<std::string> arguments{DIDEVOD_EXODUS_FIXTURE_WRITER, path.string(), fixture.mesh, fixture.layout};
    arguments.insert(arguments.end(), fixture.features.begin(), fixture.features.end());
    return RunProgram(std::move(arguments));
}

bool CopyToNetcdfContainer(const std::filesystem::path& from, const std::filesystem::path& to, const char* kind)
{
    return RunProgram({DIDEVOD_NCCOPY, "-k", kind, from.string(), to.string()});
}

}  // namespace didevod::test
