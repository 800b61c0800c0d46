#pragma once

// The non-local example (the engine's most threaded run) run in batch mode
// in a directory of its own, with the environment and CPUs a test chooses,
// its process sampled until it ends: how many threads it starts and where
// they may run.

#include "tests/support/openmp_binding_cases.h"
#include "tests/support/temp_dir.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using didevod::test::variable_settings;

class SampledBatchRun : public testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        const fs::path examples = fs::path(DIDEVOD_SOURCE_DIR) / "examples";
        fs::copy(examples / "atomic_data", dir.path() / "atomic_data", fs::copy_options::recursive);
        fs::copy(examples / "data", dir.path() / "data", fs::copy_options::recursive);
        fs::copy_file(examples / "exodus_1d_nonlocal.spw", dir.path() / "nonlocal.spw");
    }

    // Runs the example with `set` as the only thread and binding variables
    // of its environment, which `add` adds to when given, `in_child` called
    // in the child before the program starts (to give it its CPUs), and
    // `sample` called with its process id every millisecond until it ends;
    // its exit status.
    int run_sampled(const variable_settings& set, const std::function<void()>& in_child,
                    const std::function<void(qint64)>& sample,
                    const std::function<void(QProcessEnvironment&)>& add = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "OMP_NUM_THREADS", "OMP_PROC_BIND",
                                 "OMP_PLACES", "GOMP_CPU_AFFINITY"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(dir.path().string()));
        environment.insert(QStringLiteral("VUV_ZOZEVUDATA_DIR"),
                           QString::fromStdString((dir.path() / "atomic_data").string()));
        for (const auto& [name, value] : set) environment.insert(name, value);
        if (add) add(environment);
        QProcess process;
        process.setProcessEnvironment(environment);
        if (in_child) process.setChildProcessModifier(in_child);
        const std::filesystem::path out = dir.path() / ("out" + std::to_string(++runs));
        std::filesystem::create_directories(out);
        process.start(QStringLiteral(DIDEVOD_EXECUTABLE),
                      {"-b", "-i", QString::fromStdString((dir.path() / "nonlocal.spw").string()), "-o", "r", "-d",
                       QString::fromStdString(out.string())});
        EXPECT_TRUE(process.waitForStarted());
        const qint64 pid = process.processId();
        while (!process.waitForFinished(1)) sample(pid);
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().toStdString();
        return process.exitCode();
    }

    didevod::test::TempDir dir;
    int runs = 0;
};
