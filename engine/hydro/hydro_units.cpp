/*
 * Looks up a unit text in a fixed table and returns the factor that takes values to the engine's
 * units. The text is trimmed at both ends and compared with the rows of the requested kind. No
 * match gives an empty optional, which callers must test before use.
 */
#include "engine/hydro/hydro_units.h"

#include "engine/state/blank_padded_text.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

struct known_unit {
    hydro_unit_kind kind;
    std::string_view text;
    unit_conversion conversion;
};

// The factors are those of the engine's history: single-precision 0.001
// and 0.1, and 11606.0 K per eV.
constexpr float kilogram_per_cubic_metre_in_g_per_cc = 0.001f;
// 1 kg/m^2 is 1000 g over 10000 cm^2.
constexpr float kilogram_per_square_metre_in_g_per_cm2 = 0.1f;
constexpr double kelvin_per_ev = 11606.0;

// Mg/m^3 is 1e6 g over 1e6 cm^3, hence 1; Mg/m^2 is 1e6 g over 1e4 cm^2, hence 100.
constexpr std::array<known_unit, 11> known_units{{
    {hydro_unit_kind::temperature, "K", {kelvin_per_ev, true}},
    {hydro_unit_kind::temperature, "eV", {1.0, false}},
    {hydro_unit_kind::temperature, "keV", {1000.0, false}},
    {hydro_unit_kind::distance, "cm", {1.0, false}},
    {hydro_unit_kind::distance, "m", {100.0, false}},
    {hydro_unit_kind::density, "g/cm^3", {1.0, false}},
    {hydro_unit_kind::density, "kg/m^3", {kilogram_per_cubic_metre_in_g_per_cc, false}},
    {hydro_unit_kind::density, "Mg/m^3", {1.0, false}},
    {hydro_unit_kind::areal_density, "g/cm^2", {1.0, false}},
    {hydro_unit_kind::areal_density, "kg/m^2", {kilogram_per_square_metre_in_g_per_cm2, false}},
    {hydro_unit_kind::areal_density, "Mg/m^2", {100.0, false}},
}};

std::string_view trimmed(std::string_view text) {
    text = without_padding(text);
    // A text of blanks only becomes empty and then matches no row.
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

bool same_unit(std::string_view known, std::string_view given) {
    if (known.size() != given.size()) return false;
    // The sizes are equal here, so given has a first character to read. "mg/m^3" is refused,
    // "MG/M^3" passes.
    if (known.starts_with("Mg") && given.front() != 'M') return false;
    return std::equal(known.begin(), known.end(), given.begin(), [](char a, char b) {
        // std::tolower is undefined for negative char values, hence the cast.
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

std::optional<unit_conversion> find_unit_conversion(hydro_unit_kind kind, std::string_view text) {
    const std::string_view given = trimmed(text);
    for (const known_unit& unit : known_units) {
        if (unit.kind == kind && same_unit(unit.text, given)) return unit.conversion;
    }
    return std::nullopt;
}
