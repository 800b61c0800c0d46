#include "plot/opengl_driver_threads.h"

#include "engine/state/address_space.h"
#include "plot/opengl_configuration_failure.h"
#include "plot/started_thread.h"

#include <QByteArray>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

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

struct FirstContext {
    long threadsStarted = 0;
    bool drawsWithTheSoftwareRasterizer = false;
};

// The process's first OpenGL context, as the driver starts its threads for
// it: how many it started, and whether it is the software rasterizer. The
// toolkit's failure to find an OpenGL configuration ends the program as
// memory that ran out where `driverRoomBytes` is not there.
FirstContext MakeFirstContext(std::size_t driverRoomBytes)
{
    FirstContext made;
    const long before = ThreadsOfTheProcess();
    QOffscreenSurface surface;
    QOpenGLContext context;
    {
        const OpenGLConfigurationFailureEnd endForLackOfRoom(driverRoomBytes);
        surface.create();
        if (!context.create())
            return made;
    }
    made.threadsStarted = ThreadsOfTheProcess() - before;
    if (context.makeCurrent(&surface)) {
        const auto* renderer = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
        made.drawsWithTheSoftwareRasterizer = renderer != nullptr && std::strncmp(renderer, "llvmpipe", 8) == 0;
        context.doneCurrent();
    }
    return made;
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
    const int fitting = std::min(asked, RasterizersFitting(given));
    if (fitting < asked)
        driverThreads.Set(QByteArray::number(fitting));
    const std::size_t driverRoom = OpenGLDriverRoomBytes(ThreadsTheDriverStarts(fitting));
    if (!address_space_available(driverRoom)) {
        if (withoutRoom == WithoutRoomForTheOpenGLDriver::kEndForLackOfMemory)
            throw std::bad_alloc();
        indirect.Set("1");
    }
    const FirstContext first = MakeFirstContext(driverRoom);
    // The rasterizer threads are the first the driver starts.
    return !first.drawsWithTheSoftwareRasterizer || first.threadsStarted >= fitting;
}
