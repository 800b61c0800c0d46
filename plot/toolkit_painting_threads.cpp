#include "plot/toolkit_painting_threads.h"

#include "plot/started_thread.h"

#include <QSemaphore>
#include <QThreadPool>

#include <cstdio>
#include <memory>
#include <string>

#include <sched.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Waits until the system has released the ended thread `threadId`: a joined
// thread still counts against the user's limit on processes until then, and
// a thread asked for meanwhile could be refused for it.
void WaitUntilReleased(pid_t threadId)
{
    const std::string entry = "/proc/self/task/" + std::to_string(threadId);
    while (access(entry.c_str(), F_OK) == 0)
        sched_yield();
}

// True when the system has just started a thread of ours and released it
// again, so that the next thread asked for takes its place.
bool SystemGivesAThread()
{
    pid_t threadId = 0;
    std::optional<std::thread> probe = StartThread([&threadId] { threadId = gettid(); });
    if (!probe)
        return false;
    probe->join();
    WaitUntilReleased(threadId);
    return true;
}

}  // namespace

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

bool PrepareWindowPainting()
{
    if (KeepToolkitPaintingThreads() > 0)
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(ThreadNotStartedText(QStringLiteral("painting"))));
    return false;
}
