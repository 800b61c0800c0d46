#pragma once
// Units of simulation data and their conversion to the engine's units
// (eV, cm, g/cm^3, g/cm^2). A unit text is matched as a whole word after
// its blanks are trimmed, ignoring letter case, except that the mega prefix
// of "Mg/m^3" and "Mg/m^2" must be a capital M ("mg" is milligram).

#include "engine/hydro/abort_polled_reads.h"

#include <optional>
#include <string_view>

enum class hydro_unit_kind { temperature, distance, density, areal_density };

struct unit_conversion {
    double factor = 1.0;
    bool divides = false;  // kelvin are divided by 11606.0 eV^-1 K

    double apply(double value) const { return divides ? value / factor : value * factor; }
    float apply(float value) const {
        const float f = static_cast<float>(factor);
        return divides ? value / f : value * f;
    }
};

// Accepted: K, eV, keV; cm, m; g/cm^3, kg/m^3, Mg/m^3; g/cm^2, kg/m^2,
// Mg/m^2. Anything else gives no conversion.
std::optional<unit_conversion> find_unit_conversion(hydro_unit_kind kind, std::string_view text);

// Every value of `values` through `conversion`, looking at a stop of a
// polled reading by the values done: false when one ends the pass.
template <class Values>
bool convert_unless_stopped(Values& values, const unit_conversion& conversion) {
    return each_unless_stopped(values, [&conversion](auto& value) { value = conversion.apply(value); });
}
