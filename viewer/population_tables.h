#pragma once

// What the population views show of a population file, computed once in
// one pass over its zones: the fraction of each element in each of its ion
// stages per zone, and the curves of one zone, one element or one ion stage.

#include "viewer/population_files.h"
#include "viewer/result_graphs.h"

#include <utility>
#include <vector>

// An element and one of its ion stages.
struct ElementStage {
    int atomicNumber = 0;
    int ionStage = 0;
    auto operator<=>(const ElementStage&) const = default;
};

// The ion-stage fractions of every zone, zone by zone.
struct StageFractions {
    std::vector<ElementStage> stages;  // ascending
    std::vector<int> hydroZones;       // per zone, in file order
    std::vector<double> values;        // zone-major: values[zone * stages.size() + stage]

    double At(std::size_t zone, std::size_t stage) const { return values[zone * stages.size() + stage]; }
    // The elements' atomic numbers, ascending.
    std::vector<int> Elements() const;
    // The index of the element's first stage and one past its last.
    std::pair<std::size_t, std::size_t> StagesOf(int atomicNumber) const;
};

// The element-stage pairs that the file's groups hold, ascending.
std::vector<ElementStage> IonStagesOf(const PopulationFile& file);
StageFractions StageFractionsOf(const PopulationFile& file);

QString ElementName(int atomicNumber);
QString StageName(const ElementStage& stage);
QString ZoneName(int hydroZone);

// The group populations of the zone (its position in the file) against
// group, a curve per element: each element's populations are fractions of
// that element alone, and no line joins them to the next element's.
std::vector<Curve> LevelPopulationCurves(const PopulationFile& file, std::size_t zone);
// The populations of every group of the ion stage against hydro zone, in
// ascending hydro zone index.
std::vector<Curve> LevelPopulationCurvesAgainstZone(const PopulationFile& file, const ElementStage& stage);
// Per element, the zone's fraction in each ion stage against ion stage.
std::vector<Curve> StageFractionCurves(const StageFractions& fractions, std::size_t zone);
// Per ion stage of the element that reaches kShownStageFraction in some
// zone, its fraction against hydro zone, in ascending hydro zone index.
std::vector<Curve> StageFractionCurvesAgainstZone(const StageFractions& fractions, int atomicNumber);

// A stage whose fraction never reaches this is left out of the graphs
// against zone and time, which would otherwise hold a curve for every
// stage of every element.
constexpr double kShownStageFraction = 1e-4;
