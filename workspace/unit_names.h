#pragma once

// The unit texts the engine reads for the unit codes of the simulation-file
// and single-cell pages; an empty text for a code outside the list.

#include "workspace/engine_input_record.h"

const char* TemperatureUnitName(int code);  // 0 K, 1 eV, 2 keV
const char* DensityUnitName(int code);      // 0 g/cm^3, 1 kg/m^3, 2 Mg/m^3
const char* PositionUnitName(int code);     // 0 cm, 1 m
const char* ArealMassUnitName(int code);    // 0 g/cm^2, 1 kg/m^2, 2 Mg/m^2

// Copies a unit text into its record field (every unit text fits).
void CopyUnitName(char (&field)[record_text::unit], const char* unit);
