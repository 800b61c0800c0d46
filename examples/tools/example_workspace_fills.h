// The fill functions of the example workspaces, one per example; each
// changes a parameter set of defaults into the example.

#pragma once

class WorkspaceRunParams;

namespace didevod::examples {

// Uniform cells (example_fills_cells.cpp).
void FillSingleCellLte(WorkspaceRunParams& set);
void FillSingleCellTabular(WorkspaceRunParams& set);
void FillSingleCellCr(WorkspaceRunParams& set);
void FillSingleCellEscape(WorkspaceRunParams& set);
void FillSingleCellRegrouped(WorkspaceRunParams& set);
void FillOpaqueEmitter(WorkspaceRunParams& set);

// Planar slabs and foils (example_fills_slabs.cpp).
void FillExodus1d(WorkspaceRunParams& set);
void FillExodus1dNonlocal(WorkspaceRunParams& set);
void FillFoilDriveBacklit(WorkspaceRunParams& set);
void FillFoilPointBacklighter(WorkspaceRunParams& set);
void FillFoilSpotFileBacklighter(WorkspaceRunParams& set);
void FillHeatedTimeDependent(WorkspaceRunParams& set);

// Spheres and cylinders (example_fills_curved.cpp).
void FillSphereDisk(WorkspaceRunParams& set);
void FillSphereNonlocal(WorkspaceRunParams& set);
void FillCylinderIncidentFlux(WorkspaceRunParams& set);

// Two-dimensional meshes (example_fills_2d.cpp).
void FillExodusRz(WorkspaceRunParams& set);
void FillRzShortCharacteristics(WorkspaceRunParams& set);
void FillXyShortCharacteristics(WorkspaceRunParams& set);
void FillPieShortCharacteristics(WorkspaceRunParams& set);
void FillRzLayerProbe(WorkspaceRunParams& set);
void FillCrystalImaging(WorkspaceRunParams& set);

// Particle-in-cell files (example_fills_particles.cpp).
void FillLsp(WorkspaceRunParams& set);
void FillLsp2(WorkspaceRunParams& set);

}  // namespace didevod::examples
