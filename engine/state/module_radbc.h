#pragma once
// module_radbc: the records of the external radiation sources
// (`radbc_edge`, one per source) and the module arrays that their table
// blocks refer to through views, in two slots. Counts and arrays are
// declared once, in module_radbc_arrays.def.
//
//   alloc_radbc_edge             radbc_edge with num_rad_sources default
//                                records (owner "allocate_initial_arrays").
//   allocate_radbc_table_arrays  gives a block the first free table slot
//                                (times, drive and brightness temperatures
//                                of num_table_rows entries) and points its
//                                three table views at it.
//   allocate_radbc_arrays        gives a block the first free incident-flux
//                                slot (num_rr_phot_energies entries, or the
//                                extent given, 0.0).
//   release_radbc_incident_flux  frees both incident-flux slots and detaches
//                                every record from them; the tables stay.
//   deallocate_radbc_arrays      frees every slot and nulls the table views
//                                of every record, so no record keeps a slot
//                                that another source may take next.
// A null block raises engine error 9999; a third source without a release
// in between reports an allocation failure (error 9000) although nothing
// was allocated.

#include "engine/state/engine_array.h"
#include "engine/state/module_views.h"

#include <cstdint>

// The last five members of a source record, handed to the slot routines.
struct radbc_table_block {
    std::int32_t num_table_rows = 0;
    engine_array_view<double, 1> table_times{"radbc table times"};
    engine_array_view<double, 1> drive_temperature{"radbc drive temperature"};
    engine_array_view<double, 1> brightness_temperature{"radbc brightness temperature"};
    engine_array_view<double, 1> incident_flux{"radbc incident flux"};
};

inline constexpr int radbc_file_name_length = 320;

struct radbc_edge_record {
    engine_logical on_flag;
    // 0 no incident flux, 1 view-factor file, 2 drive table.
    std::int32_t model_kind = 0;
    std::int32_t boundary_code = 0;
    double source_value = 0.0;
    char view_factor_file[radbc_file_name_length];  // blank-padded
    radbc_table_block table_block;

    radbc_edge_record();
};

using radbc_edge_array = engine_record_array<radbc_edge_record>;

struct module_radbc {
    // The incident intensities on the rate grid at edge 1 (minimum face)
    // and edge 2 (maximum face or outer surface); a view that is not
    // attached means no incident radiation there.
    engine_array_view<double, 1> radbc_intens_edge1{"radbc_intens_edge1"};
    engine_array_view<double, 1> radbc_intens_edge2{"radbc_intens_edge2"};
#include "engine/state/module_members_begin.h"
#include "engine/state/module_radbc_arrays.def"
#include "engine/state/module_table_end.h"
};

module_radbc& radbc_module();

void alloc_radbc_edge();
void allocate_radbc_table_arrays(radbc_table_block* block);
void allocate_radbc_arrays(radbc_table_block* block);
void allocate_radbc_arrays(radbc_table_block* block, std::int32_t extent);
void release_radbc_incident_flux();
void deallocate_radbc_arrays();
