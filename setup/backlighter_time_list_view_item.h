#pragma once

// The rows of the backlighter's time-step list: the time, the line and
// continuum parameters and the intensity multiplier in the 'g' format with
// 6 digits, and the file path as stored. Each row points to the step it
// shows, which it does not own; the list is rebuilt after every change of
// the steps, so no row outlives its step.

#include <QTreeWidgetItem>

class BacklighterTimeRecord;

class BacklighterTimeListViewItem : public QTreeWidgetItem {
public:
    enum Column {
        kTime,
        kLineMinPhotonEnergy,
        kLineMaxPhotonEnergy,
        kLineBrightnessTemp,
        kContinuumTemp,
        kIntensityMult,
        kFilePath,
        kColumnCount
    };

    explicit BacklighterTimeListViewItem(BacklighterTimeRecord* step);

    BacklighterTimeRecord* Step() const { return step_; }

    // Rows are ordered by the numbers they show, not by their texts
    // ("2e-10" before "1e-09"); the file path by its text.
    bool operator<(const QTreeWidgetItem& other) const override;

private:
    double NumberIn(int column) const;

    BacklighterTimeRecord* step_;
};
