#include "plot/opengl_driver_threads.h"

#include "plot/opengl_configuration_failure.h"
#include "plot/started_thread.h"

#include <QByteArray>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <sched.h>

namespace {

constexpr char kDriverThreadsSetting[] = "LP_NUM_THREADS";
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
// it: how many it started, and whether it is the software rasterizer.
FirstContext MakeFirstContext()
{
    FirstContext made;
    const long before = ThreadsOfTheProcess();
    QOffscreenSurface surface;
    QOpenGLContext context;
    {
        const OpenGLConfigurationFailureEnd endForLackOfRoom;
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

}  // namespace

bool FitOpenGLDriverThreads()
{
    const QByteArray userSetting = qgetenv(kDriverThreadsSetting);
    const int asked = RasterizersAsked(userSetting);
    const int given = ThreadsTheSystemGives(ThreadsTheDriverStarts(asked) + kThreadsLeftForTheProgram);
    const int fitting = std::min(asked, RasterizersFitting(given));
    if (fitting < asked)
        qputenv(kDriverThreadsSetting, QByteArray::number(fitting));
    const FirstContext first = MakeFirstContext();
    if (fitting < asked) {
        if (userSetting.isNull())
            qunsetenv(kDriverThreadsSetting);
        else
            qputenv(kDriverThreadsSetting, userSetting);
    }
    // The rasterizer threads are the first the driver starts.
    return !first.drawsWithTheSoftwareRasterizer || first.threadsStarted >= fitting;
}
