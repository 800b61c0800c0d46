#include "plot/opengl_driver_threads.h"

#include "engine/state/address_space.h"
#include "plot/opengl_configuration_failure.h"
#include "plot/started_thread.h"

#include <QByteArray>
#include <QFile>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <thread>
#include <vector>

#include <sched.h>

namespace {

constexpr char kDriverThreadsSetting[] = "LP_NUM_THREADS";
// Read by the system's OpenGL library as it first speaks to the display:
// the display server draws, and no driver is loaded into the process.
constexpr char kIndirectRenderingSetting[] = "LIBGL_ALWAYS_INDIRECT";
// The driver's own bound on its rasterizer threads.
constexpr int kDriverMostRasterizers = 32;
// Threads the driver leaves to the program's own work: a view's reading
// thread, a background job, a scatter's image.
constexpr int kThreadsLeftForTheProgram = 4;
// The renderer's name, and that of each rasterizer thread it starts
// ("llvmpipe-0", "llvmpipe-1", ...).
constexpr char kSoftwareRasterizer[] = "llvmpipe";
constexpr char kRasterizerThreadName[] = "llvmpipe-";
// How long the driver's threads are given to settle when a rasterizer
// thread is missing: only a start the system refused waits it out.
constexpr int kSettlingChecks = 100;
constexpr std::chrono::milliseconds kSettlingCheckInterval{10};

int CpusOfTheProcess()
{
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    return sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : kDriverMostRasterizers;
}

// The rasterizer threads the driver asks for, its setting read as the
// driver reads it: the number the setting starts with, or the default.
int RasterizersAsked(const QByteArray& setting)
{
    const int cpus = CpusOfTheProcess();
    long asked = cpus > 1 ? cpus : 0;
    if (!setting.isNull()) {
        char* end = nullptr;
        const long set = std::strtol(setting.constData(), &end, 0);
        if (end != setting.constData())
            asked = set < 0 ? kDriverMostRasterizers : set;  // the driver keeps it unsigned
    }
    return static_cast<int>(std::min<long>(asked, kDriverMostRasterizers));
}

// Each rasterizer thread comes with a compute worker, and the cache's writer
// with them.
int ThreadsTheDriverStarts(int rasterizers)
{
    return 2 * rasterizers + 1;
}

int RasterizersFitting(int threadsGiven)
{
    return std::max(0, (threadsGiven - kThreadsLeftForTheProgram - 1) / 2);
}

// The setting the driver is made with: the user's where it fits, else the
// number that fits. Where the user set none, the number is set all the
// same, so that the rasterizer threads the driver asks for are known rather
// than guessed from its default.
QByteArray SettingInForce(const QByteArray& userSetting, int fitting)
{
    return !userSetting.isNull() && RasterizersAsked(userSetting) <= fitting ? userSetting
                                                                              : QByteArray::number(fitting);
}

struct TaskState {
    QByteArray name;
    bool runnable = false;
};

// The name and run state of every thread of the process.
std::vector<TaskState> TasksOfTheProcess()
{
    std::vector<TaskState> tasks;
    std::error_code failed;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", failed)) {
        QFile name(QString::fromStdString((task.path() / "comm").string()));
        QFile stat(QString::fromStdString((task.path() / "stat").string()));
        if (!name.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly))
            continue;  // a thread that has just ended
        const QByteArray fields = stat.readAll();
        const qsizetype nameEnd = fields.lastIndexOf(')');
        const bool runnable = nameEnd >= 0 && fields.size() > nameEnd + 2 && fields[nameEnd + 2] == 'R';
        tasks.push_back({name.readAll().trimmed(), runnable});
    }
    return tasks;
}

int RasterizerThreads(const std::vector<TaskState>& tasks)
{
    return int(std::count_if(tasks.begin(), tasks.end(),
                             [](const TaskState& task) { return task.name.startsWith(kRasterizerThreadName); }));
}

// Whether no thread but the caller could still be about to name itself.
bool OnlyTheCallerRuns(const std::vector<TaskState>& tasks)
{
    return std::count_if(tasks.begin(), tasks.end(), [](const TaskState& task) { return task.runnable; }) <= 1;
}

// The driver's rasterizer threads, each of which names itself as it starts:
// counted once they all are named, or once the driver's other threads have
// settled without them (one the system refused never comes).
int RasterizerThreadsStarted(int asked)
{
    std::vector<TaskState> tasks = TasksOfTheProcess();
    for (int check = 0; check < kSettlingChecks && RasterizerThreads(tasks) < asked && !OnlyTheCallerRuns(tasks);
         ++check) {
        std::this_thread::sleep_for(kSettlingCheckInterval);
        tasks = TasksOfTheProcess();
    }
    return RasterizerThreads(tasks);
}

// Whether the system's OpenGL library has the display server draw, its
// setting read as the library reads a yes or no.
bool DrawnByTheDisplayServer()
{
    const QByteArray setting = qgetenv(kIndirectRenderingSetting).trimmed().toLower();
    return setting == "1" || setting == "true" || setting == "y" || setting == "yes";
}

// The process's first OpenGL context, as the driver starts its threads for
// it: whether it is the software rasterizer. The toolkit's failure to find
// an OpenGL configuration ends the program as memory that ran out where
// `driverRoomBytes` is not there.
bool FirstContextDrawsWithTheSoftwareRasterizer(std::size_t driverRoomBytes)
{
    QOffscreenSurface surface;
    QOpenGLContext context;
    {
        const OpenGLConfigurationFailureEnd endForLackOfRoom(driverRoomBytes);
        surface.create();
        if (!context.create())
            return false;
    }
    if (!context.makeCurrent(&surface))
        return false;
    const auto* renderer = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    context.doneCurrent();
    return renderer != nullptr && std::strncmp(renderer, kSoftwareRasterizer, std::strlen(kSoftwareRasterizer)) == 0;
}

// An environment variable the driver reads as the first context is made,
// changed for that, and as it was afterwards: programs started later (the
// viewer from the set-up window) find the user's own.
class SettingForTheFirstContext {
public:
    explicit SettingForTheFirstContext(const char* name) : name_(name), before_(qgetenv(name)) {}
    ~SettingForTheFirstContext()
    {
        if (!changed_)
            return;
        if (before_.isNull())
            qunsetenv(name_);
        else
            qputenv(name_, before_);
    }
    SettingForTheFirstContext(const SettingForTheFirstContext&) = delete;
    SettingForTheFirstContext& operator=(const SettingForTheFirstContext&) = delete;

    const QByteArray& Before() const { return before_; }
    void Set(const QByteArray& value)
    {
        qputenv(name_, value);
        changed_ = true;
    }

private:
    const char* name_;
    QByteArray before_;
    bool changed_ = false;
};

}  // namespace

bool FitOpenGLDriverThreads(WithoutRoomForTheOpenGLDriver withoutRoom)
{
    SettingForTheFirstContext driverThreads(kDriverThreadsSetting);
    SettingForTheFirstContext indirect(kIndirectRenderingSetting);
    const int asked = RasterizersAsked(driverThreads.Before());
    const int given = ThreadsTheSystemGives(ThreadsTheDriverStarts(asked) + kThreadsLeftForTheProgram);
    const QByteArray inForce = SettingInForce(driverThreads.Before(), std::min(asked, RasterizersFitting(given)));
    driverThreads.Set(inForce);
    const int rasterizers = RasterizersAsked(inForce);
    const std::size_t driverRoom = OpenGLDriverRoomBytes(ThreadsTheDriverStarts(rasterizers));
    if (!address_space_available(driverRoom)) {
        if (withoutRoom == WithoutRoomForTheOpenGLDriver::kEndForLackOfMemory)
            throw std::bad_alloc();
        indirect.Set("1");
    }
    const bool software = FirstContextDrawsWithTheSoftwareRasterizer(driverRoom);
    // Drawn by the display server, the renderer's threads are not the process's.
    return !software || DrawnByTheDisplayServer() || RasterizerThreadsStarted(rasterizers) >= rasterizers;
}
