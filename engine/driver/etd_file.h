#pragma once
// The energy-level and transition data file (.etd) of a step: the levels of
// the active atomic model, species by species, with their energies above the
// ground level of their ion stage, and every transition sorted by energy.
// Written at most once per step (etd_written), to the unit given (83).
// Indices read from the atomic model are checked before use: a bad one
// raises 9999 "Exception thrown in -write_atdata_to_etd_file-:  Bad value
// for <name>" and the file is left without its transition section.

#include <cstdint>

void write_atdata_to_etd_file(std::int32_t unit);
