#pragma once
// The uniform single cell: a one-zone, two-node planar mesh built from the
// workspace's temperature, mass density, areal density and the materials'
// number fractions. The values are converted and kept when the run input is
// stored, and the mesh is rebuilt from them at every time index.

#include "engine/state/engine_array.h"

#include <string>

struct uniform_cell_values {
    double temperature = 0.0;     // eV
    double mass_density = 0.0;    // g/cm^3
    double areal_density = 0.0;   // g/cm^2, at least 1.0e-20
    engine_array<double, 1> material_fractions{"material_fractions"};  // num_materials
};

uniform_cell_values& uniform_cell();

// Converts and keeps the cell's values (code 1 for a wrong input type or an
// unknown unit; a failing step leaves its value unconverted).
void setup_uniform_cell_plasma_props(double temperature, double density, double areal_density,
                                     const std::string& temperature_unit,
                                     const std::string& density_unit,
                                     const std::string& areal_density_unit);

// Builds the cell's mesh and zone arrays from the kept values.
void setup_uniform_cell_plasma_grid();
