#!/usr/bin/env python3
"""Writes the example atomic-data library: hydrogen, and the K-shell stages of
carbon and aluminium.

    python3 make_library.py [--out DIR]

DIR (default: the directory of this script) receives, per element F in
Z01_H, Z06_C and Z13_Al, the atomic-model file F/atm/F_emis_kshell_spectra.atm
and the atomic data file F/data/F.dat (formatted, format version 14).
Standard library only; the output is deterministic.

Models (energies in eV relative to the bare nucleus, Ry = 13.6057 eV)
-------------------------------------------------------------------
Hydrogen: H I 1s and the n = 2, 3, 4 bundles, then the bare proton.
Carbon and aluminium: the Li-like ground 1s2 2s, the He-like ground 1s2 and
the 1snl bundles n = 2, 3, 4, the H-like 1s and bundles n = 2, 3, 4, and the
bare nucleus.

* Hydrogenic energies: E(nl) = -Z^2 Ry / n^2 for the H-like stage;
  bundle weights 2 n^2.
* He-like ground, variational screening: E = -2 (Z - 5/16)^2 Ry (weight 1).
* He-like 1snl bundles, Slater screening of the outer electron:
  E = -Z^2 Ry - (Z - s)^2 Ry / n^2 with s = 0.85 for n = 2 and 1.0 above;
  weight 4 n^2 (both spins of the 1s electron times 2 n^2).
* Li-like ground, Slater screening: E = E(He-like ground) - (Z - 1.7)^2 Ry / 4.
* Bundles are written as np(1) so that their optically allowed lines carry
  the p label of the Lyman and Balmer series.
* Orbital binding energies of the level records: the outermost orbital is
  bound by the level's ionisation energy; the 1s electron of a 1snl bundle
  by the H-like value Z^2 Ry, and the 1s pair of the Li-like ground by the
  He-like ionisation energy.  <r^2> = n^2 (5 n^2 + 1 - 3 l(l+1)) / (2 Z_eff^2)
  in units of a0^2 with Z_eff^2 = n^2 (binding energy) / Ry; the Stark line
  holds the square root of the outermost orbital's <r^2>.

Rates (T and energies in eV, rate coefficients in cm^3/s, three-body
coefficients in cm^6/s)
-------------------------------------------------------------------
* Oscillator strengths, exact non-relativistic hydrogenic bundle values
  (independent of Z): f(1-2) 0.4162, f(1-3) 0.07910, f(1-4) 0.02899,
  f(2-3) 0.6407, f(2-4) 0.1193, f(3-4) 0.8421.  The He-like 1s2 -> 1snp
  lines take 2 f(1-n) (two equivalent electrons); lines between He-like
  bundles take the hydrogenic f(n-n').
* Einstein coefficient: A = 4.3394e7 dE^2 (g_l/g_u) f, i.e.
  6.6702e15 (g_l/g_u) f / lambda^2 with lambda in Angstrom.
* Collisional excitation, van Regemorter:
  q_lu = 1.5814e-5 f gbar(y) e^-y / (dE sqrt(T)), y = dE/T, with
  gbar = max(0.2, 0.2757 e^y E1(y)) for ions and 0.2757 e^y E1(y) for
  neutral hydrogen.  De-excitation follows from detailed balance,
  q_ul = q_lu (g_l/g_u) e^y, evaluated without the exponentials.
* Collisional ionisation, Lotz (one term):
  S = 6.692e7 a q E1(P/T) / (P sqrt(T)), a = 4.5e-14 cm^2 eV^2, q the
  electrons of the removed orbital, P the energy to the next ground state.
* Three-body recombination, detailed balance with the engine's constant:
  alpha_3 = S (g_l/g_u) 1.66e-22 T^-1.5 e^(P/T), evaluated through
  e^x E1(x) so that it neither overflows nor underflows.
* Photoionisation, Kramers: sigma(E) = sigma_0 (E_edge/E)^3 with
  sigma_0 = 7.907e-18 q n / Z_eff^2 cm^2 and Z_eff^2 = n^2 P / Ry, tabulated
  on the normalised energies 1 ... 100 in units of 1e-18 cm^2.
* Radiative recombination, Milne relation with the same sigma:
  alpha_RR = 65.48 (g_l/g_u) sigma_0 P^3 e^x E1(x) / T^1.5, x = P/T, where
  65.48 = sqrt(8/(pi m_e)) / (2 m_e c^2) in eV units.
* Dielectronic recombination: 0 (recombining ions with at most two
  electrons).
* E1: power series for x <= 1, continued fraction above.

Rate grids: 10 temperatures from temin (H 0.5, C 5, Al 25 eV) in steps of
0.25 in log10, one density 1e20 cm^-3.

Electron-impact collision strengths for hot (non-thermal) electrons, on the
threshold-normalised energies u = E / dE of COLLISION_GRID, for every pair
that has a thermal rate:
* Excitation, the van Regemorter cross section whose Maxwellian average is
  the thermal rate above: Omega(u) = (8 pi / sqrt(3)) f g_l (Ry / dE) gbar(u)
  with gbar = max(0.2, (sqrt(3) / (2 pi)) ln u) (no floor for neutral
  hydrogen), since <(sqrt(3) / (2 pi)) ln u> over a Maxwellian is
  0.2757 e^y E1(y).
* Ionisation, the Lotz cross section sigma = a q ln(u) / (u P^2) of the
  thermal rate: Omega(u) = a q g_l ln(u) / (P Ry pi a0^2).
Collision strengths are sigma g_l (E / Ry) / (pi a0^2); thresholds are
written in units of 2 Ry = 27.211608 eV, the unit the engine reads.
"""

import argparse
import math
import os

RYDBERG = 13.6057                  # eV
DETAILED_BALANCE = 1.66e-22        # cm^3 eV^1.5, the engine's Saha constant
VAN_REGEMORTER = 1.5814e-5         # cm^3 s^-1 eV^1.5
GAUNT_FACTOR = 0.2757              # 0.2757 e^y E1(y)
LOTZ = 6.692e7 * 4.5e-14           # cm^3 s^-1 eV^2.5 (a = 4.5e-14 cm^2 eV^2)
EINSTEIN_A = 4.3394e7              # s^-1 eV^-2
KRAMERS = 7.907e-18                # cm^2
MILNE = 65.48                      # cm s^-1 eV^-1.5: sqrt(8/(pi m_e)) / (2 m_e c^2)
EULER_GAMMA = 0.5772156649015329
PI_A0_SQUARED = 8.79735e-17        # cm^2
LOTZ_A = 4.5e-14                   # cm^2 eV^2
HARTREE = 27.211608                # eV, the unit of collision thresholds

PHOTO_GRID = [1.0, 1.5, 2.0, 3.0, 5.0, 10.0, 20.0, 50.0, 100.0]
COLLISION_GRID = [1.0, 1.5, 2.0, 3.0, 5.0, 10.0, 30.0, 100.0]
TEMPERATURE_POINTS = 10
LOG_TEMPERATURE_STEP = 0.25
DENSITY = 1.0e20

# Hydrogenic bundle oscillator strengths f(n -> n').
HYDROGENIC_F = {(1, 2): 0.4162, (1, 3): 0.07910, (1, 4): 0.02899,
                (2, 3): 0.6407, (2, 4): 0.1193, (3, 4): 0.8421}

ELEMENTS = [
    # (file stem, Z, name, lowest grid temperature in eV)
    ("Z01_H", 1, "hydrogen", 0.5),
    ("Z06_C", 6, "carbon", 5.0),
    ("Z13_Al", 13, "aluminium", 25.0),
]

ROMAN = {1: "I", 2: "II", 3: "III", 4: "IV", 5: "V", 6: "VI", 7: "VII",
         11: "XI", 12: "XII", 13: "XIII", 14: "XIV"}


# ---------------------------------------------------------------- E1 -----

def scaled_e1(x):
    """e^x E1(x) for x > 0."""
    if x <= 1.0:
        total, term, k = 0.0, 1.0, 1
        while True:
            term *= -x / k
            contribution = -term / k
            total += contribution
            if abs(contribution) < 1e-17 * abs(total):
                break
            k += 1
        return math.exp(x) * (-EULER_GAMMA - math.log(x) + total)
    # Continued fraction E1(x) = e^-x / (x + 1/(1 + 1/(x + 2/(1 + ...)))),
    # evaluated by the modified Lentz method in its even form.
    tiny = 1e-300
    b = x + 1.0
    c = 1.0 / tiny
    d = 1.0 / b
    h = d
    i = 1
    while True:
        a = -float(i * i)
        b += 2.0
        d = 1.0 / (a * d + b)
        c = b + a / c
        delta = c * d
        h *= delta
        if abs(delta - 1.0) < 1e-16:
            return h
        i += 1


def e1(x):
    return scaled_e1(x) * math.exp(-x)


# ------------------------------------------------------------- models -----

class Level:
    def __init__(self, stage, term, energy, weight, config, orbitals):
        self.stage = stage
        self.term = term
        self.energy = energy
        self.weight = weight
        self.config = config
        # (n, l, electrons, binding energy in eV), innermost first
        self.orbitals = orbitals
        self.n = orbitals[-1][0] if orbitals else 0


def hydrogen_like(z):
    """H-like 1s and the n = 2 .. 4 bundles of nuclear charge z."""
    levels = [Level(z, "2S", -z * z * RYDBERG, 2.0, "1s(1)",
                    [(1, 0, 1, z * z * RYDBERG)])]
    for n in (2, 3, 4):
        binding = z * z * RYDBERG / (n * n)
        levels.append(Level(z, "2P", -binding, 2.0 * n * n, "%dp(1)" % n,
                            [(n, 1, 1, binding)]))
    return levels


def helium_like(z):
    """He-like ground 1s2 and the 1snl bundles n = 2 .. 4."""
    ground = -2.0 * (z - 5.0 / 16.0) ** 2 * RYDBERG
    levels = [Level(z - 1, "1S", ground, 1.0, "1s(2)",
                    [(1, 0, 2, -ground - z * z * RYDBERG)])]
    for n in (2, 3, 4):
        screening = 0.85 if n == 2 else 1.0
        binding = (z - screening) ** 2 * RYDBERG / (n * n)
        levels.append(Level(z - 1, "1P", -z * z * RYDBERG - binding, 4.0 * n * n,
                            "1s(1)%dp(1)" % n,
                            [(1, 0, 1, z * z * RYDBERG), (n, 1, 1, binding)]))
    return levels


def lithium_like(z, helium_ground):
    binding = (z - 1.7) ** 2 * RYDBERG / 4.0
    return Level(z - 2, "2S", helium_ground.energy - binding, 2.0, "1s(2)2s(1)",
                 [(1, 0, 2, helium_ground.orbitals[0][3]), (2, 0, 1, binding)])


def bare(z):
    return Level(z + 1, "1S", 0.0, 1.0, "", [])


def element_levels(z):
    if z == 1:
        return hydrogen_like(1) + [bare(1)]
    helium = helium_like(z)
    return [lithium_like(z, helium[0])] + helium + hydrogen_like(z) + [bare(z)]


def oscillator_strength(lower, upper):
    """Absorption oscillator strength of a bound-bound pair within a stage."""
    f = HYDROGENIC_F[(lower.n, upper.n)]
    two_electron_ground = lower.orbitals[-1][2] == 2
    return 2.0 * f if two_electron_ground else f


def bound_bound_pairs(levels):
    """(upper, lower) indices (1-based) within each stage, by upper level."""
    pairs = []
    for u, upper in enumerate(levels, start=1):
        for l, lower in enumerate(levels[:u - 1], start=1):
            if lower.stage == upper.stage:
                pairs.append((u, l))
    return pairs


def bound_free_pairs(levels):
    """(ion ground, level) indices: every level to the next stage's ground."""
    grounds = {}
    for i, level in enumerate(levels, start=1):
        grounds.setdefault(level.stage, i)
    pairs = []
    for i, level in enumerate(levels, start=1):
        if level.stage + 1 in grounds:
            pairs.append((grounds[level.stage + 1], i))
    pairs.sort()
    return pairs


# -------------------------------------------------------------- rates -----

def temperatures(temin):
    return [temin * 10.0 ** (LOG_TEMPERATURE_STEP * i) for i in range(TEMPERATURE_POINTS)]


def excitation_rates(lower, upper, f, neutral, grid):
    """(q_lu, q_ul) on the grid, van Regemorter."""
    de = upper.energy - lower.energy
    up, down = [], []
    for t in grid:
        y = de / t
        gbar = GAUNT_FACTOR * scaled_e1(y)
        if not neutral:
            gbar = max(0.2, gbar)
        down_rate = VAN_REGEMORTER * f * gbar / (de * math.sqrt(t))
        down.append(down_rate * lower.weight / upper.weight)
        up.append(down_rate * math.exp(-y))
    return up, down


def ionisation_rates(level, ion, grid):
    """(S, alpha_3) on the grid: Lotz and its detailed-balance inverse."""
    p = ion.energy - level.energy
    electrons = level.orbitals[-1][2]
    ionisation, three_body = [], []
    for t in grid:
        x = p / t
        scaled = LOTZ * electrons * scaled_e1(x) / (p * math.sqrt(t))
        ionisation.append(scaled * math.exp(-x))
        three_body.append(scaled * (level.weight / ion.weight) * DETAILED_BALANCE * t ** -1.5)
    return ionisation, three_body


def kramers_threshold(level, ion):
    """sigma_0 in cm^2 at the edge of the outermost orbital."""
    p = ion.energy - level.energy
    n = level.n
    z_eff_squared = n * n * p / RYDBERG
    return KRAMERS * level.orbitals[-1][2] * n / z_eff_squared


def radiative_recombination(level, ion, grid):
    p = ion.energy - level.energy
    sigma0 = kramers_threshold(level, ion)
    return [MILNE * (level.weight / ion.weight) * sigma0 * p ** 3 * scaled_e1(p / t) / t ** 1.5
            for t in grid]


def einstein_a(lower, upper, f):
    de = upper.energy - lower.energy
    return EINSTEIN_A * de * de * (lower.weight / upper.weight) * f


def mean_square_radius(n, l, binding):
    z_eff_squared = n * n * binding / RYDBERG
    return n * n * (5.0 * n * n + 1.0 - 3.0 * l * (l + 1)) / (2.0 * z_eff_squared)


# ------------------------------------------------------------ writing -----

RULE = "-" * 60


def stage_name(symbol, stage):
    return "%s %s" % (symbol, ROMAN[stage])


def group_text(level):
    return level.config if level.config else "ionized"


def group_lines(levels):
    return ["%6d%6d%6d%4s%-120s" % (i, 0, 0, "", group_text(level))
            for i, level in enumerate(levels, start=1)]


def atm_lines(stem, z, name, levels):
    # Every transition is radiative: each pair has a line or a photoionisation.
    transitions = len(bound_bound_pairs(levels)) + len(bound_free_pairs(levels))
    lines = [
        "Atomic model file: %s, K-shell spectra" % name,
        "%-30s%3d" % ("ATM file format:", 5),
        RULE,
        "%-16s%s" % ("Data file:", "../../%s/data/%s.dat" % (stem, stem)),
        RULE,
        "%-16s%3d" % ("Atomic number:", z),
        "Element: %s" % name,
        "Ion stages %d to %d" % (levels[0].stage, levels[-1].stage),
        RULE,
        "%-48s%8d" % ("Number of energy levels:", len(levels)),
        "%-48s%8d" % ("Number of transitions:", transitions),
        "%-48s%8d" % ("Number of radiative transitions:", transitions),
        "%-48s%8d" % ("Number of implicit transitions:", 0),
        RULE,
        " index  ion   sel  groups  energy (eV)        term        configuration",
        "                   pop   spec",
        RULE,
    ]
    for i, level in enumerate(levels, start=1):
        lines.append("%5d%5d%6d%3s%6d%6s%6d%22.12E%2s%-10s%2s%s" % (
            i, level.stage, 1, "", i, "", i, level.energy, "", level.term, "", level.config))
    for count_format, kind in (("%-65s%8d", "population"), ("%-62s%8d", "spectral")):
        lines += [RULE, "Group definitions follow",
                  count_format % ("Number of %s groups:" % kind, len(levels)),
                  RULE, "  index  unused  split  text", "  (one group per level)", RULE]
        lines += group_lines(levels)
    return lines


def values_line(head, values, fmt="%.7E"):
    return " ".join([head] + [fmt % v for v in values])


def orbital_lists(level):
    if not level.orbitals:
        return ["0", "0", "0"]
    count = str(len(level.orbitals))
    radii = [mean_square_radius(n, l, binding) for n, l, _, binding in level.orbitals]
    return [values_line(count, [o[3] for o in level.orbitals], "%.6E"),
            values_line(count, radii, "%.6E"),
            values_line(count, [0.0] * len(level.orbitals), "%.6E")]


def stark_line(level):
    if level.orbitals:
        n, l, _, binding = level.orbitals[-1]
        radius = math.sqrt(mean_square_radius(n, l, binding))
    else:
        radius = 0.0
    return "%5s%11.4E%11.4E%11.4E%11.4E" % ("", 0.0, radius, 0.0, 1.0)


def level_records(levels):
    lines = []
    for i, level in enumerate(levels, start=1):
        j = (level.weight - 1.0) / 2.0
        lines.append("%6d %5d%10s%-10s%5s%15.7E %10.3E %7.1f %9.2E %9.2E %9.2E" % (
            i, level.stage, "", level.term, "", level.energy, level.weight, j, 0.0, 0.0, 0.0))
        lines.append(" %-100s" % level.config)
        lines.append(" %-100s" % level.config)
        lines += orbital_lists(level)
        lines.append(stark_line(level))
    return lines


def rate_record(upper, lower, values):
    return values_line("%d %d" % (upper, lower), values, "%.6E")


def rate_table_lines(levels, grid):
    zeros = [0.0] * TEMPERATURE_POINTS
    lines = ["Collisional and recombination rate coefficients"]
    for u, l in bound_bound_pairs(levels):
        f = oscillator_strength(levels[l - 1], levels[u - 1])
        neutral = levels[l - 1].stage == 1
        up, down = excitation_rates(levels[l - 1], levels[u - 1], f, neutral, grid)
        lines += [rate_record(u, l, up), rate_record(u, l, down)]
    lines.append(rate_record(-1, -1, zeros))
    for g, i in bound_free_pairs(levels):
        level, ion = levels[i - 1], levels[g - 1]
        ionisation, three_body = ionisation_rates(level, ion, grid)
        lines += [rate_record(g, i, ionisation), rate_record(g, i, three_body),
                  rate_record(g, i, radiative_recombination(level, ion, grid)),
                  rate_record(g, i, zeros)]
    lines.append(rate_record(-1, -1, zeros))
    return lines


def radiative_lines(levels):
    lines = ["Radiative transitions"]
    for u, l in bound_bound_pairs(levels):
        f = oscillator_strength(levels[l - 1], levels[u - 1])
        a = einstein_a(levels[l - 1], levels[u - 1], f)
        lines.append("%d %d %.6E %.6E 0 0 0.0 0.0 0.0 0.0 0 0.0 %.6E 0.0 0.0" % (u, l, f, a, f))
    # The terminator keeps the record's integer fields integers.
    lines.append("0 0 0.0 0.0 0 0 0.0 0.0 0.0 0.0 0 0.0 0.0 0.0 0.0")
    lines += ["  Autoionization Rates:", "0 0 0.0 0.0"]
    return lines


def state_line(level):
    return "%10s%-6s%-84s" % ("", level.term, level.config)


def photoionisation_lines(z, levels):
    pairs = bound_free_pairs(levels)
    lines = ["Photoionization cross sections", RULE,
             "  Z stage  shell  edge (eV)  cross sections (1e-18 cm^2) on E/edge",
             str(len(pairs)),
             values_line("0 0 0 0 %d" % len(PHOTO_GRID), PHOTO_GRID, "%.4E")]
    for g, i in pairs:
        level, ion = levels[i - 1], levels[g - 1]
        sigma0 = kramers_threshold(level, ion) / 1e-18
        head = "%d %d 0 %d %.7E" % (z, level.stage, len(level.orbitals), ion.energy - level.energy)
        lines.append(values_line(head, [sigma0 / e ** 3 for e in PHOTO_GRID], "%.6E"))
        lines += [state_line(level), state_line(ion)]
    lines.append(values_line("0 0 0 0 0.0", [0.0] * len(PHOTO_GRID), "%.1f"))
    return lines


def excitation_strengths(lower, upper, f, neutral):
    """Van Regemorter collision strengths on COLLISION_GRID."""
    de = upper.energy - lower.energy
    strengths = []
    for u in COLLISION_GRID:
        gbar = math.sqrt(3.0) / (2.0 * math.pi) * math.log(u)
        if not neutral:
            gbar = max(0.2, gbar)
        strengths.append(8.0 * math.pi / math.sqrt(3.0) * f * lower.weight * RYDBERG / de * gbar)
    return strengths


def ionisation_strengths(level, ion):
    """Lotz collision strengths on COLLISION_GRID."""
    p = ion.energy - level.energy
    electrons = level.orbitals[-1][2]
    return [LOTZ_A * electrons * level.weight * math.log(u) / (p * RYDBERG * PI_A0_SQUARED)
            for u in COLLISION_GRID]


def collision_record(upper, lower, threshold, strengths):
    return values_line("%d %d %.7E" % (upper, lower, threshold / HARTREE), strengths, "%.6E")


def collision_lines(levels):
    # The second block of the section holds no records: its heading, then
    # its terminator.
    zeros = [0.0] * len(COLLISION_GRID)
    lines = ["Electron impact collision strengths (hot electrons) on E/threshold",
             values_line("0", COLLISION_GRID, "%.4E")]
    for u, l in bound_bound_pairs(levels):
        lower, upper = levels[l - 1], levels[u - 1]
        f = oscillator_strength(lower, upper)
        lines.append(collision_record(u, l, upper.energy - lower.energy,
                                      excitation_strengths(lower, upper, f, lower.stage == 1)))
    for g, i in bound_free_pairs(levels):
        level, ion = levels[i - 1], levels[g - 1]
        lines.append(collision_record(g, i, ion.energy - level.energy, ionisation_strengths(level, ion)))
    lines.append(collision_record(-1, -1, 0.0, zeros))
    lines += ["Electron impact collision strengths, second block (none)",
              collision_record(-2, -2, 0.0, zeros)]
    return lines


def data_lines(stem, z, name, symbol, levels, temin):
    grid = temperatures(temin)
    stages = ", ".join(stage_name(symbol, stage) for stage in sorted({level.stage for level in levels}))
    lines = [
        "%-17s%2d" % ("Format version:", 14),
        "%-53s%2d" % ("Number of photoionization grid points:", len(PHOTO_GRID)),
        "%-53s%2d" % ("Number of collision cross section grid points:", len(COLLISION_GRID)),
        "%-53s%2d" % ("Number of proton cross section grid points:", 0),
        "%-53s%2d" % ("Number of relativistic grid points:", 0),
        RULE,
        "Didevod example atomic data: %s (%s)" % (name, stem),
        "Ion stages %s" % stages,
        "Energies in eV relative to the bare nucleus",
        "Rate coefficients in cm^3/s, three-body recombination in cm^6/s",
        RULE,
        "%-27s%3d" % ("Atomic number:", z),
        "%-17s%5d%-13s%11.4E%-14s%11.4E" % ("Temperatures:", TEMPERATURE_POINTS, "  first (eV)",
                                             temin, "  log10 step", LOG_TEMPERATURE_STEP),
        "%-17s%5d%-13s%11.4E%-14s%11.4E" % ("Densities:", 1, "  first", DENSITY, "  log10 step", 1.0),
        "Energy levels",
        "%-44s%6d" % ("Number of energy levels:", len(levels)),
        RULE,
        "  index stage term energy weight J",
        RULE,
    ]
    lines += level_records(levels)
    lines += rate_table_lines(levels, grid)
    lines += radiative_lines(levels)
    lines += photoionisation_lines(z, levels)
    lines += collision_lines(levels)
    return lines


SYMBOLS = {1: "H", 6: "C", 13: "Al"}


def write_lines(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


def write_library(root):
    for stem, z, name, temin in ELEMENTS:
        levels = element_levels(z)
        write_lines(os.path.join(root, stem, "atm", stem + "_emis_kshell_spectra.atm"),
                    atm_lines(stem, z, name, levels))
        write_lines(os.path.join(root, stem, "data", stem + ".dat"),
                    data_lines(stem, z, name, SYMBOLS[z], levels, temin))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.dirname(os.path.abspath(__file__)),
                        help="library directory to write (default: beside this script)")
    write_library(parser.parse_args().out)


if __name__ == "__main__":
    main()
