#pragma once
// Source function of a zone from its emissivity eta, absorption opacity
// kappa and scattering coefficient sigma (cm^-1) across a width (cm).
//
// calc_zone_source_fn(eta, kappa, sigma, width, source):
//   (eta + sigma (eta / kappa)(1 - e^(-kappa width))) / (kappa + sigma): the
//   scattering part takes the thermal source eta / kappa weighted by the
//   fraction of it absorbed within the width. For kappa = 0 the limit
//   eta (1 + sigma width) / sigma; 0 when kappa + sigma <= 1e-40. A host
//   application of id 4 takes eta / kappa (0 for kappa <= 1e-40).
//   A pure function of its arguments.

void calc_zone_source_fn(const double& eta, const double& kappa, const double& sigma, const double& width,
                         double& source);
