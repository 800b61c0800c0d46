#pragma once

// A piece of a plot's work on a thread of its own (an image, colours made
// again) that newer work may supersede before it ends, and the jobs so
// superseded. The window's thread never waits for a thread at work: a
// superseded job is told to stop and kept until its thread has said it
// ended, then joined, which waits for no more than the thread's return.
// What a job's thread reads beyond its own members (a plot's regions) must
// stay until every job reading it is joined: whoever changes or removes it
// joins them first (JoinAll), each told to stop first, so the wait is the
// few thousand values each thread goes through between looks at its stop.

#include "plot/started_thread.h"
#include "plot/thread_handover.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

struct BackgroundJob {
    std::atomic<bool> stop{false};
    std::atomic<bool> ended{false};  // set by its thread once its work is done
    std::optional<std::thread> thread;

    BackgroundJob() = default;
    // Stops the thread and waits for it.
    virtual ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Keeps the job's thread, when one was started.
    void TakeThread(std::optional<std::thread> started);

    // How many times, in this process, a job was let go of while its thread
    // was still at work, so that the letting go waited for the work to
    // notice its stop.
    static std::uint64_t WaitsForWork();
    // The threads of jobs started in this process and not yet joined.
    static std::int64_t ThreadsNotJoined();
};

// The job's work on a thread of its own started through StartThread; once
// the work is done the job is marked ended and `ended` is queued to the
// receiver's thread. The job and the receiver must outlive the thread
// (whoever holds the job joins it before either goes). False when no thread
// could be started.
template <typename Work, typename Ended>
bool StartBackgroundJob(BackgroundJob& job, QObject* receiver, Work work, Ended ended)
{
    job.TakeThread(StartThread([&job, receiver, work = std::move(work), ended = std::move(ended)]() mutable {
        work();
        job.ended = true;
        QueueHandedOver(receiver, std::move(ended));
    }));
    return job.thread.has_value();
}

// Jobs superseded, each told to stop and kept until its thread has ended.
class SupersededJobs {
public:
    SupersededJobs() = default;
    ~SupersededJobs() { JoinAll(); }
    SupersededJobs(const SupersededJobs&) = delete;
    SupersededJobs& operator=(const SupersededJobs&) = delete;

    // Tells the job (none is fine) to stop and keeps it; joins the jobs whose
    // threads have ended.
    void Supersede(std::unique_ptr<BackgroundJob> job);
    // Joins and lets go of the jobs whose threads have ended.
    void JoinEnded();
    // Joins every job kept, ended or not.
    void JoinAll();
    // The jobs kept.
    std::size_t Count() const { return jobs_.size(); }

private:
    std::vector<std::unique_ptr<BackgroundJob>> jobs_;
};
