/*
 * Turns integer unit codes into texts through one constant table per quantity, and copies such a
 * text into a fixed-size record field.
 */
#include "workspace/unit_names.h"

#include <cstddef>
#include <cstring>

namespace {

template <std::size_t N>
const char* NameOf(const char* const (&names)[N], int code)
{
    // N comes from the table, so a table of three texts accepts 0 to 2 and gives an empty text for
    // -1 or 3.
    if (code < 0 || code >= static_cast<int>(N))
        return "";
    return names[code];
}

}  // namespace

const char* TemperatureUnitName(int code)
{
    static const char* const kNames[] = {"K", "eV", "keV"};
    return NameOf(kNames, code);
}

const char* DensityUnitName(int code)
{
    static const char* const kNames[] = {"g/cm^3", "kg/m^3", "Mg/m^3"};
    return NameOf(kNames, code);
}

const char* PositionUnitName(int code)
{
    static const char* const kNames[] = {"cm", "m"};
    return NameOf(kNames, code);
}

const char* ArealMassUnitName(int code)
{
    static const char* const kNames[] = {"g/cm^2", "kg/m^2", "Mg/m^2"};
    return NameOf(kNames, code);
}

void CopyUnitName(char (&field)[record_text::unit], const char* unit)
{
    // strncpy adds no terminator when the text fills the whole count, so the last byte is set
    // separately.
    std::strncpy(field, unit, sizeof field - 1);
    field[sizeof field - 1] = '\0';
}
