// Example workspaces of one uniform cell: LTE and collisional-radiative
// populations, escape factors, opacity tables and an opaque emitter.

#include "examples/tools/example_workspace_fills.h"
#include "examples/tools/example_workspace_parts.h"

namespace didevod::examples {

void FillSingleCellLte(WorkspaceRunParams& set)
{
    SetSingleCell(set, 100.0, 100.0, 800.0);
    SetMaterial(set, "CH", 6.51, "", {{1, 0.5}, {6, 0.5}});
    set.kineticsModel.populationModel = KineticsModelRunParams::kLte;
    set.kineticsModel.photonProcessesModel = KineticsModelRunParams::kNoPhotonProcesses;
}

void FillSingleCellTabular(WorkspaceRunParams& set)
{
    FillSingleCellLte(set);
    set.materials.materials.head()->numberFraction = 0.5;
    AddOpacityTableMaterial(set, QStringLiteral("C table"), QStringLiteral("data/carbon_table.txt"), 12.011, 0.5);
}

void FillSingleCellCr(WorkspaceRunParams& set)
{
    SetSingleCell(set, 1000.0, 1400.0, 2500.0);
    SetMaterial(set, "Al", 26.98, "", {{13, 1.0}});
    set.kineticsModel.populationModel = KineticsModelRunParams::kCollisionalRadiative;
    set.kineticsModel.photonProcessesModel = KineticsModelRunParams::kNoPhotonProcesses;
}

void FillSingleCellEscape(WorkspaceRunParams& set)
{
    FillSingleCellCr(set);
    set.kineticsModel.photonProcessesModel = KineticsModelRunParams::kLocalEscapeProbability;
    set.singleCell.characteristicSize = 1e-3;
}

void FillSingleCellRegrouped(WorkspaceRunParams& set)
{
    SetSingleCell(set, 100.0, 100.0, 800.0);
    set.singleCell.characteristicSize = 5e-3;
    AddOpacityTableMaterial(set, QStringLiteral("grey 24"), QStringLiteral("data/grey_table_24_groups.txt"), 12.011, 0.5);
    AddOpacityTableMaterial(set, QStringLiteral("grey 8"), QStringLiteral("data/grey_table_8_groups.txt"), 12.011, 0.5);
}

void FillOpaqueEmitter(WorkspaceRunParams& set)
{
    SetSingleCell(set, 100.0, 100.0, 2000.0);
    SetMaterial(set, "Emitter", 12.011, "", {{6, 1.0}});
    set.materials.materials.head()->opaqueEmitter = 1;
    set.materials.materials.head()->opaqueEmitterFile = QStringLiteral("data/emitter_planck_150ev.txt");
}

}  // namespace didevod::examples
