#include "engine/hydro/exodus_variable_dimensions.h"

#include <array>
#include <cctype>
#include <utility>

namespace didevod::hydro {

namespace {

// The number that `text` is, of any length, without leading zeros as the
// format forms it; nullopt for anything else. The readers number blocks and
// variables up to the file's own counts, so no length is too long to check.
std::optional<std::string> number_text(std::string_view text) {
    if (text.empty() || text[0] == '0') return std::nullopt;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    return std::string(text);
}

// The rest of `name` after `prefix`, or nullopt when it does not start so.
std::optional<std::string_view> after(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
    return name.substr(prefix.size());
}

using dimensions = std::vector<std::string>;

const std::array<std::pair<std::string_view, std::vector<std::string_view>>, 12> fixed_shapes{{
    {"time_whole", {"time_step"}},
    {"node_num_map", {"num_nodes"}},
    {"elem_num_map", {"num_elem"}},
    {"coor_names", {"num_dim", any_dimension}},
    {"name_elem_var", {"num_elem_var", any_dimension}},
    {"name_nod_var", {"num_nod_var", any_dimension}},
    {"elem_var_tab", {"num_el_blk", "num_elem_var"}},
    {"coord", {"num_dim", "num_nodes"}},
    {"coordx", {"num_nodes"}},
    {"coordy", {"num_nodes"}},
    {"coordz", {"num_nodes"}},
    {"vals_nod_var", {"time_step", "num_nod_var", "num_nodes"}},
}};

// "vals_elem_var<v>eb<b>".
std::optional<dimensions> element_variable_dimensions(std::string_view rest) {
    const std::size_t eb = rest.find("eb");
    if (eb == std::string_view::npos || !number_text(rest.substr(0, eb))) return std::nullopt;
    const std::optional<std::string> block = number_text(rest.substr(eb + 2));
    if (!block) return std::nullopt;
    return dimensions{"time_step", "num_el_in_blk" + *block};
}

}  // namespace

std::optional<std::vector<std::string>> exodus_variable_dimensions(std::string_view variable) {
    for (const auto& [name, shape] : fixed_shapes)
        if (variable == name) return dimensions(shape.begin(), shape.end());
    if (const auto rest = after(variable, "connect")) {
        if (const std::optional<std::string> block = number_text(*rest))
            return dimensions{"num_el_in_blk" + *block, "num_nod_per_el" + *block};
    } else if (const auto element = after(variable, "vals_elem_var")) {
        return element_variable_dimensions(*element);
    } else if (const auto nodal = after(variable, "vals_nod_var")) {
        if (number_text(*nodal)) return dimensions{"time_step", "num_nodes"};
    }
    return std::nullopt;
}

std::string dimension_list_text(const std::vector<std::string>& names) {
    std::string text = "(";
    for (std::size_t i = 0; i < names.size(); ++i) text += (i > 0 ? ", " : "") + names[i];
    return text + ")";
}

}  // namespace didevod::hydro
