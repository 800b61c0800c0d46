/*
 * Test code hands these objects to the progress controller and monitor in place of the real ones,
 * then reads their public fields to see what arrived. The timer and the image only store what they
 * are told, so nothing ticks or paints by itself. The gate is shared by two threads: the engine
 * thread blocks in Wait while the test awaits its arrival, sends events and then releases the same
 * point.
 */
#pragma once

// Doubles for the progress monitor: a timer the test ticks, a recording
// detector image, and a gate that holds the engine thread inside a call.

#include "app/repeating_timer.h"
#include "plot/vector3d.h"
#include "setup/image_plane_display.h"

#include <QWidget>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace didevod::test {

class ManualTimer : public RepeatingTimer {
public:
    // Starts no clock: a test makes a period pass by calling the monitor's OnTimeout itself.
    void Start(int periodMs) override
    {
        active = true;
        period = periodMs;
    }
    void Stop() override { active = false; }
    bool IsActive() const override { return active; }

    bool active = false;
    int period = 0;
};

class RecordingImagePlane : public ImagePlaneDisplay {
public:
    QWidget* Widget() override { return widget; }
    void SetGraphOffset(const VVector3D& v) override { offset = {v.x(), v.y(), v.z()}; }
    void SetGraphSize(const VVector3D& v) override { size = {v.x(), v.y(), v.z()}; }
    void SetDetector(const DetectorImageDescription& description) override
    {
        calls.push_back("detector");
        detector = description;
        // A new detector makes the records due again, so a second run's records are taken too.
        recordsTaken = false;
    }
    void SetNumPixels(int count) override { numPixels = count; }
    void TakeRecords(LosDisplayRecords taken) override
    {
        // The count goes into the entry, so three records read "records 3".
        calls.push_back("records " + std::to_string(taken.count));
        records.clear();
        for (std::size_t k = 0; k < taken.count; ++k)
            records.push_back(taken.words(k));
        recordsTaken = true;
    }
    bool RecordsTaken() const override { return recordsTaken; }
    void NewImage() override { calls.push_back("new image"); }
    void ShowPixel(int index, double) override { calls.push_back("pixel " + std::to_string(index)); }
    void UpdateAll() override { calls.push_back("update"); }

    // Null until a test's factory sets it.
    QWidget* widget = nullptr;
    std::vector<double> offset;
    std::vector<double> size;
    DetectorImageDescription detector;
    int numPixels = 0;
    bool recordsTaken = false;
    std::vector<LosDisplayWords> records;
    // Calls in order of arrival; the graph's placing and the pixel count leave no entry here.
    std::vector<std::string> calls;
};

// Holds the engine thread at a numbered point (a time index) until the test
// lets it go on.
class EngineGate {
public:
    // Called by the engine thread.
    void Wait(int point)
    {
        std::unique_lock lock(mutex_);
        arrived_ = point;
        changed_.notify_all();
        // Goes on after the bound even if unreleased, so a failed test cannot hang the engine
        // thread. A point released beforehand passes at once.
        changed_.wait_for(lock, kBound, [&] { return released_ == point; });
    }

    bool AwaitArrival(int point)
    {
        std::unique_lock lock(mutex_);
        // False if the engine has not reached the point within the bound.
        return changed_.wait_for(lock, kBound, [&] { return arrived_ == point; });
    }

    void Release(int point)
    {
        const std::lock_guard lock(mutex_);
        // Only the latest point is kept, so await the next arrival before releasing it.
        released_ = point;
        changed_.notify_all();
    }

private:
    static constexpr std::chrono::seconds kBound{10};
    std::mutex mutex_;
    std::condition_variable changed_;
    int arrived_ = -1;
    int released_ = -1;
};

}  // namespace didevod::test
