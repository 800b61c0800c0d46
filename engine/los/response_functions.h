#pragma once
// The filter response functions of the X-ray diode (XRD) and framing-camera
// (FFC) channels: read from their files, then put on the photon grid.
//
// set_detector_response_fns(): reads the file of every XRD channel, then of
//   every FFC channel, into mesh_response_tables() (single precision, at
//   most max_resp_fn_points pairs each). A file is any number of leading
//   comment lines (first character "!" or "#"; the 999th in a row ends the
//   search for data), then one pair "photon energy (eV), response" per
//   line, blank- or comma-separated; blank lines are skipped. Energies
//   must not decrease (the first is compared with 0); an energy equal to
//   the one read before it is stored as the previous stored energy times
//   1.0001 (single precision). Failures are engine error 1 and stop the
//   reading: a file that cannot be opened, fewer than 2 pairs, a line that
//   does not read as two finite numbers, more than 10000 pairs and a
//   decreasing energy (the last two also report the record to the main
//   output).
// clear_detector_response_fns(): the tables hold no function. A step
//   starts so: a spectral grid built before the spectrum phase reads the
//   step's files (the heating and cooling rates' grid) must not get the
//   energies of an earlier step's or an earlier run's functions.
// interp_resp_fns_to_hv_grid(): re_xrd and re_ffc, the responses linearly
//   interpolated at every photon energy; 0 beyond one single-precision
//   unit outside the table's ends, where the end interval is extrapolated.

void set_detector_response_fns();
void clear_detector_response_fns();
void interp_resp_fns_to_hv_grid();
