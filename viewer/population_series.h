#pragma once

// What a population view shows, made on the view's own thread: the choices
// it offers and the curves of each pick.

#include "viewer/result_graphs.h"

#include <QStringList>

#include <cstddef>
#include <functional>
#include <vector>

struct PickedCurves {
    QString title;  // the graph's title for the pick
    std::vector<Curve> curves;
};

struct PopulationSeries {
    QString problem;         // the message of a damaged file; empty when none
    std::vector<int> zones;  // the hydro zones to pick from, in order; none: no zone is picked
    QString choiceLabel;     // "Element", "Ion stage"; empty: nothing else is picked
    QStringList choices;
    // The curves of the zone (its position in `zones`, 0 when none is
    // picked) and the choice (its position in `choices`, 0 likewise).
    // Called on the view's thread.
    std::function<PickedCurves(std::size_t zone, std::size_t choice)> curves;
};
