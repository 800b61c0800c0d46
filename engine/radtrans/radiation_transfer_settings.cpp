#include "engine/radtrans/nonlocal_transport.h"

radiation_transfer_settings_type& radiation_transfer_settings()
{
    static radiation_transfer_settings_type settings;
    return settings;
}
