#pragma once

// The engine solves many small dense systems, one zone at a time. A threaded
// BLAS spends far longer handing such systems between its threads than
// solving them, so the solvers ask for a single BLAS thread before their
// first call: BLAS then starts no threads of its own, and the engine's
// parallel loops (each of whose workers calls BLAS on one thread) are the
// only source of parallelism. Harmless when the BLAS in use has no threads.
void use_single_threaded_blas();
