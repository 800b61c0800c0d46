#pragma once
// How the kinetics of a run are modelled, decided from the population
// model and the two photon-process types of the run input.
//
// Photon types (excitation, ionisation) of the input: (0, 0) none, (1, 0)
// local photo-excitation, (2, 101) photo-rates from the non-local field,
// (3, 3) the same with short-characteristics transfer in two dimensions.

#include <cstdint>

struct kinetics_decision {
    std::int32_t nonlocal_dca_population_model = 0;
    bool keep_local_populs = false;
    bool tdep_populations = false;
    std::int32_t popul_soln_method = 1;
    std::int32_t photoexcitation_model = 0;  // stored for every gas
    std::int32_t photoionization_model = 0;
};

kinetics_decision decide_kinetics(std::int32_t population_model, std::int32_t photo_exc_type,
                                  std::int32_t photo_ion_type, bool time_dependent, std::int32_t input_data_type);

// Sets the short-characteristics switch of the geometry and its cell count
// when the excitation type asks for it (3); refuses (error 9999) an
// ionisation type other than 3 with it, or a geometry other than 2-D R-Z,
// X-Y or pie slices. False when refused.
bool set_short_characteristics(std::int32_t photo_exc_type, std::int32_t photo_ion_type, std::int32_t geometry,
                               std::int32_t num_cells_short_char);
