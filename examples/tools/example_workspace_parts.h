// Building blocks of the example workspaces, shared by their generator and
// by the tests that write variations of them.

#pragma once

#include "workspace/workspace_data.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <initializer_list>

namespace didevod::examples {

// An element of a material and its number fraction.
struct ElementShare {
    int atomicNumber;
    double numberFraction;
};

// One DCA material of the given elements, tied to a simulation-file
// variable (empty for a single cell); the atomic-data component then lists
// those elements with the example library's model files.
void SetMaterial(WorkspaceRunParams& set, const char* name, double meanAtomicWeight, const char* hydroVariable,
                 std::initializer_list<ElementShare> elements);

// One plot photon energy (eV) and optionally one iso-surface.
void SetImageEnergies(WorkspaceRunParams& set, double plotEnergy, bool unitIsoSurface);

// A steady-state run of an EXODUS-II mesh in eV, g/cm^3 and cm with the
// given coordinate names, whose one material is given by its partial
// density, at the first time index.
void SetExodusMesh(WorkspaceRunParams& set, const char* meshFile, int geometryType, const QStringList& coordinates,
                   const char* densityVariable);

// Collisional-radiative populations with photo-rates of the non-local
// radiation field by the given transfer model, on a photo-rate grid of the
// stronger lines, with the heating and cooling rates written.
void SetNonlocalKinetics(WorkspaceRunParams& set, int photonProcessesModel);

// Appends a filter response file to an XRD or framing-camera list.
void AddResponseFile(LinkedList<FilterRespFnRecord>& list, const char* path);

// Replaces a table's rows by the given ones, each of `columns` values.
void SetTable(TableRowList& table, int columns, std::initializer_list<std::initializer_list<double>> rows);

// A rectangular detector of parallel rays (the whole image computed) at
// `centre` looking at `viewing`, its vertical along z. Sizes in cm.
void SetDetector(WorkspaceRunParams& set, int nx, int ny, double width, double height,
                 const std::array<double, 3>& centre, const std::array<double, 3>& viewing);

// A steady-state uniform cell (0.01 g/cm^3, 1 um) seen by a single 1x1
// detector: one time index, no space-resolved or per-pixel spectra, no
// heating and cooling.
void SetSingleCell(WorkspaceRunParams& set, double temperatureEv, double minPhotonEv, double maxPhotonEv);

// A material whose radiative properties come from an opacity table.
void AddOpacityTableMaterial(WorkspaceRunParams& set, const QString& name, const QString& tableFile,
                             double meanAtomicWeight, double numberFraction);

// Writes a workspace of the current file grammar to `path`, its run
// parameters set to their defaults, then changed by `fill`. Relative file
// names in it are relative to the workspace's own directory. True when the
// file was written.
bool WriteExampleWorkspace(const QString& path, const std::function<void(WorkspaceRunParams&)>& fill);

}  // namespace didevod::examples
