/*
 * Reads the steps in order on one worker thread and reports each finished one through a callback,
 * until the last step or a stop flag.
 */
#include "viewer/step_reader.h"

#include "plot/started_thread.h"

StepReader::StepReader(std::shared_ptr<const RunResults> results, StepRead stepRead)
    : results_(std::move(results))
{
    thread_ = StartThread([this, stepRead = std::move(stepRead)] {
        for (std::size_t s = 0; s < results_->steps.size() && !stop_; ++s) {
            const StepResults& step = results_->steps[s];
            step.ReadSummariesAndSpectrum(stop_);
            // A step cut off by stop_ stays unread and is not reported.
            if (!step.SummariesAndSpectrumRead())
                break;
            stepRead(s);
        }
    });
}

StepReader::~StepReader()
{
    stop_ = true;
    Wait();
}

void StepReader::Wait()
{
    if (thread_ && thread_->joinable())
        thread_->join();
}
