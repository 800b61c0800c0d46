#pragma once
// The spectrum file of an opaque emitter: a material drawn as a black
// surface that radiates a tabulated spectrum instead of being modelled.
//
// read_emitter_data_file(i): reads the file opaque_emit_filename(i) into
//   column i of the emitter tables (module_plasma). The file holds comment
//   lines beginning with "#", then pairs of a wavelength (Angstrom) and an
//   intensity per unit wavelength, blank- or comma-separated, at most
//   10000 of them; the first line that is not two numbers ends the data.
//   The wavelengths are strictly monotonic (the first two set the
//   direction) and positive. The table holds the pairs in reverse order as
//   photon energies 12398/lambda (eV) and intensities per unit frequency,
//   I 4.0 6.242e11 lambda^2 / 2.9978364e18, so increasing wavelengths give
//   increasing photon energies; emitter_table_num_points(i) is the count.
//
// Failures are engine error 1, each message ending "   [Exception thrown
// in -read_emitter_data_file-]" and, except the monotonic check's, written
// to the main output as well: the file cannot be opened (path cut to 120
// characters), no data after the comments or a number that is not finite
// ("Problem reading"), a negative intensity or one whose value per unit
// frequency exceeds 1e50 (named with the file's line and value), a
// 10001st pair ("exceeds maximum"), wavelengths
// not strictly monotonic, a wavelength <= 0. Nothing is stored in the
// tables after a failure, except the point count when one of the last two
// checks fails.

#include <cstdint>

void read_emitter_data_file(const std::int32_t& emitter);
