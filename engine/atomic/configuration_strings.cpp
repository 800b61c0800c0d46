/*
 * Reads orbital texts such as "1s(2)2p(5)" by walking the columns, numbered from 1, and using the
 * parentheses as landmarks: the shell number ends two columns before "(", the occupancy lies
 * between the parentheses, and the next orbital starts after ")". Three walks share this scheme
 * but differ in strictness: one reports errors and carries on, one skips bad fields silently, and
 * one stops at the first bad field. The last of these fills the per-shell electron table of the
 * atomic model, whose totals are then checked against the ion.
 */
#include "engine/atomic/configuration_strings.h"

#include "engine/state/blank_padded_text.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_atomic.h"

#include <string>

namespace fio = didevod::fortran;

namespace {

void raise_parse_error(std::string_view config)
{
    const std::string message = "Unable to parse configuration string: " + std::string(without_padding(config));
    raise_engine_error(engine_error_code_phase, std::string_view(message).substr(0, 200));
}

// A one- or two-character number in columns first .. last of config.
bool read_short_number(std::string_view config, int first, int last, std::int32_t& value)
{
    // Both ends are inclusive, so columns 4 to 5 are two characters wide. An orbital without a
    // number gives width 0 and fails here.
    const int width = last - first + 1;
    if (width < 1 || width > 2) return false;
    return fio::read_integer_field(config, first, last, value) == fio::io_status::ok;
}

std::int32_t angular_momentum(char letter)
{
    static constexpr std::string_view letters = "spdfghijk";
    if (letter == 'L') return 0;
    const std::size_t code = letters.find(letter);
    return code == std::string_view::npos ? -1 : static_cast<std::int32_t>(code);
}

// A free-format number in columns first .. last (at least one character).
bool read_free_number(std::string_view config, int first, int last, std::int32_t& value)
{
    if (first < 1 || last < first) return false;
    const std::string_view field = config.substr(static_cast<std::size_t>(first - 1),
                                                 static_cast<std::size_t>(last - first + 1));
    return fio::read_list(field, {value}) == fio::io_status::ok;
}

// Electrons per shell of one group; false when the text cannot be read.
bool add_shell_electrons(std::string_view config, std::int32_t group, std::int32_t& total)
{
    auto& atomic = atomic_module();
    const int length = static_cast<int>(config.size());
    int start = 1;
    int open = 1;
    std::int32_t shell = 0;
    for (int j = 1; j <= length; ++j) {
        if (config[j - 1] == '(') {
            open = j + 1;
            // The letter sits in column j - 1, so the number ends at j - 2. In "1s(2)2p(5)" the
            // first "(" is column 3 and the shell is column 1; the ")" in column 5 moves start to
            // 6, where the next shell number begins.
            if (!read_free_number(config, start, j - 2, shell)) return false;
        } else if (config[j - 1] == ')') {
            start = j + 1;
            std::int32_t occupancy = 0;
            if (!read_free_number(config, open, j - 1, occupancy)) return false;
            if (shell < 1 || shell > max_config_shell) return false;
            // Adds instead of assigning because orbitals of one shell share an entry: "2s(2)2p(5)"
            // leaves 7 in shell 2. The caller must therefore clear the group's row first. A later
            // bad field returns false with the earlier additions still in place.
            atomic.elctrons_in_shell(group, shell) += occupancy;
            total += occupancy;
        }
    }
    return true;
}

}  // namespace

void get_config_shell_numbers(std::string_view config, config_shell_list& shells)
{
    shells.fill(0);
    const std::string_view text = without_padding(config);
    if (text.empty() || text.front() == ' ') return;
    int start = 1;
    int open = 1;
    int orbitals = 0;
    std::int32_t shell = 1;
    const int length = static_cast<int>(text.size());
    for (int j = 1; j <= length; ++j) {
        if (text[j - 1] == '(') {
            open = j + 1;
            std::int32_t number = 0;
            // After a failed read or a shell above the limit, shell keeps its previous value,
            // initially 1, and that value is stored for this orbital so the later orbitals keep
            // their positions.
            if (read_short_number(text, start, j - 2, number) && number <= max_config_shell)
                shell = number;
            else
                raise_parse_error(text);
            // Tested before the store, since shells has room for exactly max_config_orbitals
            // entries.
            if (orbitals == max_config_orbitals) {
                raise_parse_error(text);
                return;
            }
            shells[static_cast<std::size_t>(orbitals++)] = shell;
        } else if (text[j - 1] == ')') {
            start = j + 1;
            std::int32_t occupancy = 0;
            if (!read_short_number(text, open, j - 1, occupancy)) raise_parse_error(text);
        }
    }
}

void parse_config_orbitals(std::string_view text, std::int32_t& count, std::span<std::int32_t> n,
                           std::span<std::int32_t> l, std::span<std::int32_t> occupancy)
{
    count = 0;
    int start = 1;
    const int length = static_cast<int>(std::min<std::size_t>(text.size(), 128));
    // Positions outside the text read as blanks, so looking ahead up to three columns past a "("
    // near the end stays within bounds.
    const auto at = [&](int position) { return position >= 1 && position <= length ? text[position - 1] : ' '; };
    for (int j = 1; j <= length; ++j) {
        const char c = text[j - 1];
        if (c == '(') {
            if (static_cast<std::size_t>(count) == n.size()) return;
            // The orbital is counted before its fields are read, so a malformed one still takes up
            // an index and the caller's previous values show through there.
            const auto k = static_cast<std::size_t>(count++);
            std::int32_t value = 0;
            if ((start == j - 2 || start == j - 3) && read_short_number(text, start, j - 2, value)) n[k] = value;
            l[k] = angular_momentum(at(j - 1));
            // One-digit occupancies close at j + 2 and two-digit ones at j + 3: "2p(5)" and
            // "3d(10)". With neither, start stays put, so the next orbital's number usually fails
            // the distance test above.
            if (at(j + 2) == ')') {
                if (read_short_number(text, j + 1, j + 1, value)) occupancy[k] = value;
                start = j + 3;
            } else if (at(j + 3) == ')') {
                if (read_short_number(text, j + 1, j + 2, value)) occupancy[k] = value;
                start = j + 4;
            }
        }
        if (c == ' ') return;
    }
}

void count_shell_electrons()
{
    auto& atomic = atomic_module();
    const std::int32_t groups = atomic.num_levels;
    for (std::int32_t g = 1; g <= groups; ++g) {
        // Cleared before the blank test, so a group without a configuration ends up with zeros
        // instead of counts from an earlier call.
        for (std::int32_t s = 1; s <= max_config_shell; ++s) atomic.elctrons_in_shell(g, s) = 0;
        const std::string_view config = atomic.config(g);
        if (config.front() == ' ') continue;
        const std::string_view text = without_padding(config);
        std::int32_t total = 0;
        if (!add_shell_electrons(text, g, total)) {
            raise_parse_error(text);
            continue;
        }
        // For izgas 26 and ion stage 17 the expected total is 26 - 17 + 1 = 10, which
        // "1s(2)2s(2)2p(6)" meets.
        if (total == atomic.izgas(atomic.kgas(g)) - atomic.ionstg(g) + 1) continue;
        const std::string message = fio::free_format({"invalid number of electrons in this configuration ", text});
        raise_engine_error(engine_error_code_phase, std::string_view(message).substr(0, 200));
    }
}
