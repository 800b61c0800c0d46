#pragma once
// The photoionisation section of an atomic data file (after the main
// body). Each record describes the photoionisation of a state of one ion
// stage: shell, edge energy, cross section (a power law in version 3, a
// table on the gas's normalised photon-energy grid from version 4) and the
// initial and final state by term and configuration. Records are matched to
// the gas's levels by term (first 4 characters) and configuration (first
// 80): a final state that is a level one or two stages up gives a
// bound-free transition of type 6 (the electron leaves the outermost
// shell), 7 or 8 (one or two stages up, another shell); one that is no
// level gives a type-10 transition without an upper level, whose
// lupper_level holds minus the position of the emptied orbital (0 when no
// single orbital lost an electron).
//
// read_photoiz_xsec_data(gas, unit, store, report, unformatted, total,
//   nRecords): store off counts only (the transitions it would create,
//   numbered as in storing mode); total is raised by every new transition
//   and is -1 when the storing pass met more than the level arrays hold
//   (report on then writes the count problem to the log). Failures raise
//   engine error 1; more records than the section's capacity (1000000, or
//   the announced count + 1 in versions 13 and 14) is the capacity error.

void read_photoiz_xsec_data(const int& gas, const int& unit, const bool& store, const bool& report,
                            const bool& unformatted, int& total, int& nRecords);
