#pragma once
// Runs of the example workspaces through the real executable in batch mode,
// so that the viewer's tests read files the engine itself wrote. Each run
// is made once per test program, on first use, in a temporary directory
// that lives as long as the program.

#include <QString>

#include <filesystem>
#include <functional>
#include <string>

class WorkspaceRunParams;

namespace didevod::test {

struct ExampleRun {
    std::string example;  // the workspace in examples/, without ".spw"
    std::string name;     // the run's name, one per set of changes
    std::function<void(WorkspaceRunParams&)> change;
};

// The run directory of the example run with its changes; fails the test
// (and returns an empty path) when the run does not complete.
std::filesystem::path RunDirectoryOf(const ExampleRun& run);

inline QString Q(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// The result file of time index `index` with the extension (".sis", ...).
std::filesystem::path StepFile(const std::filesystem::path& runDirectory, int index, const std::string& extension);

// The runs the tests share.
// exodus_1d, two time steps: a 3 x 3 detector with both space-resolved
// spectra and the spectra of every pixel, one X-ray diode and one framing camera of the same flat unit
// response, a plot photon energy and an iso-surface.
const ExampleRun& SlabRun();
// single_cell_lte as it is shipped.
const ExampleRun& SingleCellRun();
// single_cell_cr as it is shipped: the populations of one zone of aluminium.
const ExampleRun& SingleCellCrRun();
// exodus_rz seen on a rectangle of 24 x 12 pixels, 0.008 x 0.004 cm.
const ExampleRun& CylinderRun();
// exodus_rz seen on a disk of 3 radii and 4 angles.
const ExampleRun& CylinderDiskRun();
// The examples as they are shipped: space-resolved spectra on a photon grid
// that holds energies more than once; time-dependent populations of three
// zones at six steps; non-local populations with heating and cooling rates
// of five zones.
const ExampleRun& SphereDiskFiltersRun();
const ExampleRun& HeatedTimeDependentRun();
const ExampleRun& SphereNonlocalRun();
// crystal_imaging as it is shipped: a strip of 15 x 1 pixels through a
// spherical crystal, an absorber off the axis.
const ExampleRun& CrystalRun();

}  // namespace didevod::test
