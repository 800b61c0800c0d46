#pragma once
// Electron configurations written orbital after orbital, "1s(2)2s(2)2p(5)":
// the principal quantum number (one or two digits), the orbital letter and
// the occupancy in parentheses (one or two digits).
//
// get_config_shell_numbers(config, shells): shells[k - 1] := the principal
//   quantum number of orbital k, 0 after the last orbital. A text that is
//   empty or begins with a blank gives all zeros. A number or occupancy
//   field of other than one or two characters (after a separating blank
//   only a one-digit number fits), a field that is no number, more than
//   max_config_orbitals orbitals or a shell above max_config_shell raise
//   engine error 1 "Unable to parse configuration string: <config>"; the
//   walk goes on with the last good shell number where it can.
//
// parse_config_orbitals(text, count, n, l, occupancy): for each orbital in
//   text order its n, its angular momentum (s and L 0, p 1, d 2, f 3, g 4,
//   h 5, i 6, j 7, k 8, any other letter -1) and its occupancy. The walk
//   ends after the first blank, at the end of the text or after 128
//   characters; orbitals beyond the arrays' size are not taken. A
//   malformed orbital leaves its entries as they were. Reports nothing.
//
// count_shell_electrons(): for every group of the active atomic model,
//   its electrons per shell (elctrons_in_shell), checked against the
//   electrons of its ion, izgas - ion stage + 1; a mismatch raises engine
//   error 1 " invalid number of electrons in this configuration <config>"
//   and the next group follows.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

inline constexpr int max_config_orbitals = 25;
// Shells of the engine's per-shell arrays.
inline constexpr int max_config_shell = 20;

using config_shell_list = std::array<std::int32_t, max_config_orbitals>;

void get_config_shell_numbers(std::string_view config, config_shell_list& shells);
void parse_config_orbitals(std::string_view text, std::int32_t& count, std::span<std::int32_t> n,
                           std::span<std::int32_t> l, std::span<std::int32_t> occupancy);
void count_shell_electrons();
