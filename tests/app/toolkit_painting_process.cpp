// The set-up window and the viewer paint without a thread that may not
// start: Qt's raster painting hands the pieces of a large paint to its own
// thread pool and waits for them, and a pool thread the system refuses
// would leave the window's thread waiting for ever. Each program is started
// as a user starts it, its threads taken away once its first window is up
// and the pool's idle threads have ended (painting_probe_preload.cpp), and
// then paints a large window, shapes, a conversion and a scaling. Nor does
// either wait for Qt's D-Bus thread, which a window's first show on X asks
// for, when the system refuses it.

#include "tests/app/user_environment.h"
#include "tests/app/virtual_screen.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include <sched.h>
#include <sys/resource.h>

namespace didevod::test {
namespace {

struct Program {
    const char* name;
    const char* executable;
    bool onScreen;  // the viewer draws its graphs with OpenGL: on an X screen
};

struct ProbedEnd {
    bool ended = false;
    bool crashed = false;
    int status = -1;
    std::string out;
};

// Under a limit on its address space of `bytes`, the program runs on two
// CPUs, so that the address space the threads of the painting and of the
// software renderer take is the same on every machine.
void LimitAddressSpace(QProcess& process, rlim_t bytes)
{
    process.setChildProcessModifier([bytes] {
        cpu_set_t cpus;
        CPU_ZERO(&cpus);
        CPU_SET(0, &cpus);
        CPU_SET(1, &cpus);
        sched_setaffinity(0, sizeof cpus, &cpus);
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_AS, &limit);
    });
}

// A limit on the address space of `bytes` (none for 0), and the number of
// rasterizer threads the OpenGL driver is told to start (LP_NUM_THREADS),
// when given.
struct AddressLimit {
    rlim_t bytes = 0;
    const char* driverThreads = nullptr;
};

// `program` run with its threads taken away as `probe` says
// (painting_probe_preload.cpp), on an X screen if it draws there or when
// `onScreen`, and under `limit`; a program still running after the bound
// waits for a thread that never came, and is killed.
ProbedEnd RunProbed(const Program& program, const std::string& probe, bool onScreen = false,
                    const AddressLimit& limit = {})
{
    const ConfiguredUser user;
    std::optional<VirtualScreen> screen;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(user.home.Path().string()));
    if (program.onScreen || onScreen) {
        screen.emplace();
        EXPECT_FALSE(screen->Display().isEmpty()) << "no virtual X screen";
        environment = EnvironmentOnScreen(screen->Display(), user.home.Path());
    }
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(DIDEVOD_PAINTING_PROBE_LIBRARY));
    environment.insert(QStringLiteral("DIDEVOD_PAINTING_PROBE"), QString::fromStdString(probe));
    if (limit.driverThreads != nullptr)
        environment.insert(QStringLiteral("LP_NUM_THREADS"), QString::fromLatin1(limit.driverThreads));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (limit.bytes != 0)
        LimitAddressSpace(process, limit.bytes);
    process.start(QString::fromLatin1(program.executable), {});
    ProbedEnd end;
    end.ended = process.waitForFinished(120000);
    if (!end.ended) {
        process.kill();
        process.waitForFinished(5000);
    }
    end.crashed = process.exitStatus() == QProcess::CrashExit;
    end.status = process.exitCode();
    end.out = process.readAll().toStdString();
    return end;
}

// Whether the program ended, neither still waiting nor crashed; says which
// when not.
bool EndedWhole(const ProbedEnd& end)
{
    if (!end.ended)
        ADD_FAILURE() << "the program waits for ever\n" << end.out;
    else
        EXPECT_FALSE(end.crashed) << end.out;
    return end.ended && !end.crashed;
}

class ToolkitPaintingThreads : public testing::TestWithParam<Program> {};

// Refused by pthread_create, or by a limit on the user's processes that
// leaves none, one or three more tasks: the pool is never asked for a
// thread once the program's windows are up.
TEST_P(ToolkitPaintingThreads, APaintAfterThePoolsIdleThreadsEndedWaitsOnNoThreadThatCannotStart)
{
    for (const char* probe : {"refused", "nproc=0", "nproc=1", "nproc=3"}) {
        SCOPED_TRACE(probe);
        const ProbedEnd end = RunProbed(GetParam(), probe);
        if (!EndedWhole(end))
            continue;
        EXPECT_EQ(end.status, 0) << end.out;
        EXPECT_NE(end.out.find("painted\n"), std::string::npos) << end.out;
    }
}

// With no thread from the start, the program could neither show a window
// nor end a large paint: it says so for the first thread it needs, Qt's
// D-Bus thread, and ends before it shows a window. So it does on an X
// screen, where a window's first show asks Qt for the session bus, when the
// system refuses that thread alone, rather than wait for ever for it.
TEST_P(ToolkitPaintingThreads, NoThreadFromTheStartEndsTheProgramWithItsMessage)
{
    for (const char* probe : {"refused from the start", "refused to D-Bus"}) {
        SCOPED_TRACE(probe);
        const ProbedEnd end = RunProbed(GetParam(), probe, true);
        if (!EndedWhole(end))
            continue;
        EXPECT_EQ(end.status, 3) << end.out;
        EXPECT_NE(end.out.find("Unable to start the D-Bus thread.\n"), std::string::npos) << end.out;
        EXPECT_EQ(end.out.find("painted"), std::string::npos) << end.out;
    }
}

// The OpenGL driver starts its threads as the first OpenGL context is made,
// and a frame waits for ever for a rasterizer thread the system refused.
// Under a limit on the user's processes from the program's first line, at
// every count from none to more than the driver asks for on this machine,
// the program either ends at once naming the thread it could not start, or
// shows its window and paints, with OpenGL too. It paints from the count
// its own needs fit: Qt's D-Bus thread, the reader of its X connection's
// events and one painting thread. Refused the driver's threads alone, it
// says so rather than wait for them.
TEST_P(ToolkitPaintingThreads, UnderALimitFromTheStartTheProgramPaintsWithOpenGLOrNamesTheThreadItLacks)
{
    constexpr int kFewestToPaint = 3;
    const int most = 2 * static_cast<int>(std::thread::hardware_concurrency()) + 8;
    for (int more = 0; more <= most; ++more) {
        const std::string probe = "nproc=" + std::to_string(more) + " from the start";
        SCOPED_TRACE(probe);
        const ProbedEnd end = RunProbed(GetParam(), probe, true);
        if (!EndedWhole(end))
            break;
        if (more >= kFewestToPaint) {
            EXPECT_EQ(end.status, 0) << end.out;
            EXPECT_NE(end.out.find("painted with OpenGL\n"), std::string::npos) << end.out;
        } else {
            EXPECT_EQ(end.status, 3) << end.out;
            EXPECT_NE(end.out.find("Unable to start the "), std::string::npos) << end.out;
            EXPECT_EQ(end.out.find("painted"), std::string::npos) << end.out;
        }
    }
    const ProbedEnd refused = RunProbed(GetParam(), "refused to the OpenGL driver", true);
    ASSERT_TRUE(EndedWhole(refused));
    EXPECT_EQ(refused.status, 3) << refused.out;
    EXPECT_NE(refused.out.find("Unable to start the OpenGL driver thread.\n"), std::string::npos) << refused.out;
    EXPECT_EQ(refused.out.find("painted"), std::string::npos) << refused.out;
}

// The starts a program makes up to the OpenGL driver's first: how many
// there are, as the probe counts them when none is refused.
long StartsBeforeTheOpenGLDriver(const Program& program)
{
    const ProbedEnd counted = RunProbed(program, "starts counted", true);
    const std::string::size_type from = counted.out.find("the OpenGL driver's from ");
    if (!counted.ended || counted.status != 0 || from == std::string::npos) {
        ADD_FAILURE() << "the starts were not counted\n" << counted.out;
        return 0;
    }
    return std::stol(counted.out.substr(from + 25)) - 1;
}

// A thread refused, as when another process of the user takes the room a
// thread of ours has just left, for a moment (that thread alone) or for
// good (every later one): the program paints without it, or names the
// thread it lacks and ends. A thread of the toolkit's pool refused leaves
// the pool counting a thread that never runs, which a paint and the
// program's end would wait for.
TEST_P(ToolkitPaintingThreads, AThreadRefusedAtAnyStartBeforeTheOpenGLDriversPaintsOrNamesTheThreadItLacks)
{
    const long starts = StartsBeforeTheOpenGLDriver(GetParam());
    ASSERT_GT(starts, 0);
    int named = 0;
    for (long refused = 1; refused <= 2 * starts; ++refused) {
        const long start = (refused + 1) / 2;
        const std::string probe =
            (refused % 2 == 1 ? "start " : "starts from ") + std::to_string(start) + " refused";
        SCOPED_TRACE(probe);
        const ProbedEnd end = RunProbed(GetParam(), probe, true);
        if (!EndedWhole(end))
            continue;
        const bool painted = end.status == 0 && end.out.find("painted with OpenGL\n") != std::string::npos;
        const bool lacking = end.status == 3 && end.out.find("Unable to start the ") != std::string::npos &&
                             end.out.find("painted") == std::string::npos;
        named += lacking ? 1 : 0;
        EXPECT_TRUE(painted || lacking) << "status " << end.status << "\n" << end.out;
    }
    EXPECT_GT(named, 0) << "no refused start was one the program needs";
}

// Under a limit on the address space from too small for the program's
// start to more than its window and the OpenGL driver need (on two CPUs),
// the program shows its window and paints, or ends naming the lack of
// memory with the status it ends with then: 1 where memory ran out before
// the window was made (the numerical library's load among others), 3 where
// the OpenGL driver lacks room. The toolkit, finding no OpenGL
// configuration for the driver's failed allocations, aborted the set-up
// program (300-360 MB); a driver loaded with room for itself but not for
// the stacks of its threads ended either program by a segmentation fault as
// the first context was made (the viewer at 340 MB; the set-up program at
// 540 MB, and at 580-650 MB with eight rasterizer threads, as on eight CPUs).
TEST_P(ToolkitPaintingThreads, UnderAnAddressLimitTheProgramPaintsOrNamesTheLackOfMemory)
{
    const struct {
        const char* text;
        int status;
    } memoryEnds[] = {{"\nException reported: \n  Memory allocation error.\n", 1},
                      {"\nMemory allocation error.\n", 3}};
    const struct {
        const char* driverThreads;
        rlim_t fromMegabytes;
        rlim_t toMegabytes;
    } cases[] = {{nullptr, 300, 600}, {"8", 500, 720}};
    int painted = 0;
    int ended = 0;
    for (const auto& c : cases) {
        for (rlim_t megabytes = c.fromMegabytes; megabytes <= c.toMegabytes; megabytes += 20) {
            SCOPED_TRACE(std::to_string(megabytes) + " MB, driver threads " +
                         (c.driverThreads != nullptr ? c.driverThreads : "as the CPUs ask"));
            const ProbedEnd end =
                RunProbed(GetParam(), "starts counted", true, AddressLimit{megabytes * 1000000, c.driverThreads});
            if (!EndedWhole(end))
                continue;
            const bool paints = end.status == 0 && end.out.find("painted") != std::string::npos;
            bool named = false;
            for (const auto& memoryEnd : memoryEnds)
                named = named || (end.status == memoryEnd.status && end.out.find(memoryEnd.text) != std::string::npos &&
                                  end.out.find("painted") == std::string::npos);
            painted += paints ? 1 : 0;
            ended += named ? 1 : 0;
            EXPECT_TRUE(paints || named) << "status " << end.status << "\n" << end.out;
        }
    }
    EXPECT_GT(ended, 0) << "no limit was too small for the program";
    EXPECT_GT(painted, 0) << "no limit was large enough for the program";
}

INSTANTIATE_TEST_SUITE_P(Programs, ToolkitPaintingThreads,
                         testing::Values(Program{"SetUpWindow", DIDEVOD_EXECUTABLE, false},
                                         Program{"Viewer", DIDEVOD_VIEWER_EXECUTABLE, true}),
                         [](const testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace didevod::test
