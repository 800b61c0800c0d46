#pragma once

// The heating and cooling rate file of a time step (.hcr): a header of "#"
// lines that gives the photon-energy range and the number of zones, then
// one line per zone in zone order: the zone index, its mass density
// (g/cm^3), its radiative heating and cooling rates per volume (eV/cm^3/s)
// and the same per mass (J/g/s).
//
// The number of zones is checked against the lines the file holds; a file
// cut short or damaged (a field that does not fill the columns of its
// (I8,1P5E15.5E3) is) keeps the zones before the fault, with a message.
// The file is read line by line as it comes.

#include "viewer/result_text.h"

#include <atomic>
#include <optional>
#include <vector>

struct ZoneRates {
    int zone = 0;
    double massDensity = 0.0;       // g/cm^3
    double heatingPerVolume = 0.0;  // eV/cm^3/s
    double coolingPerVolume = 0.0;  // eV/cm^3/s
    double heatingPerMass = 0.0;    // J/g/s
    double coolingPerMass = 0.0;    // J/g/s
};

struct HeatingCoolingRates {
    double minPhotonEnergy = 0.0;  // eV
    double maxPhotonEnergy = 0.0;  // eV
    std::vector<ZoneRates> zones;
};

FileRead<HeatingCoolingRates> ReadHeatingCoolingRates(const QString& path);
// The same, ended early when `stop` is set: nullopt then.
std::optional<FileRead<HeatingCoolingRates>> ReadHeatingCoolingRates(const QString& path,
                                                                     const std::atomic<bool>& stop);
