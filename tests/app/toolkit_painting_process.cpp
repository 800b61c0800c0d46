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
#include <utility>
#include <vector>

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

// Under a limit on its address space of `bytes`.
void LimitAddressSpace(QProcess& process, rlim_t bytes)
{
    process.setChildProcessModifier([bytes] {
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_AS, &limit);
    });
}

// How a user may have set up the machine a program starts on: the CPUs it
// may run on (all when empty, else as `taskset -c` takes them), settings
// of its environment and a limit on its address space in bytes (none for 0).
struct MachineSetUp {
    const char* cpus = "";
    std::vector<std::pair<const char*, const char*>> environment;
    rlim_t addressBytes = 0;
};

// `program` run with its threads taken away as `probe` says
// (painting_probe_preload.cpp), on an X screen if it draws there or when
// `onScreen`, as `setUp` says; a program still running after the bound
// waits for a thread that never came, and is killed.
ProbedEnd RunProbed(const Program& program, const std::string& probe, bool onScreen = false,
                    const MachineSetUp& setUp = {})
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
    for (const auto& [name, value] : setUp.environment)
        environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (setUp.addressBytes != 0)
        LimitAddressSpace(process, setUp.addressBytes);
    if (*setUp.cpus == '\0')
        process.start(QString::fromLatin1(program.executable), {});
    else
        process.start(QStringLiteral("taskset"),
                      {QStringLiteral("-c"), QString::fromLatin1(setUp.cpus), QString::fromLatin1(program.executable)});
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

// The threads a program starts when none is refused, as the probe counts
// them up to its first OpenGL frame.
struct CountedStarts {
    long beforeTheOpenGLDriver = 0;
    long ofTheOpenGLDriver = 0;
};

CountedStarts CountStarts(const Program& program)
{
    const ProbedEnd counted = RunProbed(program, "starts counted", true);
    const std::string::size_type from = counted.out.find("the OpenGL driver's from ");
    const std::string::size_type of = counted.out.find(", ", from);
    if (!counted.ended || counted.status != 0 || from == std::string::npos || of == std::string::npos) {
        ADD_FAILURE() << "the starts were not counted\n" << counted.out;
        return {};
    }
    return {std::stol(counted.out.substr(from + 25)) - 1, std::stol(counted.out.substr(of + 2))};
}

// How a program that ended did: painted with OpenGL, or named the thread
// it lacks without painting; says so when neither.
enum class Outcome { kPainted, kNamedTheThreadItLacks, kNeither };

Outcome OutcomeOf(const ProbedEnd& end)
{
    const bool painted = end.status == 0 && end.out.find("painted with OpenGL\n") != std::string::npos;
    const bool named = end.status == 3 && end.out.find("Unable to start the ") != std::string::npos &&
                       end.out.find("painted") == std::string::npos;
    EXPECT_TRUE(painted || named) << "status " << end.status << "\n" << end.out;
    return painted ? Outcome::kPainted : named ? Outcome::kNamedTheThreadItLacks : Outcome::kNeither;
}

// How many of `probes` a program ended naming the thread it lacks; each
// must have ended, painted or named.
int NamedTheThreadItLacks(const Program& program, const std::vector<std::string>& probes)
{
    int named = 0;
    for (const std::string& probe : probes) {
        SCOPED_TRACE(probe);
        const ProbedEnd end = RunProbed(program, probe, true);
        if (EndedWhole(end) && OutcomeOf(end) == Outcome::kNamedTheThreadItLacks)
            ++named;
    }
    return named;
}

// A thread refused, as when another process of the user takes the room a
// thread of ours has just left, for a moment (that thread alone) or for
// good (every later one): the program paints without it, or names the
// thread it lacks and ends. A thread of the toolkit's pool refused leaves
// the pool counting a thread that never runs, which a paint and the
// program's end would wait for.
TEST_P(ToolkitPaintingThreads, AThreadRefusedAtAnyStartBeforeTheOpenGLDriversPaintsOrNamesTheThreadItLacks)
{
    const long starts = CountStarts(GetParam()).beforeTheOpenGLDriver;
    ASSERT_GT(starts, 0);
    std::vector<std::string> probes;
    for (long start = 1; start <= starts; ++start) {
        probes.push_back("start " + std::to_string(start) + " refused");
        probes.push_back("starts from " + std::to_string(start) + " refused");
    }
    EXPECT_GT(NamedTheThreadItLacks(GetParam(), probes), 0) << "no refused start was one the program needs";
}

// The OpenGL driver's own threads refused as it starts them for the first
// context: its rasterizer threads first, then its compute workers and its
// cache's writer. Each start alone, and every start from the first
// rasterizer's, the last rasterizer's, the first compute worker's and the
// driver's last on (the driver asks for as many compute workers as
// rasterizers): a frame would wait for ever for a rasterizer that never
// started, and the program names that thread instead.
TEST_P(ToolkitPaintingThreads, AThreadOfTheOpenGLDriverRefusedAtAnyOfItsStartsPaintsOrNamesTheThreadItLacks)
{
    const CountedStarts counted = CountStarts(GetParam());
    ASSERT_GT(counted.ofTheOpenGLDriver, 2) << "the software rasterizer draws with threads of its own";
    const long first = counted.beforeTheOpenGLDriver + 1;
    const long last = counted.beforeTheOpenGLDriver + counted.ofTheOpenGLDriver;
    const long firstComputeWorker = first + counted.ofTheOpenGLDriver / 2;
    std::vector<std::string> probes;
    for (long start = first; start <= last; ++start)
        probes.push_back("start " + std::to_string(start) + " refused");
    for (const long start : {first, firstComputeWorker - 1, firstComputeWorker, last})
        probes.push_back("starts from " + std::to_string(start) + " refused");
    EXPECT_GE(NamedTheThreadItLacks(GetParam(), probes), counted.ofTheOpenGLDriver / 2 + 2)
        << "a refused rasterizer thread, alone or from it on, is one the program needs";
}

// Set-ups of the software rasterizer that give it every thread it asks
// for: the program paints with OpenGL, whatever the number of its
// rasterizer threads, and whether or not it has a cache's writer.
TEST_P(ToolkitPaintingThreads, EverySetUpOfTheOpenGLDriverThatGivesItItsThreadsPaints)
{
    const struct {
        const char* name;
        MachineSetUp setUp;
    } cases[] = {
        // A home the driver's cache cannot be made in, as in a read-only
        // one (which the superuser, who runs the tests, would still write).
        {"no shader cache", {"", {{"XDG_CACHE_HOME", "/dev/null"}}}},
        {"one CPU", {"0", {}}},
        {"three CPUs", {"0-2", {}}},
        {"the user's three rasterizer threads", {"", {{"LP_NUM_THREADS", "3"}}}},
        {"the user's rasterizer threads beyond the driver's most", {"", {{"LP_NUM_THREADS", "64"}}}},
        {"the user's none", {"", {{"LP_NUM_THREADS", "0"}}}},
        {"the user's setting that is no number", {"0-2", {{"LP_NUM_THREADS", "many"}}}},
    };
    for (const auto& [name, setUp] : cases) {
        SCOPED_TRACE(name);
        const ProbedEnd end = RunProbed(GetParam(), "starts counted", true, setUp);
        if (!EndedWhole(end))
            continue;
        EXPECT_EQ(end.status, 0) << end.out;
        EXPECT_NE(end.out.find("painted with OpenGL "), std::string::npos) << end.out;
    }
}

// Under a limit on the address space from too small for the program's
// start to more than its window and the OpenGL driver need (on two CPUs, so
// that the address space the threads of the painting and of the software
// rasterizer take is the same on every machine),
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
            MachineSetUp setUp{"0-1", {}, megabytes * 1000000};
            if (c.driverThreads != nullptr)
                setUp.environment.emplace_back("LP_NUM_THREADS", c.driverThreads);
            const ProbedEnd end = RunProbed(GetParam(), "starts counted", true, setUp);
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
