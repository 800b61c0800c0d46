#pragma once

// The cells of the progress window's image built on a thread of their own:
// a detector of millions of pixels has millions of positions to go through
// (about 0.1 s for each 4 x 10^6 on a loaded machine), which the window's
// thread never does. The window's thread asks for the cells of a set of
// positions, goes on painting, and once told that they are built takes them
// in one move.
//
// A later ask replaces an earlier one, and an abandon drops it: the
// building thread looks for either every block of positions, so that it
// gives up an older build within one block and its result is never taken.
// The builder's going stops its thread the same way before it waits for it.

#include "display/image_plane_cells.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class ImagePlaneCellsBuilder {
public:
    // Makes the positions on the building thread, or gives up (with none)
    // once `stop` is set.
    using Positions = std::function<std::vector<ImagePlanePoint>(const std::atomic<bool>& stop)>;

    // `built` is called on the building thread each time the cells of the
    // last ask are ready to take.
    explicit ImagePlaneCellsBuilder(std::function<void()> built);
    // Stops the building thread and waits for it.
    ~ImagePlaneCellsBuilder();
    ImagePlaneCellsBuilder(const ImagePlaneCellsBuilder&) = delete;
    ImagePlaneCellsBuilder& operator=(const ImagePlaneCellsBuilder&) = delete;

    // Builds the cells of the detector's pixels at the positions, in place
    // of whatever was asked before. False when no thread could be started
    // for it: nothing is built.
    bool Ask(const ImagePlaneDetector& detector, Positions positions);
    // Drops what was asked and not yet taken.
    void Abandon();
    // The cells of the last ask, once built and not yet taken.
    std::optional<ImagePlaneCells> TakeBuilt();

private:
    struct Request {
        std::uint64_t number = 0;
        ImagePlaneDetector detector;
        Positions positions;
    };

    bool StartThreadOnce();
    void Run();
    // The next request; nullopt once the builder goes.
    std::optional<Request> NextRequest();
    void Hand(std::uint64_t number, ImagePlaneCells cells);

    std::function<void()> built_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Request> waiting_;
    std::uint64_t asked_ = 0;  // the number of the last ask or abandon
    std::optional<ImagePlaneCells> ready_;
    // Set under the lock as an ask or an abandon replaces the build running,
    // and as the builder goes; read by the build without it.
    std::atomic<bool> dropped_ = false;
    bool going_ = false;
    std::optional<std::thread> thread_;
};
