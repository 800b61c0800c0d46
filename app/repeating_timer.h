#pragma once

#include <functional>
#include <memory>

class QObject;

// A timer that calls back at a fixed period until stopped. The progress
// monitor limits its busiest progress bar to one update a period; tests
// replace the timer by one that they tick themselves.
class RepeatingTimer {
public:
    virtual ~RepeatingTimer() = default;
    virtual void Start(int periodMs) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
};

// A Qt timer, a child of `parent`, calling `onTimeout` in the parent's thread.
std::unique_ptr<RepeatingTimer> MakeQtRepeatingTimer(QObject* parent, std::function<void()> onTimeout);
