#include "engine/kinetics/nonlocal_transfer_setup.h"

#include "engine/runtime/error_messages.h"

namespace {

const nonlocal_transfer_setup_calls unconnected = {
    [](std::int32_t& n) {
        n = 0;
        raise_not_connected("get_rr_dca_zone_mapping_params");
    },
    [](std::int32_t& n) {
        n = 0;
        raise_not_connected("get_num_photo_trans");
    },
    [] { raise_not_connected("allocate_nonlocal_rad_rate_arrs"); },
    [] { raise_not_connected("setup_rr_dca_zone_mapping"); },
    [] { raise_not_connected("setup_rr_dca_trans_mapping"); },
    [] { raise_not_connected("setup_rad_rate_rt_angles"); },
};

nonlocal_transfer_setup_calls registered = unconnected;

template <class Call>
Call or_unconnected(Call call, Call fallback)
{
    return call != nullptr ? call : fallback;
}

}  // namespace

const nonlocal_transfer_setup_calls& nonlocal_transfer_setup()
{
    return registered;
}

void register_nonlocal_transfer_setup(const nonlocal_transfer_setup_calls& calls)
{
    registered = {
        or_unconnected(calls.get_rr_dca_zone_mapping_params, unconnected.get_rr_dca_zone_mapping_params),
        or_unconnected(calls.get_num_photo_trans, unconnected.get_num_photo_trans),
        or_unconnected(calls.allocate_nonlocal_rad_rate_arrs, unconnected.allocate_nonlocal_rad_rate_arrs),
        or_unconnected(calls.setup_rr_dca_zone_mapping, unconnected.setup_rr_dca_zone_mapping),
        or_unconnected(calls.setup_rr_dca_trans_mapping, unconnected.setup_rr_dca_trans_mapping),
        or_unconnected(calls.setup_rad_rate_rt_angles, unconnected.setup_rad_rate_rt_angles),
    };
}
