#!/usr/bin/env python3
"""Writes the fixtures of the tests of loading the atomic data of all gases.

Gas 1 is hydrogen: H I 1s 2S (g 2, -13.6057 eV), 2p 2P (g 6, -3.4014 eV),
3p 2P (g 6, -1.5117 eV) and H II (g 1, 0 eV), energies relative to the bare
ion.  Its bound-bound pairs (2,1), (3,1), (3,2) carry the oscillator
strengths 0.4162, 0.0791 and 0.6407 (Lyman alpha, Lyman beta, Balmer
alpha); the bound-free pairs (4,1), (4,2), (4,3) have photoionisation
records (shell 1).  Every level is a group of its own in both models.
Gas 2 is the carbon model of the reader fixtures (c5.atm with c14.dat),
here in the variants the loader tests need.

The files reuse the writers of the atomic-model and atomic-data fixtures
(../atomic, ../atomic_data) with the hydrogen model put in place of the
carbon one.

    h5.atm, h14.dat      hydrogen, model format 5 and data version 14
    c5_count8.atm        carbon whose transition count says 8 (one short)
    c5_split0.atm, c5_split1.atm
                         carbon with split index 0 or 1 on population
                         group 2 (1s2s 3S + 1s2p 1P)
    x8.atm               the model of the exit-channel data file
                         ../atomic_data/x8.dat: C V 1s2, the implicit level
                         1s3p "im1", 1s2p and C VI 1s, each its own group;
                         one transition, three implicit ones

Run from any directory; the files are written beside this script.
Standard library only.
"""

import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.dirname(HERE)


def load(name, path):
    spec = importlib.util.spec_from_file_location(name, os.path.join(DATA, path))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


# (stage, selected, pop group, spec group, energy eV, term, configuration)
H_ATM_LEVELS = [
    (1, 1, 1, 1, -13.6057, "2S", "1s(1)"),
    (1, 1, 2, 2, -3.4014, "2P", "2p(1)"),
    (1, 1, 3, 3, -1.5117, "2P", "3p(1)"),
    (2, 1, 4, 4, 0.0, "1S", ""),
]
H_GROUPS = [("1s(1)", 0), ("2p(1)", 0), ("3p(1)", 0), ("ionized", 3)]

# (stage, term, energy eV, weight, J, config, binding energies, <r^2>,
#  radial matrix elements, Stark parameters)
H_LEVELS = [
    (1, "2S", -13.6057, 2.0, 0.5, "1s(1)", [13.6057], [3.0], [0.0],
     [1.0e-3, 1.0, 1.5, 1.0]),
    (1, "2P", -3.4014, 6.0, 1.5, "2p(1)", [3.4014], [30.0], [5.2],
     [4.0e-3, 5.0, 6.0, 1.0]),
    (1, "2P", -1.5117, 6.0, 1.5, "3p(1)", [1.5117], [126.0], [12.7],
     [9.0e-3, 12.0, 13.5, 1.0]),
    (2, "1S", 0.0, 1.0, 0.0, "", [], [], [], [0.0, 0.0, 0.0, 1.0]),
]
H_BOUND_BOUND = [
    ((2, 1), [5.0e-12, 2.1e-9, 4.0e-9], [1.7e-11, 7.0e-9, 1.3e-8]),
    ((3, 1), [6.0e-13, 3.0e-10, 7.0e-10], [2.0e-12, 1.0e-9, 2.3e-9]),
    ((3, 2), [8.0e-9, 1.5e-8, 1.2e-8], [8.0e-9, 1.5e-8, 1.2e-8]),
]
H_BOUND_FREE = [
    ((4, 1), [1.0e-13, 1.7e-9, 1.3e-8], [5.0e-30, 1.0e-30, 2.0e-31],
     [2.5e-13, 8.0e-14, 2.5e-14], [0.0, 0.0, 0.0]),
    ((4, 2), [1.0e-9, 1.0e-8, 2.0e-8], [8.0e-29, 1.6e-29, 3.0e-30],
     [9.0e-14, 2.8e-14, 9.0e-15], [0.0, 0.0, 0.0]),
    ((4, 3), [3.0e-9, 2.0e-8, 3.0e-8], [4.0e-28, 8.0e-29, 1.5e-29],
     [6.0e-14, 1.9e-14, 6.0e-15], [0.0, 0.0, 0.0]),
]
H_RADIATIVE = [((2, 1), 0.4162), ((3, 1), 0.0791), ((3, 2), 0.6407)]
H_PHOTOIONISATION = [
    (1, 4, 1, [6.3, 0.79, 0.099]),
    (2, 4, 1, [13.9, 1.6, 0.19]),
    (3, 4, 1, [21.0, 2.3, 0.27]),
]


def hydrogen_model_file(atm):
    atm.DATA_FILE_NAME = "../../Z01_H/data/z01_h.dat"
    atm.ATOMIC_NUMBER = 1
    atm.CARBON_LEVELS = H_ATM_LEVELS
    atm.NUM_TRANSITIONS = 6
    atm.NUM_RADIATIVE = 6
    atm.NUM_IMPLICIT = 0
    lines = atm.atm_lines(5, levels=H_ATM_LEVELS, pop=H_GROUPS, spec=H_GROUPS)
    return [l.replace("Element: carbon", "Element: hydrogen")
             .replace("Ion stages 5 to 7", "Ion stages 1 to 2")
             .replace("carbon test model", "hydrogen test model") for l in lines]


def with_atomic_number(dat, recs):
    """The carbon writer's records with hydrogen's atomic number."""
    out = []
    for r in recs:
        if r.text in ("ZOZEVU atomic data: carbon test model", "Ion stages C V, C VI and the bare nucleus"):
            r = dat.text(r.text.replace("carbon", "hydrogen").replace("C V, C VI", "H I"))
        elif r.text.startswith("Atomic number:"):
            label = "%-27s%3d" % ("Atomic number:", 1)
            r = dat.Record(label + " " * 20 + "%7.2f" % 1.008, [("s", label), ("i", 1)])
        elif len(r.items) == 8 and r.items[0] == ("i", 6) and r.items[2] == ("i", 0):
            items = [("i", 1)] + r.items[1:]
            r = dat.Record(dat.free(items), items)
        out.append(r)
    return out


def hydrogen_data_file(dat):
    dat.CARBON = H_LEVELS
    dat.levels.__defaults__ = (H_LEVELS,)
    dat.BOUND_BOUND = H_BOUND_BOUND
    dat.BOUND_FREE = H_BOUND_FREE
    dat.RADIATIVE = H_RADIATIVE
    dat.PHOTOIONISATION = H_PHOTOIONISATION
    pair = lambda u, l: dat.pair_items(14, u, l)
    dat.collisions = lambda version: [
        dat.text("Electron impact cross sections"),
        dat.free_record(dat.ints(0) + dat.reals(dat.COLLISION_GRID)),
        dat.free_record(pair(2, 1) + dat.reals([0.37, 1.0, 0.6, 0.3])),
        dat.free_record(pair(4, 1) + dat.reals([0.5, 1.0, 0.5, 0.25])),
        dat.free_record(dat.ints(-1, -1) + dat.reals([0.0] * 4)),
        dat.text("Electron impact cross sections, second block"),
        dat.free_record(dat.ints(-2, -2) + dat.reals([0.0] * 4)),
    ]
    return with_atomic_number(dat, dat.carbon_file(14))


def carbon_variants(atm):
    count8 = atm.atm_lines(5)
    count8 = [l.replace("%-48s%8d" % ("Number of transitions:", 9),
                        "%-48s%8d" % ("Number of transitions:", 8)) for l in count8]
    atm.HERE = HERE
    atm.write("c5_count8.atm", count8)
    for split in (0, 1):
        pop = list(atm.CARBON_POP_GROUPS)
        pop[1] = (pop[1][0], split)
        atm.write("c5_split%d.atm" % split, atm.atm_lines(5, pop=pop))


X8_LEVELS = [
    (5, 1, 1, 1, -882.08, "1S", "1s(2)"),
    (5, 1, 2, 2, -300.00, "im1", "1s(1)3p(1)"),
    (5, 1, 3, 3, -574.18, "1P", "1s(1)2p(1)"),
    (6, 1, 4, 4, -489.99, "2S", "1s(1)"),
]
X8_GROUPS = [("1s(2)", 0), ("1s(1)3p(1)", 0), ("1s(1)2p(1)", 0), ("1s(1)", 0)]


def exit_channel_model_file(atm):
    atm.CARBON_LEVELS = X8_LEVELS
    atm.NUM_TRANSITIONS = 1
    atm.NUM_RADIATIVE = 1
    atm.NUM_IMPLICIT = 3
    return atm.atm_lines(5, levels=X8_LEVELS, pop=X8_GROUPS, spec=X8_GROUPS)


def main():
    atm = load("atm_fixtures", os.path.join("atomic", "make_atomic_fixtures.py"))
    carbon_variants(atm)
    atm.write("x8.atm", exit_channel_model_file(atm))
    atm.write("h5.atm", hydrogen_model_file(atm))
    dat = load("data_fixtures", os.path.join("atomic_data", "make_atomic_data_fixtures.py"))
    dat.HERE = HERE
    dat.write_text("h14.dat", hydrogen_data_file(dat))


if __name__ == "__main__":
    main()
