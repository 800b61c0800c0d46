/*
 * Stops and joins the threads of plot work, and keeps two process-wide counts: joins that met a
 * thread still at work, and threads not yet joined.
 */
#include "plot/background_job.h"

#include <vector>

namespace {

std::atomic<std::uint64_t> waitsForWork{0};
std::atomic<std::int64_t> threadsNotJoined{0};

}  // namespace

BackgroundJob::~BackgroundJob()
{
    stop = true;
    if (thread && thread->joinable()) {
        if (!ended) {
            ++waitsForWork;
        }
        thread->join();
        --threadsNotJoined;
    }
}

void BackgroundJob::TakeThread(std::optional<std::thread> started)
{
    thread = std::move(started);
    if (thread) {
        ++threadsNotJoined;
    }
}

std::uint64_t BackgroundJob::WaitsForWork()
{
    return waitsForWork.load();
}

std::int64_t BackgroundJob::ThreadsNotJoined()
{
    return threadsNotJoined.load();
}

void SupersededJobs::Supersede(std::unique_ptr<BackgroundJob> job)
{
    if (job != nullptr) {
        job->stop = true;
        jobs_.push_back(std::move(job));
    }
    JoinEnded();
}

void SupersededJobs::JoinEnded()
{
    // Erasing a job runs its destructor, which does the join.
    std::erase_if(jobs_, [](const std::unique_ptr<BackgroundJob>& job) { return job->ended.load(); });
}

void SupersededJobs::JoinAll()
{
    // All are told to stop before the first join, so they wind down together.
    for (const std::unique_ptr<BackgroundJob>& job : jobs_) {
        job->stop = true;
    }
    jobs_.clear();
}
