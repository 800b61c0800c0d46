// A failure that leaves the viewer's top-level code (main, before its event
// loop runs; an event's handler, a timer's, a queued call's) ends the
// viewer as one ends the set-up program: the failure's message on standard
// output, made without memory, and status 3; never the terminate handler's
// abort. The viewer fails as tests/viewer/failing_viewer.cpp makes it, or
// under a limit on the address space too small for its window.

#include "tests/support/temp_dir.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <string>

#include <sched.h>
#include <sys/resource.h>

namespace {

struct ViewerEnd {
    bool ended = false;
    bool crashed = false;
    int status = -1;
    std::string out;
};

// The viewer `executable` with a home of its own, the failure of
// failing_viewer.cpp that `failure` names, and an address space of at most
// `addressLimitBytes` when that is not 0.
ViewerEnd RunViewer(const char* executable, const char* failure, const didevod::test::TempDir& home,
                    rlim_t addressLimitBytes = 0)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DIDEVOD_VIEWER_FAILURE"), QString::fromLatin1(failure));
    environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.path().string()));
    process.setProcessChannelMode(QProcess::MergedChannels);
    // On two CPUs, so that the address space that the threads of the
    // painting and of the software renderer take is the same on every machine.
    environment.insert(QStringLiteral("LP_NUM_THREADS"), QStringLiteral("2"));
    process.setProcessEnvironment(environment);
    process.setChildProcessModifier([addressLimitBytes] {
        cpu_set_t cpus;
        CPU_ZERO(&cpus);
        CPU_SET(0, &cpus);
        CPU_SET(1, &cpus);
        sched_setaffinity(0, sizeof cpus, &cpus);
        const rlimit limit{addressLimitBytes, addressLimitBytes};
        if (addressLimitBytes != 0)
            setrlimit(RLIMIT_AS, &limit);
    });
    process.start(QString::fromLatin1(executable), {});
    ViewerEnd end;
    end.ended = process.waitForFinished(120000);
    if (!end.ended) {
        process.kill();
        process.waitForFinished();
    }
    end.crashed = process.exitStatus() == QProcess::CrashExit;
    end.status = process.exitCode();
    end.out = process.readAll().toStdString();
    return end;
}

TEST(ViewerUnreportableFailure, AFailureLeavingTopLevelCodeEndsTheViewerWithItsMessageAndStatusThree)
{
    const struct {
        const char* failure;
        const char* message;
    } cases[] = {
        {"start", "\nException reported: \n  the viewer's start failed\n"},
        {"timer", "\nException reported: \n  a timer's handler failed\n"},
        {"run opened", "\nMemory allocation error.\n"},
    };
    didevod::test::TempDir home;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure);
        const ViewerEnd end = RunViewer(DIDEVOD_FAILING_VIEWER, c.failure, home);
        ASSERT_TRUE(end.ended) << end.out;
        EXPECT_FALSE(end.crashed) << end.out;
        EXPECT_EQ(end.status, 3) << end.out;
        EXPECT_NE(end.out.find(c.message), std::string::npos) << end.out;
    }
}

// Under a limit on the address space that the viewer's start fits in (325
// MB on two CPUs) but its window does not (its first paints take 50 MB more),
// the viewer ends before it makes its window, as when memory runs out: the
// system's software OpenGL renderer, which does not check all the memory it
// asks for, would end it by a signal at the window's first paint. So it ends
// under a limit too small for the OpenGL driver itself (about 160 MB taken
// before it is loaded, 170 MB more to load it), where the driver's load
// failed as if the display had no OpenGL, or Qt, finding no OpenGL
// configuration, aborted the program.
TEST(ViewerUnreportableFailure, AnAddressLimitTooSmallForTheWindowEndsTheViewerWithItsMessageAndStatusThree)
{
    didevod::test::TempDir home;
    for (const rlim_t megabytes : {rlim_t{140}, rlim_t{200}, rlim_t{300}, rlim_t{340}, rlim_t{370}}) {
        SCOPED_TRACE(megabytes);
        const ViewerEnd end = RunViewer(DIDEVOD_VIEWER_EXECUTABLE, "", home, megabytes << 20);
        ASSERT_TRUE(end.ended) << end.out;
        EXPECT_FALSE(end.crashed) << end.out;
        EXPECT_EQ(end.status, 3) << end.out;
        EXPECT_NE(end.out.find("\nMemory allocation error.\n"), std::string::npos) << end.out;
    }
}

}  // namespace
