#pragma once
// The environment a program under test gives the programs it starts, as a
// program it starts receives it (environment_dump_preload.cpp): the
// program is started with the preloaded library, and starts a program that
// writes its environment down when the test asks (SIGUSR1) and as it exits.

#include <QProcessEnvironment>
#include <QString>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace didevod::test {

class environment_dump {
public:
    // Written to `file`, which must not exist yet.
    explicit environment_dump(std::filesystem::path file) : file_(std::move(file)) {}

    // The preload and the file put in the environment of the program to
    // start. A sanitizer build's runtime would refuse to come after the
    // preloaded library; it is told to let it.
    void add_to(QProcessEnvironment& environment) const
    {
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(DIDEVOD_ENVIRONMENT_DUMP_LIBRARY));
        environment.insert(QStringLiteral("DIDEVOD_ENVIRONMENT_DUMP"), QString::fromStdString(file_.string()));
        const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           sanitizer + (sanitizer.isEmpty() ? "" : ":") + "verify_asan_link_order=0");
    }

    // The environment the running process `pid` gives a program it starts
    // now; empty when nothing was written within half a minute.
    std::vector<std::string> ask(long long pid) const
    {
        std::filesystem::remove(file_);
        kill(static_cast<pid_t>(pid), SIGUSR1);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!std::filesystem::exists(file_) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return written();
    }

    // NAME=value entries as last written (as the process exited, once it
    // has); empty when none was.
    std::vector<std::string> written() const
    {
        std::ifstream file(file_);
        std::vector<std::string> entries;
        for (std::string entry; std::getline(file, entry);) entries.push_back(entry);
        return entries;
    }

private:
    std::filesystem::path file_;
};

}  // namespace didevod::test
