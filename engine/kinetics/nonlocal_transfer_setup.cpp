#include "engine/kinetics/nonlocal_transfer_setup.h"

#include "engine/runtime/error_messages.h"

namespace {

const nonlocal_transfer_setup_calls unconnected = {
    [](std::int32_t& n) {
        n = 0;
        raise_not_connected("set_num_rad_trans_zones");
    },
    [](std::int32_t& n) {
        n = 0;
        raise_not_connected("count_nonlocal_rr_zones");
    },
    [] { raise_not_connected("allocate_nonlocal_rad_rate_arrs"); },
    [] { raise_not_connected("setup_rr_dca_zone_mapping"); },
    [] { raise_not_connected("init_rr_dca_zone_maps"); },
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
        or_unconnected(calls.set_num_rad_trans_zones, unconnected.set_num_rad_trans_zones),
        or_unconnected(calls.count_nonlocal_rr_zones, unconnected.count_nonlocal_rr_zones),
        or_unconnected(calls.allocate_nonlocal_rad_rate_arrs, unconnected.allocate_nonlocal_rad_rate_arrs),
        or_unconnected(calls.setup_rr_dca_zone_mapping, unconnected.setup_rr_dca_zone_mapping),
        or_unconnected(calls.init_rr_dca_zone_maps, unconnected.init_rr_dca_zone_maps),
        or_unconnected(calls.setup_rad_rate_rt_angles, unconnected.setup_rad_rate_rt_angles),
    };
}
