/*
 * Builds image cells on one worker thread, keeping only the newest request. Ask stores a request
 * and wakes Run, which builds the cells and passes them to Hand, and the owner collects them with
 * TakeBuilt. Request numbers decide whether a result is still wanted, while dropped_ makes a
 * running build give up early.
 */
#include "display/image_plane_cells_builder.h"

#include "plot/started_thread.h"

#include <utility>

ImagePlaneCellsBuilder::ImagePlaneCellsBuilder(std::function<void()> built) : built_(std::move(built)) {}

ImagePlaneCellsBuilder::~ImagePlaneCellsBuilder()
{
    {
        const std::lock_guard lock(mutex_);
        // Ends the worker's wait, while dropped_ cuts short a build in progress; the join is
        // needed because the thread uses this object's members.
        going_ = true;
        dropped_ = true;
    }
    changed_.notify_all();
    if (thread_)
        thread_->join();
}

bool ImagePlaneCellsBuilder::Ask(const ImagePlaneDetector& detector, Positions positions)
{
    if (!StartThreadOnce()) {
        Abandon();
        return false;
    }
    {
        const std::lock_guard lock(mutex_);
        waiting_ = Request{++asked_, detector, std::move(positions)};
        // A result of the previous request can no longer be taken.
        ready_.reset();
        dropped_ = true;
    }
    changed_.notify_all();
    return true;
}

void ImagePlaneCellsBuilder::Abandon()
{
    std::optional<Request> dropped;
    std::optional<ImagePlaneCells> unused;
    {
        const std::lock_guard lock(mutex_);
        // Raising the number disowns a running build: if request 5 is in work, asked_ becomes 6
        // and Hand refuses 5.
        ++asked_;
        dropped = std::exchange(waiting_, std::nullopt);
        unused = std::exchange(ready_, std::nullopt);
        dropped_ = true;
    }
    // What was dropped is freed outside the lock.
}

std::optional<ImagePlaneCells> ImagePlaneCellsBuilder::TakeBuilt()
{
    const std::lock_guard lock(mutex_);
    return std::exchange(ready_, std::nullopt);
}

// A failed start leaves thread_ empty, so the next Ask tries again.
bool ImagePlaneCellsBuilder::StartThreadOnce()
{
    if (!thread_)
        thread_ = StartThread([this] { Run(); });
    return thread_.has_value();
}

void ImagePlaneCellsBuilder::Run()
{
    while (std::optional<Request> request = NextRequest()) {
        ImagePlaneCells cells;
        {
            // The positions, and what they were made of (a run's records),
            // are freed on this thread too.
            const std::vector<ImagePlanePoint> positions = std::exchange(request->positions, {})(dropped_);
            if (!dropped_)
                cells = ImagePlaneCells::Build(request->detector, positions, dropped_);
        }
        Hand(request->number, std::move(cells));
    }
}

// Clears dropped_ under the same lock that takes the request, so a later Ask or Abandon cannot
// have its signal wiped out.
std::optional<ImagePlaneCellsBuilder::Request> ImagePlaneCellsBuilder::NextRequest()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return going_ || waiting_.has_value(); });
    if (going_)
        return std::nullopt;
    // A request replaced or abandoned from now on stops this build.
    dropped_ = false;
    return std::exchange(waiting_, std::nullopt);
}

void ImagePlaneCellsBuilder::Hand(std::uint64_t number, ImagePlaneCells cells)
{
    {
        const std::lock_guard lock(mutex_);
        if (number != asked_ || going_)
            return;
        ready_ = std::move(cells);
    }
    // Called on the worker thread after the lock is released, so the callback may call TakeBuilt
    // without a deadlock.
    built_();
}
