#include "plot/toolkit_painting_threads.h"

#include "plot/opengl_driver_threads.h"
#include "plot/started_thread.h"

#include <QSemaphore>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// Qt tells of a thread the system refused it only by this warning, given on
// the thread that asked for the thread (qthread_unix.cpp, Qt 6).
constexpr char kThreadRefusedWarning[] = "QThread::start: Thread creation error";

thread_local bool threadRefusedHere = false;
std::atomic<QtMessageHandler> handlerBefore{nullptr};

void NoteRefusedThreads(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String(kThreadRefusedWarning)))
        threadRefusedHere = true;
    if (const QtMessageHandler before = handlerBefore.load())
        before(type, context, message);
}

// Has the pool start a thread of its own for `task`: false when the system
// refused it.
bool PoolStartsAThreadFor(QThreadPool& pool, std::function<void()> task)
{
    threadRefusedHere = false;
    handlerBefore = qInstallMessageHandler(&NoteRefusedThreads);
    pool.start(std::move(task));
    qInstallMessageHandler(handlerBefore.exchange(nullptr));
    return !threadRefusedHere;
}

}  // namespace

KeptPaintingThreads KeepToolkitPaintingThreads()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);  // an idle thread of the pool stays
    // Every task holds its thread until all are handed out, so that the pool
    // starts a thread for each rather than give one an idle thread.
    auto handedOut = std::make_shared<QSemaphore>();
    const int wanted = pool->maxThreadCount();
    KeptPaintingThreads kept;
    while (kept.started < wanted && !kept.oneRefused && SystemGivesAThread()) {
        kept.oneRefused = !PoolStartsAThreadFor(*pool, [handedOut] { handedOut->acquire(); });
        ++kept.started;
    }
    if (kept.started > 0)
        pool->setMaxThreadCount(kept.started);
    handedOut->release(kept.started);
    return kept;
}

bool PrepareWindowPainting(WithoutRoomForTheOpenGLDriver withoutRoom)
{
    const KeptPaintingThreads kept = KeepToolkitPaintingThreads();
    const bool painting = kept.started > 0 && !kept.oneRefused;
    const char* notStarted =
        !painting ? "painting" : !FitOpenGLDriverThreads(withoutRoom) ? "OpenGL driver" : nullptr;
    if (notStarted == nullptr)
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(ThreadNotStartedText(QString::fromLatin1(notStarted))));
    if (kept.oneRefused) {
        std::fflush(nullptr);
        std::_Exit(kNoPaintingThreadStatus);
    }
    return false;
}
