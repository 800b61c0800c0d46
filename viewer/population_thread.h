#pragma once

// The thread of a population view: it reads the view's data, then makes the
// curves of each pick the view asks for, every zone of them, with their
// plots' columns and the points their plots draw first
// (viewer/seen_curves.h), so that the window's thread is never held by a
// file or a curve of many zones: it only hands the graph what it is to
// show. Asked again before it is done, the thread makes only the last of
// the picks asked for.
//
// What it makes waits to be taken, under the thread's lock; each time, the
// thread calls `made`, on the thread, which tells the view to take it. The
// view's going stops the thread: a reading ends within a block of lines,
// the making of curves within the pick. When no thread can be started, the
// series handed on is the message that says so, with no curves.

#include "viewer/population_series.h"
#include "viewer/seen_curves.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

class PopulationThread {
public:
    using Read = std::function<PopulationSeries(const std::atomic<bool>& stop)>;

    struct Request {
        std::size_t zone = 0;
        std::size_t choice = 0;
    };

    struct Curves {
        std::uint64_t number = 0;  // the request's
        Request request;
        QString title;  // the graph's title for the pick
        std::vector<CurveWithFirstPoints> curves;
    };

    PopulationThread(Read read, std::function<void()> made);
    // Stops the thread and waits for it.
    ~PopulationThread();
    PopulationThread(const PopulationThread&) = delete;
    PopulationThread& operator=(const PopulationThread&) = delete;

    // Asks for the curves of a pick, made once the series is; gives the
    // request's number, which its curves carry.
    std::uint64_t Ask(const Request& request);

    // What was made and not yet taken: the series, once; the curves of the
    // last request answered. Null when there is none.
    std::shared_ptr<const PopulationSeries> TakeSeries();
    std::shared_ptr<const Curves> TakeCurves();

    // Waits until the series and the curves of the last request asked have
    // been made.
    void WaitUntilAnswered();

private:
    void Run(const Read& read);
    // The next request and its number; nullopt once stopped.
    std::optional<std::pair<std::uint64_t, Request>> NextRequest();
    void HandSeries(std::shared_ptr<const PopulationSeries> series);
    void HandCurves(std::shared_ptr<const Curves> curves);

    std::function<void()> made_;
    std::atomic<bool> stop_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Request> waiting_;  // the last request not yet taken up
    std::uint64_t asked_ = 0;         // requests asked
    std::uint64_t answered_ = 0;      // the number of the last request answered
    bool seriesMade_ = false;
    std::shared_ptr<const PopulationSeries> series_;  // made, not yet taken
    std::shared_ptr<const Curves> curves_;            // made, not yet taken
    std::optional<std::thread> thread_;
};
