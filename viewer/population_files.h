#pragma once

// The population file of a time step (.pop): the level table of the atomic
// model, its spectral groups (a group is a level or a bundle of levels),
// the level-to-group map, then per zone a block of the group populations,
// each the fraction of its own element in that group (the groups of one
// element sum to 1). A local file's blocks also give the zone's electron
// density.
//
// The counts in the headers are checked against the lines the file holds,
// and every field read is read at the columns the run writes it to; a file
// cut short or damaged keeps the zones before the fault, with a message
// that names the line. The file is read a block of lines at a time, and a reading
// that is no longer wanted ends between two blocks.

#include "viewer/result_text.h"

#include <atomic>
#include <optional>
#include <vector>

struct PopulationGroup {
    int atomicNumber = 0;
    int ionStage = 0;       // 1 for the neutral atom
    double energy = 0.0;    // eV
    QString configuration;  // as the file writes it, possibly empty
};

struct ZonePopulations {
    int hydroZone = 0;                     // the zone of the mesh
    std::optional<double> electronDensity; // cm^-3; local files only
    std::vector<double> populations;       // one per group
};

struct PopulationFile {
    std::vector<PopulationGroup> groups;
    std::vector<ZonePopulations> zones;  // in file order

    // The elements' atomic numbers, ascending.
    std::vector<int> Elements() const;
    // The ion stages of the element that its groups hold, ascending.
    std::vector<int> IonStages(int atomicNumber) const;
    // The fraction of the element in the ion stage in the zone: the sum of
    // the stage's group populations over the sum of the element's.
    double StageFraction(const ZonePopulations& zone, int atomicNumber, int ionStage) const;
};

FileRead<PopulationFile> ReadPopulationFile(const QString& path);
// The same, ended early when `stop` is set: nullopt then.
std::optional<FileRead<PopulationFile>> ReadPopulationFile(const QString& path, const std::atomic<bool>& stop);
