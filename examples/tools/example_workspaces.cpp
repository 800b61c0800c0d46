/*
 * Pairs each example's file name with the function that fills its parameter set. The generator
 * walks this table, joins each name to the output directory and hands the function to
 * WriteExampleWorkspace, so a new example needs an entry here to be written.
 */
#include "examples/tools/example_workspaces.h"

#include "examples/tools/example_workspace_fills.h"

namespace didevod::examples {

const std::vector<ExampleWorkspace>& ExampleWorkspaces()
{
    // Built once, on the first call, and kept until the program ends, so callers may hold the
    // returned reference. The order matters to the generator, which stops at the first file it
    // cannot write: entries before it are already written, later ones are not.
    static const std::vector<ExampleWorkspace> examples = {
        {"single_cell_lte.spw", FillSingleCellLte},
        {"single_cell_cr.spw", FillSingleCellCr},
        {"single_cell_escape.spw", FillSingleCellEscape},
        {"single_cell_tabular.spw", FillSingleCellTabular},
        {"single_cell_regrouped.spw", FillSingleCellRegrouped},
        {"opaque_emitter.spw", FillOpaqueEmitter},
        {"exodus_1d.spw", FillExodus1d},
        {"exodus_1d_nonlocal.spw", FillExodus1dNonlocal},
        {"foil_drive_backlit.spw", FillFoilDriveBacklit},
        {"foil_point_backlighter.spw", FillFoilPointBacklighter},
        {"foil_spot_file_backlighter.spw", FillFoilSpotFileBacklighter},
        {"heated_time_dependent.spw", FillHeatedTimeDependent},
        {"sphere_disk_filters.spw", FillSphereDisk},
        {"sphere_nonlocal.spw", FillSphereNonlocal},
        {"cylinder_incident_flux.spw", FillCylinderIncidentFlux},
        {"exodus_rz.spw", FillExodusRz},
        {"rz_short_characteristics.spw", FillRzShortCharacteristics},
        {"rz_layer_probe.spw", FillRzLayerProbe},
        {"xy_short_characteristics.spw", FillXyShortCharacteristics},
        {"pie_short_characteristics.spw", FillPieShortCharacteristics},
        {"crystal_imaging.spw", FillCrystalImaging},
        {"lsp_hot_electrons.spw", FillLsp},
        {"lsp2_hot_electrons.spw", FillLsp2},
    };
    return examples;
}

}  // namespace didevod::examples
