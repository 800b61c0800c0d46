// Building blocks of the example workspaces, shared by their generator and
// by the tests that write variations of them.

#pragma once

#include "workspace/workspace_data.h"

#include <QString>

#include <array>
#include <functional>

namespace didevod::examples {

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
