// Example workspaces of one uniform cell: LTE and collisional-radiative
// populations, escape factors, opacity tables and an opaque emitter.

#include "examples/tools/example_workspace_fills.h"
#include "examples/tools/example_workspace_parts.h"

namespace didevod::examples {

// CH at 100 eV and 0.01 g/cm^3, 1e-4 g/cm^2, in LTE, 100 to 800 eV.
void FillSingleCellLte(WorkspaceRunParams& set)
{
    SetSingleCell(set, 100.0, 100.0, 800.0);
    SetMaterial(set, "CH", 6.51, "", {{1, 0.5}, {6, 0.5}});
    set.kineticsModel.populationModel = KineticsModelRunParams::kLte;
    set.kineticsModel.photonProcessesModel = KineticsModelRunParams::kNoPhotonProcesses;
}

// The LTE cell with a second material whose radiative properties come
// from the example carbon table (data/make_carbon_table.py).
void FillSingleCellTabular(WorkspaceRunParams& set)
{
    FillSingleCellLte(set);
    set.materials.materials.head()->numberFraction = 0.5;
    AddOpacityTableMaterial(set, QStringLiteral("C table"), QStringLiteral("data/carbon_table.txt"), 12.011, 0.5);
}

// Aluminium at 1 keV in collisional-radiative balance, without photon
// processes, 1.4 to 2.5 keV.
void FillSingleCellCr(WorkspaceRunParams& set)
{
    SetSingleCell(set, 1000.0, 1400.0, 2500.0);
    SetMaterial(set, "Al", 26.98, "", {{13, 1.0}});
    set.kineticsModel.populationModel = KineticsModelRunParams::kCollisionalRadiative;
    set.kineticsModel.photonProcessesModel = KineticsModelRunParams::kNoPhotonProcesses;
}

// The aluminium cell ten times thicker, its lines' own radiation given
// back through escape factors.
void FillSingleCellEscape(WorkspaceRunParams& set)
{
    FillSingleCellCr(set);
    set.kineticsModel.photonProcessesModel = KineticsModelRunParams::kLocalEscapeProbability;
    set.singleCell.characteristicSize = 1e-3;
}

// Two grey opacity tables of equal mass, 100 cm^2/g on 24 photon groups
// and 300 cm^2/g on 8 groups that the engine regroups onto the 24: an
// optical depth of 1 at every energy.
void FillSingleCellRegrouped(WorkspaceRunParams& set)
{
    SetSingleCell(set, 100.0, 100.0, 800.0);
    set.singleCell.characteristicSize = 5e-3;
    AddOpacityTableMaterial(set, QStringLiteral("grey 24"), QStringLiteral("data/grey_table_24_groups.txt"), 12.011,
                            0.5);
    AddOpacityTableMaterial(set, QStringLiteral("grey 8"), QStringLiteral("data/grey_table_8_groups.txt"), 12.011,
                            0.5);
}

// A cell of an opaque emitter whose spectrum (a 150 eV Planck spectrum per
// unit wavelength) is read from a file.
void FillOpaqueEmitter(WorkspaceRunParams& set)
{
    SetSingleCell(set, 100.0, 100.0, 2000.0);
    SetMaterial(set, "Emitter", 12.011, "", {{6, 1.0}});
    set.materials.materials.head()->opaqueEmitter = 1;
    set.materials.materials.head()->opaqueEmitterFile = QStringLiteral("data/emitter_planck_150ev.txt");
}

}  // namespace didevod::examples
