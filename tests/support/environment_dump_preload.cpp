// Preloaded (LD_PRELOAD) into a program a test starts, it has the program
// start a program of its own that writes down the environment it receives:
// the environment the program gives whatever it starts at that moment,
// which /proc/PID/environ does not show (that file holds what the program
// was started with, not what it has changed since). It does so on SIGUSR1,
// and as the program exits normally, into the file that
// DIDEVOD_ENVIRONMENT_DUMP names (environment_dump.h reads it). The writing
// program is a shell that runs env; it writes the file whole under another
// name and then renames it.
//
// Between fork and exec only calls that are safe in a signal handler are
// made. The writing program's environment is the program's without the
// two entries that put this library in it, so that it does not start a
// writer of its own as it exits.

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr char kDumpVariable[] = "DIDEVOD_ENVIRONMENT_DUMP";
constexpr char kPreloadVariable[] = "LD_PRELOAD";

std::array<char, 4096> dumpFile{};  // empty: no writing asked for

bool Names(const char* entry, const char* name)
{
    const std::size_t length = std::strlen(name);
    return std::strncmp(entry, name, length) == 0 && entry[length] == '=';
}

// In the child: runs the writer with the program's environment, less this
// library's entries.
[[noreturn]] void RunWriter()
{
    static std::array<char*, 8192> entries{};
    std::size_t count = 0;
    for (char** entry = environ; entry != nullptr && *entry != nullptr && count + 1 < entries.size(); ++entry) {
        if (!Names(*entry, kDumpVariable) && !Names(*entry, kPreloadVariable))
            entries[count++] = *entry;
    }
    entries[count] = nullptr;
    char shell[] = "sh";
    char option[] = "-c";
    char script[] = "env > \"$1.part\" && mv \"$1.part\" \"$1\"";
    char* arguments[] = {shell, option, script, shell, dumpFile.data(), nullptr};
    execve("/bin/sh", arguments, entries.data());
    _exit(127);
}

pid_t StartWriter()
{
    const pid_t child = fork();
    if (child == 0)
        RunWriter();
    return child;
}

void WriteOnSignal(int)
{
    const int saved = errno;
    StartWriter();
    errno = saved;
}

__attribute__((constructor)) void ArmWriter()
{
    const char* file = std::getenv(kDumpVariable);
    if (file == nullptr || std::strlen(file) >= dumpFile.size())
        return;
    std::strcpy(dumpFile.data(), file);
    struct sigaction action {};
    action.sa_handler = WriteOnSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, nullptr);
}

__attribute__((destructor)) void WriteAtExit()
{
    if (dumpFile[0] == '\0')
        return;
    const pid_t child = StartWriter();
    if (child > 0)
        waitpid(child, nullptr, 0);
}

}  // namespace
