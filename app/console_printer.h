#pragma once

#include <QString>

#include <cstdio>

class InformationEvent;
class ControlEvent;

// The note at the end of a run that reported warnings.
QString RunWarningsNote();

// The log line of a step that was aborted. Time indices and steps count
// from 1: a lower index is the set-up of a run (a time-dependent run's
// initialisation) that failed before its first step.
bool IsTimeStepIndex(int runningIndex);
QString StepAbortedText(int runningIndex);

// The console form of a run's events (batch mode, and control events that
// arrive when no run is active). Engine texts are printed as data.
class ConsolePrinter {
public:
    explicit ConsolePrinter(std::FILE* out = stdout) : out_(out) {}
    void SetOutput(std::FILE* out) { out_ = out; }

    // Forgets the warnings, the incomplete time steps and a pending transition count.
    void Reset();

    void PrintInformation(const InformationEvent& event);
    // `runningIndex` is the time index the thread is running: a step abort
    // names it even when the engine's value is a hint such as 9000.
    void PrintControl(const ControlEvent& event, int runningIndex);

    // "Incomplete timesteps: " and each index once, followed by a blank.
    void AddIncompleteTimeStep(int timeIndex);
    const QString& IncompleteTimeSteps() const { return incompleteTimeSteps_; }
    // A warning of the run was shown elsewhere (in the progress monitor).
    void MarkWarnings() { warnings_ = true; }
    bool HadWarnings() const { return warnings_; }

    // The closing lines of a batch run: the warning note and the incomplete list.
    void PrintRunSummary();

private:
    // Text; after progress counters it starts a new line.
    void Write(const QString& text);
    void WriteText(const QString& text);
    void WriteCounter(int value);
    void EndLine();

    std::FILE* out_;
    bool transitionCountArmed_ = false;
    bool warnings_ = false;
    bool counterLineOpen_ = false;  // progress counters end the last line written
    QString incompleteTimeSteps_;
};
