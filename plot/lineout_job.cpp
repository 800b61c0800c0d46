/*
 * Runs the extraction on a thread of its own and queues the finished curves to the receiver's
 * thread.
 */
#include "plot/lineout_job.h"

#include "plot/started_thread.h"
#include "plot/thread_handover.h"

#include <memory>

bool StartLineoutJob(LineoutJob& job, QObject* receiver, TakeLineouts take)
{
    job.thread = StartThread([&job, receiver, take = std::move(take)] {
        const std::function<bool()> stop = [&job] { return job.stop.load(); };
        std::optional<std::vector<RegionLineout>> curves = RegionLineouts(job.sources, job.strips, stop);
        if (!curves) {
            return;
        }
        auto made = std::make_shared<std::vector<RegionLineout>>(std::move(*curves));
        // The queued call holds copies and the shared curves, not the job; the thread id is read
        // here, on the worker.
        QueueHandedOver(receiver, [take, serial = job.serial, made, on = std::this_thread::get_id()] {
            take(serial, *made, on);
        });
    });
    return job.thread.has_value();
}
