#pragma once
// The end-of-step phase: the step's summaries (total flux and distance,
// filter fluxes in .log; simulation time and XRD results in .sim; the
// space-integrated spectrum inside the spectral grid in .sis), the
// space-resolved spectra and the timing report; then every unit is closed,
// the run mode becomes 1 and unit 6 is reopened on the step's .ilo name.
// A step without spectrum writes only the simulation time to .sim.

void finish_time_step();
