/*
 * Each accessor owns one group of settings as a function-local static that starts with the
 * header's defaults; it returns the shared instance, so a value written through the reference
 * stays until it is overwritten.
 */
#include "engine/runtime/stored_run_input.h"

run_control_values_type& run_control_values()
{
    static run_control_values_type values;
    return values;
}

kinetics_settings_type& kinetics_settings()
{
    static kinetics_settings_type settings;
    return settings;
}

spectral_settings_type& spectral_settings()
{
    static spectral_settings_type settings;
    return settings;
}

backlighter_settings_type& backlighter_settings()
{
    static backlighter_settings_type settings;
    return settings;
}

detector_settings_type& detector_settings()
{
    static detector_settings_type settings;
    return settings;
}
