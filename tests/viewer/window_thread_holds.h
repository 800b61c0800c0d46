#pragma once
// The longest time the window's thread is held, away from its event loop,
// while a benchmark acts on the window and waits for what follows: a timer
// meant to fire every millisecond gives the longest gap between two of its
// firings, which covers every event handled meanwhile (a view made, its
// curves drawn, its graph painted).

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

namespace didevod::test {

// Runs the window's event loop: `act` from within it, then until `done`
// holds and `settle` longer (for the paints that follow), or at most
// `limit`. Gives the longest hold in seconds; `reachedDone`, when given,
// says whether `done` held before the limit.
inline double LongestWindowThreadHold(const std::function<void()>& act, const std::function<bool()>& done,
                                      std::chrono::milliseconds settle = std::chrono::milliseconds(300),
                                      std::chrono::seconds limit = std::chrono::seconds(120),
                                      bool* reachedDone = nullptr)
{
    using Clock = std::chrono::steady_clock;
    QEventLoop loop;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    beat.setInterval(1);
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    Clock::duration longest{};
    std::optional<Clock::time_point> doneAt;
    QObject::connect(&beat, &QTimer::timeout, &loop, [&] {
        const Clock::time_point now = Clock::now();
        longest = std::max(longest, now - last);
        last = now;
        if (!doneAt && done())
            doneAt = now;
        if ((doneAt && now - *doneAt >= settle) || now - start >= limit)
            loop.quit();
    });
    beat.start();
    QTimer::singleShot(0, &loop, act);
    loop.exec();
    if (reachedDone != nullptr)
        *reachedDone = doneAt.has_value();
    return std::chrono::duration<double>(longest).count();
}

// LongestWindowThreadHold of one user action (a click) and the paints
// that follow it, settled for `settle`; the action's own seconds are added
// to `actionSeconds`.
inline double LongestHoldOfAction(const std::function<void()>& action, double& actionSeconds,
                                  std::chrono::milliseconds settle)
{
    bool done = false;
    return LongestWindowThreadHold(
        [&] {
            const auto start = std::chrono::steady_clock::now();
            action();
            actionSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            done = true;
        },
        [&] { return done; }, settle);
}

}  // namespace didevod::test
