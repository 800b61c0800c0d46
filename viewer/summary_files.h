#pragma once

// The summaries of a time step: the simulation summary (.sim), with the
// step's simulation time and the space-integrated X-ray diode signals, and
// the main output (.log), whose closing block gives the signals of every
// filter: the X-ray diodes and the framing cameras. Each value is read at
// the columns the run writes it to, and one that does not fill them is
// refused naming its line.

#include "viewer/result_text.h"

#include <optional>
#include <vector>

// The space- and photon-energy-integrated signal of one filter channel.
struct FilterSignal {
    QString name;        // "X-ray diode 2 (xrd2.dat)", "Framing camera 1"
    double value = 0.0;  // erg/cm^2/s
};

struct StepSummary {
    std::optional<double> time;     // s; nullopt when the summary gives none
    std::vector<FilterSignal> xrd;  // the X-ray diodes, in channel order
};

FileRead<StepSummary> ReadSimulationSummary(const QString& path);

// The framing-camera signals of the main output's filter block, named
// "Framing camera 1", ...; none when the step wrote no block. Only the
// output's end, where the block stands, is read.
FileRead<std::vector<FilterSignal>> ReadFramingCameraSignals(const QString& path);
