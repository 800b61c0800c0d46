#pragma once
// The run's unit settings applied to LSP data (LSP-2 has fixed units).
// Each conversion answers false after a refused unit: engine error 1 with
// "Exception thrown in -<routine>-:  Bad value for ... units:  " and the
// 16-character value, and the notice in the main output; false too when a
// stop of the polled reading ends it (abort_polled_reads.h).

bool convert_lsp_positions(const char* routine);     // node_position to cm
bool convert_lsp_temperatures(const char* routine);  // electron, ion, radiation to eV
bool convert_lsp_densities(const char* routine);     // material_density to g/cm^3
