#include "viewer/step_reader.h"

StepReader::StepReader(std::shared_ptr<const RunResults> results, StepRead stepRead)
    : results_(std::move(results))
{
    thread_ = std::thread([this, stepRead = std::move(stepRead)] {
        for (std::size_t s = 0; s < results_->steps.size() && !stop_; ++s) {
            results_->steps[s].ReadSummariesAndSpectrum();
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
    if (thread_.joinable())
        thread_.join();
}
