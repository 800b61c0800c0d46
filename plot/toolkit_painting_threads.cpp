#include "plot/toolkit_painting_threads.h"

#include "plot/opengl_driver_threads.h"
#include "plot/started_thread.h"

#include <QSemaphore>
#include <QThreadPool>

#include <cstdio>
#include <memory>

int KeepToolkitPaintingThreads()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);  // an idle thread of the pool stays
    // Every task holds its thread until all are handed out, so that the pool
    // starts a thread for each rather than give one an idle thread.
    auto handedOut = std::make_shared<QSemaphore>();
    const int wanted = pool->maxThreadCount();
    int started = 0;
    while (started < wanted && SystemGivesAThread()) {
        pool->start([handedOut] { handedOut->acquire(); });
        ++started;
    }
    if (started > 0)
        pool->setMaxThreadCount(started);
    handedOut->release(started);
    return started;
}

bool PrepareWindowPainting(const std::function<void()>& beforeTheDriver)
{
    const bool painting = KeepToolkitPaintingThreads() > 0;
    if (painting && beforeTheDriver)
        beforeTheDriver();
    const char* notStarted = !painting ? "painting" : !FitOpenGLDriverThreads() ? "OpenGL driver" : nullptr;
    if (notStarted == nullptr)
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(ThreadNotStartedText(QString::fromLatin1(notStarted))));
    return false;
}
