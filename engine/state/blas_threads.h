#pragma once

// The engine solves many small dense systems, one zone at a time, from the
// simulation thread. A threaded BLAS spends far longer handing such systems
// between its threads than solving them (and competes with the GUI), so the
// solvers ask for a single BLAS thread before their first call. Harmless when
// the BLAS in use has no threads of its own.
void use_single_threaded_blas();
