#include "viewer/cutting_thread.h"

#include "plot/started_thread.h"

#include <utility>

CuttingThread::CuttingThread() : thread_(StartThread([this] { Run(); })) {}

CuttingThread::~CuttingThread()
{
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (thread_)
        thread_->join();
}

CuttingThread& CuttingThread::Instance()
{
    static CuttingThread thread;
    return thread;
}

bool CuttingThread::Ask(const void* asker, Cut cut)
{
    if (!thread_)
        thread_ = StartThread([this] { Run(); });
    if (!thread_)
        return false;
    {
        const std::lock_guard lock(mutex_);
        waiting_.insert_or_assign(asker, std::move(cut));
    }
    changed_.notify_all();
    return true;
}

void CuttingThread::Settle(const void* asker, bool drop)
{
    std::unique_lock lock(mutex_);
    if (drop)
        waiting_.erase(asker);
    changed_.wait(lock, [&] { return running_ != asker && !waiting_.contains(asker); });
}

void CuttingThread::Run()
{
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
        if (stop_)
            return;
        auto next = waiting_.begin();
        running_ = next->first;
        const Cut cut = std::move(next->second);
        waiting_.erase(next);
        lock.unlock();
        cut();
        lock.lock();
        running_ = nullptr;
        changed_.notify_all();
    }
}
