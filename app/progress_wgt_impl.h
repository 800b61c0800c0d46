#pragma once

#include "app/progress_wgt.h"

#include <memory>

class ControlEvent;
class ImagePlaneDisplay;
class InformationEvent;
class ProgressController;
struct ProgressReports;
class RepeatingTimer;
class RunControlHost;
struct EngineInputRecord;
struct SimulationRunInfo;

// The progress monitor (object name "progress widget"): shows what a run
// reports in its log, its time lists, its progress bars, the extreme pixel
// intensities and, when the main window offers one, the detector image as it
// builds up. Its buttons abort the current time index or the whole run, show
// the manual page and hide the monitor.
//
// Log lines are plain text: engine messages name values in angle brackets.
// No event handler handles further events: every event returns to the event
// loop, which repaints. The reports of the bars and the image come
// coalesced, a few times a second (DisplayProgressReports), so the bars that
// repaint as they are set do so a few times a second.
class ProgressWgtImpl : public ProgressWgt {
    Q_OBJECT

public:
    ProgressWgtImpl(QWidget* parent, ProgressController& controller, RunControlHost& host);
    ~ProgressWgtImpl() override;

    // Prepares the monitor for a run of `input`.
    void StartRun(const EngineInputRecord& input, const SimulationRunInfo& info);
    void AppendLog(const QString& text);
    void DisplayInformationEvent(const InformationEvent& event);
    // The latest bar reports and the pixels that came since the last ones,
    // shown at once: the bars move once, the intensity edits are set once.
    void DisplayProgressReports(const ProgressReports& reports);
    // `runningIndex` is the time index the simulation thread is running: an
    // engine error of a time index is reported with it.
    void DisplayControlEvent(const ControlEvent& event, int runningIndex);
    void StopTimer();

    // Replaces the timer that limits the depth bar to one update a period.
    void SetTimer(std::unique_ptr<RepeatingTimer> timer);
    // The detector image; null when there is none.
    ImagePlaneDisplay* ImagePlane() const { return imagePlane_; }

public slots:
    // A timer period has passed: the depth bar may move again.
    void OnTimeout();
    void OnAbortCurrentBtn() override;
    void OnAbortAllBtn() override;
    void OnHelpBtn() override;
    void OnDoneBtn() override;

private:
    void BeginTimeIndex(int timeIndex);
    void FinishTimeIndex(int timeIndex);
    // Widens the intensity range by the pixel and draws it; the edits show
    // the range once ShowIntensities is called.
    void AddPixel(int index, double value);
    void ShowIntensities();
    void TakeRecords(const InformationEvent& event);
    void ClearIntensities();
    void ResetProgressBars();
    // Removes the first entry of the pending list and returns it.
    QString TakeFirstPending();

    ProgressController& controller_;
    RunControlHost& host_;
    ImagePlaneDisplay* imagePlane_ = nullptr;  // owned by its widget, a child of m_LOSImageFrame
    std::unique_ptr<RepeatingTimer> timer_;
    bool tick_ = true;
    bool transitionsArmed_ = false;
    bool initialising_ = false;
    bool reported_ = false;  // an abort or error of the current time index is shown
    bool losMode_ = false;   // the line-of-sight display mode
    bool intensitySet_ = false;
    double maxIntensity_ = 0.0;
    double minIntensity_ = 0.0;
    int numPixels_ = 0;
};
