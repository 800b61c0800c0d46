#!/usr/bin/env python3
"""Writes the example equation-of-state and opacity table of a carbon-like
plasma, a format-6 text table:

    python3 make_carbon_table.py [--out FILE] [--constant-opacity K0] [--groups N]

FILE defaults to carbon_table.txt beside this script. Standard library only;
the output is deterministic. With --constant-opacity every group's
absorption, emission and Rosseland mean is K0 (cm^2/g) at every temperature
and density: a grey material whose transfer has a closed form. --groups
sets the number of photon groups (default 24); a table whose groups differ
from another table's of the same run is regrouped by the engine.

The grey tables beside this script are
`make_carbon_table.py --out grey_table_24_groups.txt --constant-opacity 100` and
`make_carbon_table.py --out grey_table_8_groups.txt --constant-opacity 300 --groups 8`.

Model
-----
* Grids: 9 temperatures from 1 eV to 1 keV and 6 ion densities from 1e18 to
  1e23 cm^-3, logarithmically spaced; the opacity grid is the same.
* Mean charge, a smooth Saha-type fit that rises with temperature and falls
  with density: Z = 6 x / (1 + x), x = (T / 20 eV)^1.5 (1e22 / n)^0.25.
* Ideal-gas equation of state: ion and electron energies 1.5 T per ion and
  per electron (erg/g), pressures n T and Z n T (erg/cm^3); no derivative
  tables (format 6).
* Kramers-like absorption kappa(E) = C rho T^-1/2 E^-3 (1 - exp(-E/T)) in
  cm^2/g, C = 1e14, rho = n A / N_A with A = 12.011; the group values are
  its Planck-weighted means over 24 groups from 10 eV to 10 keV and its
  Rosseland-weighted harmonic means; the emission equals the absorption.
"""

import argparse
import math
import os

AVOGADRO = 6.022e23
ATOMIC_WEIGHT = 12.011
EV_TO_ERG = 1.602176634e-12
KRAMERS_CONSTANT = 1.0e14

TEMPERATURES = [10.0 ** (0.375 * i) for i in range(9)]          # 1 eV .. 1 keV
DENSITIES = [10.0 ** (18 + i) for i in range(6)]                # cm^-3
DEFAULT_GROUPS = 24


def group_bounds(groups):
    """Group boundaries (eV), logarithmically spaced from 10 eV to 10 keV."""
    return [10.0 * 1000.0 ** (i / float(groups)) for i in range(groups + 1)]


def mean_charge(t, n):
    x = (t / 20.0) ** 1.5 * (1.0e22 / n) ** 0.25
    return 6.0 * x / (1.0 + x)


def kramers(e, t, rho):
    return KRAMERS_CONSTANT * rho / math.sqrt(t) / e ** 3 * -math.expm1(-e / t)


def simpson(f, a, b, steps=64):
    h = (b - a) / steps
    total = f(a) + f(b)
    for i in range(1, steps):
        total += (4.0 if i % 2 else 2.0) * f(a + i * h)
    return total * h / 3.0


def planck(e, t):
    x = e / t
    return e ** 3 * math.exp(-x) / -math.expm1(-x)


def rosseland(e, t):
    x = e / t
    return e ** 4 * math.exp(-x) / math.expm1(-x) ** 2


def group_means(lo, hi, t, rho):
    """Planck mean and Rosseland harmonic mean of the absorption over a group."""
    weight_p = simpson(lambda e: planck(e, t), lo, hi)
    weight_r = simpson(lambda e: rosseland(e, t), lo, hi)
    if weight_p <= 0.0 or weight_r <= 0.0:  # the group lies far above T
        mid = math.sqrt(lo * hi)
        return kramers(mid, t, rho), kramers(mid, t, rho)
    p = simpson(lambda e: kramers(e, t, rho) * planck(e, t), lo, hi) / weight_p
    r = weight_r / simpson(lambda e: rosseland(e, t) / kramers(e, t, rho), lo, hi)
    return p, r


def values(items, per_line=6):
    text = ""
    for i in range(0, len(items), per_line):
        text += " ".join("%.6e" % v for v in items[i:i + per_line]) + "\n"
    return text


def column(last, value):
    text = str(value)
    return " " * (last - len(text)) + text + "\n"


def header():
    text = " Example carbon-like equation-of-state and opacity table\n"
    text += " written by make_carbon_table.py\n"
    text += "      FORMAT_ID   6\n"
    for line in range(4, 18):
        text += " header line %d\n" % line
    text += " opacity present\n" + column(35, 1)
    for value in (1, 0, 0, 0, 0):   # elements, three flags, an unused value
        text += column(35, value)
    text += " ion stages\n" + column(35, 7) + column(35, 1) + column(35, 7) + column(35, 0)
    text += " atomic numbers and fractions\n" + column(35, 6)
    text += " " * 23 + "  1.0000\n"
    text += " unused\n"
    for _ in range(5):
        text += " end of element block\n"
    return text


def table(constant_opacity=None, groups=DEFAULT_GROUPS):
    bounds = group_bounds(groups)
    points = [(t, n) for n in DENSITIES for t in TEMPERATURES]   # temperature fastest
    text = header()
    text += "%d\n" % len(TEMPERATURES) + values(TEMPERATURES)
    text += "%d\n" % len(DENSITIES) + values(DENSITIES)
    text += "0.0\n"
    for _ in range(4):
        text += " opacity grid\n"
    text += "%d\n" % len(TEMPERATURES) + values(TEMPERATURES)
    text += "%d\n" % len(DENSITIES) + values(DENSITIES)
    text += "%d\n" % (len(bounds) - 1) + " group boundaries (eV)\n" + values(bounds)
    per_gram = AVOGADRO / ATOMIC_WEIGHT
    z = [mean_charge(t, n) for t, n in points]
    ion_energy = [1.5 * t * EV_TO_ERG * per_gram for t, n in points]
    electron_energy = [zi * e for zi, e in zip(z, ion_energy)]
    ion_pressure = [n * t * EV_TO_ERG for t, n in points]
    electron_pressure = [zi * p for zi, p in zip(z, ion_pressure)]
    tables = [
        ("ztab: mean charge", z),
        ("etotl: total energy (erg/g)", [a + b for a, b in zip(ion_energy, electron_energy)]),
        ("entab: ion energy (erg/g)", ion_energy),
        ("eetab: electron energy (erg/g)", electron_energy),
        ("pntab: ion pressure (erg/cm^3)", ion_pressure),
        ("petab: electron pressure (erg/cm^3)", electron_pressure),
    ]
    for title, data in tables:
        text += " " + title + "\n" + values(data)
    for t, n in points:
        rho = n * ATOMIC_WEIGHT / AVOGADRO
        if constant_opacity is None:
            means = [group_means(lo, hi, t, rho) for lo, hi in zip(bounds, bounds[1:])]
        else:
            means = [(constant_opacity, constant_opacity)] * (len(bounds) - 1)
        planck_means = [p for p, _ in means]
        text += " Rosseland, T = %.4g eV, n = %.4g\n" % (t, n) + values([r for _, r in means])
        text += " Planck emission\n" + values(planck_means)
        text += " Planck absorption\n" + values(planck_means)
    return text


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=os.path.join(here, "carbon_table.txt"))
    parser.add_argument("--constant-opacity", type=float, default=None)
    parser.add_argument("--groups", type=int, default=DEFAULT_GROUPS)
    arguments = parser.parse_args()
    with open(arguments.out, "w", newline="\n") as out:
        out.write(table(arguments.constant_opacity, arguments.groups))


if __name__ == "__main__":
    main()
