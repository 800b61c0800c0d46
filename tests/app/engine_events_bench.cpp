// The kind-24 wait follows every image pixel of a run: its round trip should
// stay close to a bare mutex/condition-variable ping-pong between two threads.

#include "app/engine_events.h"
#include "engine/runtime/engine_callbacks.h"
#include "tests/app/test_application.h"

#include <QObject>
#include <QThread>

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using didevod::test::OffscreenTestApplication;

constexpr int kPixels = 10000;

// Handles every event at once, in its own thread.
class AnsweringReceiver : public QObject {
public:
    // The short-circuit answers an information event with true without reading its contents, so
    // the receiver adds almost nothing to the measured time. Other events go on to QObject.
    bool event(QEvent* event) override { return event->type() == InformationEvent::EventType || QObject::event(event); }
};

void PixelRoundTrip(benchmark::State& state)
{
    OffscreenTestApplication();
    QThread guiStandIn;
    auto* receiver = new AnsweringReceiver;
    // Posted events run in the thread the receiver belongs to. After this move that is guiStandIn,
    // so the benchmark thread can block in a post while the other thread answers it.
    receiver->moveToThread(&guiStandIn);
    guiStandIn.start();
    SetProgressReceiver(receiver);
    SetWaitForGui(true);
    double slowestMs = 0.0;
    for (auto _ : state) {
        for (int pixel = 0; pixel < kPixels; ++pixel) {
            const auto start = std::chrono::steady_clock::now();
            PostInfoMessageInt(24, "", pixel);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            // The maximum runs over the whole benchmark, not one iteration, because slowestMs is
            // declared outside the state loop.
            slowestMs = std::max(slowestMs, ms);
        }
    }
    // Waiting and delivery are switched off before the thread stops, so no later post can target
    // the receiver deleted below.
    SetWaitForGui(false);
    SetProgressReceiver(nullptr);
    guiStandIn.quit();
    // The thread must have ended before the delete, since a QObject may not be destroyed while
    // another thread could still be delivering events to it.
    guiStandIn.wait();
    delete receiver;
    state.counters["slowest_post_ms"] = slowestMs;
    // One post of 5000 ms or more reports the benchmark as an error, because a single such stall
    // would distort the average of 10000 round trips.
    if (slowestMs >= 5000.0)
        state.SkipWithError("a post ran into the wait bound");
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(PixelRoundTrip)->Unit(benchmark::kMillisecond);

// The reference: one thread hands a number over, the other answers it.
void MutexConditionPingPong(benchmark::State& state)
{
    std::mutex mutex;
    std::condition_variable changed;
    long sent = 0;
    long answered = 0;
    bool stop = false;
    std::thread answerer([&] {
        std::unique_lock lock(mutex);
        while (true) {
            // The predicate is tested before sleeping, so a number sent before this thread first
            // runs is still seen. With sent at 1 and answered at 0 it proceeds, sets answered to 1
            // and wakes the sender.
            changed.wait(lock, [&] { return stop || sent > answered; });
            if (stop)
                return;
            answered = sent;
            changed.notify_all();
        }
    });
    for (auto _ : state) {
        for (int pixel = 0; pixel < kPixels; ++pixel) {
            std::unique_lock lock(mutex);
            ++sent;
            changed.notify_all();
            // Waiting releases the mutex, which lets the answerer run. Both directions share one
            // condition variable, and the two predicates tell them apart.
            changed.wait(lock, [&] { return answered == sent; });
        }
    }
    {
        // Setting stop under the mutex keeps the change from falling between the answerer's
        // predicate check and its sleep, where the notification would be missed and join would
        // hang.
        std::lock_guard lock(mutex);
        stop = true;
    }
    changed.notify_all();
    answerer.join();
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(MutexConditionPingPong)->Unit(benchmark::kMillisecond);

}  // namespace
