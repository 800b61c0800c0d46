#!/usr/bin/env python3
"""Writes the atomic data files of the atomic-data reader tests.

The carbon data describe the same small model as the atomic-model test
fixtures: C V (helium-like) 1s2 1S, 1s2s 3S, 1s2p 1P; C VI (hydrogen-like)
1s 2S, 2p 2P; and the bare nucleus.  Energies are in eV relative to the bare
ion (the C V ground state lies at minus the sum of the two ionisation
energies 392.09 + 489.99 eV).  Radiative rates follow from the oscillator
strengths, A = 4.337e7 E^2 (g_l / g_u) f with E in eV; photoionisation cross
sections fall roughly as E^-3 above the edge.

Every record is kept once, with its text line and the items of its binary
record, so that the formatted and the unformatted copy of c14 hold the same
content.  Binary records are framed by a 4-byte little-endian length before
and after; text records are 100 characters.

    c14.dat, c14.bin   version 14 (free-form records, pair integers)
    c10.dat            version 10 (codes upper*100000 + lower)
    c9.dat, c9.bin     version 9 (pair integers, radiative and
                       autoionisation sections before the rate tables);
                       the binary copy keeps five digits where the text
                       has the three of its fixed columns
    c3.dat             version 3 (power-law photoionisation, no grids)
    x8.dat             version 8 with radiative exit channels

Run from any directory; the files are written beside this script.
Standard library only.
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
HARTREE = 27.211608
TEXT = 100

# (stage, term, energy eV, weight, J, config, binding energies,
#  <r^2> values, radial matrix elements, Stark parameters)
CARBON = [
    (5, "1S", -882.08, 1.0, 0.0, "1s(2)", [392.09], [0.071], [0.0],
     [1.2e-3, 2.5e-2, 3.1e-2, 1.0]),
    (5, "3S", -583.12, 3.0, 1.0, "1s(1)2s(1)", [490.10, 93.13],
     [0.040, 1.10], [0.0, 0.35], [2.2e-3, 4.4e-2, 5.1e-2, 1.1]),
    (5, "1P", -574.18, 3.0, 1.0, "1s(1)2p(1)", [490.10, 84.19],
     [0.040, 0.92], [0.0, 0.41], [2.4e-3, 4.8e-2, 5.6e-2, 0.0]),
    (6, "2S", -489.99, 2.0, 0.5, "1s(1)", [489.99], [0.028], [0.0],
     [1.0e-3, 2.0e-2, 2.4e-2, 1.0]),
    (6, "2P", -122.50, 6.0, 1.5, "2p(1)", [122.50], [0.83], [0.29],
     [3.1e-3, 6.3e-2, 7.0e-2, 1.0]),
    (7, "1S", 0.0, 1.0, 0.0, "", [], [], [], [0.0, 0.0, 0.0, 1.0]),
]

# Bound-bound pairs: first record (excitation, not kept), second record
# (de-excitation), cm^3/s at 10, 100 and 1000 eV.  A 0 checks clamping.
BOUND_BOUND = [
    ((2, 1), [1.1e-13, 2.0e-12, 9.5e-13], [3.2e-12, 4.0e-12, 1.9e-12]),
    ((3, 1), [2.5e-13, 6.1e-12, 4.3e-12], [7.4e-12, 1.2e-11, 8.6e-12]),
    ((3, 2), [4.1e-9, 2.2e-9, 9.0e-10], [4.0e-9, 2.2e-9, 9.0e-10]),
    ((5, 4), [8.8e-11, 6.0e-11, 2.9e-11], [3.1e-11, 2.0e-11, 0.0]),
]

# Bound-free groups: ionisation (not kept), collisional recombination,
# radiative recombination, dielectronic recombination (one density).
BOUND_FREE = [
    ((4, 1), [2.0e-15, 3.1e-11, 2.2e-10], [1.0e-30, 2.1e-31, 3.2e-32],
     [8.1e-12, 2.6e-12, 7.7e-13], [1.5e-12, 2.4e-12, 9.1e-13]),
    ((4, 2), [4.0e-12, 6.2e-11, 1.9e-10], [2.0e-30, 4.2e-31, 6.4e-32],
     [1.2e-12, 3.8e-13, 1.1e-13], [0.0, 0.0, 0.0]),
    ((4, 3), [4.4e-12, 6.5e-11, 1.9e-10], [2.1e-30, 4.4e-31, 6.6e-32],
     [1.3e-12, 4.0e-13, 1.2e-13], [0.0, 0.0, 0.0]),
    ((6, 4), [1.0e-15, 1.6e-11, 1.2e-10], [5.0e-31, 1.1e-31, 1.6e-32],
     [1.1e-11, 3.5e-12, 1.0e-12], [0.0, 0.0, 0.0]),
    ((6, 5), [3.3e-11, 2.9e-10, 3.4e-10], [8.0e-30, 1.7e-30, 2.6e-31],
     [2.4e-12, 7.6e-13, 2.3e-13], [0.0, 0.0, 0.0]),
]

# Radiative data: (upper, lower) and oscillator strength.
RADIATIVE = [((2, 1), 1.0e-4), ((3, 1), 0.69), ((5, 4), 0.416)]

# Photoionisation: initial level, final level, shell, cross sections at
# 1, 2 and 4 times the edge energy (1e-18 cm^2).
PHOTOIONISATION = [
    (1, 4, 1, [0.30, 0.045, 0.0062]),
    (2, 4, 2, [0.21, 0.031, 0.0041]),
    (3, 4, 2, [0.24, 0.033, 0.0044]),
    (4, 6, 1, [0.19, 0.028, 0.0037]),
    (5, 6, 1, [0.92, 0.120, 0.0150]),
]
PIX_GRID = [1.0, 2.0, 4.0]
COLLISION_GRID = [1.0, 2.0, 4.0]
# Power-law cross sections of version 3: threshold value, beta, exponent.
POWER_LAW = (0.30, 2.0, 3.0)


class Record:
    """One line of the formatted file and the items of its binary record."""

    def __init__(self, text, items=None):
        self.text = text
        self.items = items if items is not None else [("s", text)]


def text(line):
    return Record(line)


def energy(level):
    return CARBON[level - 1][2]


def weight(level):
    return CARBON[level - 1][3]


def a_value(upper, lower, f):
    e = energy(upper) - energy(lower)
    return 4.337e7 * e * e * weight(lower) / weight(upper) * f


def free(values):
    out = []
    for kind, v in values:
        out.append("%d" % v if kind == "i" else "%.4E" % v)
    return " ".join(out)


def free_record(values):
    return Record(free(values), list(values))


def ints(*vs):
    return [("i", v) for v in vs]


def reals(vs):
    # Binary records hold the values as the text shows them.
    return [("d", float("%.4E" % v)) for v in vs]


def code(version, upper, lower):
    return upper * (10000 if version <= 6 else 100000) + lower


def pair_items(version, upper, lower):
    if version in (9, 11, 12, 13, 14):
        return ints(upper, lower)
    return ints(code(version, upper, lower))


# ---------------------------------------------------------------- header
def header(version, binary_first=False):
    label = "# Format version:" if binary_first else "Format version:"
    recs = [text("%-17s%2d" % (label, version))]
    grids = []
    if 5 <= version:
        grids = [("Number of photoionization grid points:", 3),
                 ("Number of collision cross section grid points:", 3)]
    if version >= 12:
        grids.append(("Number of proton cross section grid points:", 0))
        grids.append(("Number of relativistic grid points:", 0))
    recs += [text("%-53s%2d" % g) for g in grids]
    recs += [text(t) for t in [
        "-" * 60, "ZOZEVU atomic data: carbon test model",
        "Ion stages C V, C VI and the bare nucleus",
        "Energies in eV relative to the bare ion",
        "Rate coefficients in cm^3/s", "-" * 60]]
    label = "%-27s%3d" % ("Atomic number:", 6)
    recs.append(Record(label + " " * 20 + "%7.2f" % 12.01,
                       [("s", label), ("i", 6)]))
    grid = "%-17s%5d%-13s%11.4E%-14s%11.4E"
    t = grid % ("Temperatures:", 3, "  first (eV)", 10.0, "  log10 step", 1.0)
    d = grid % ("Densities:", 1, "  first", 1.0e20, "  log10 step", 1.0)
    recs.append(Record(t, ints(3) + reals([10.0, 1.0]) + ints(1) +
                       reals([1.0e20, 1.0])))
    recs.append(Record(d, []))  # one binary record holds both lines
    return recs


# ---------------------------------------------------------------- levels
def level_line(version, i, lv):
    stage, term, e, g, j = lv[:5]
    if version >= 14:
        line = "%6d %5d%10s%-10s%5s%15.7E %10.3E %7.1f %9.2E %9.2E %9.2E" % (
            i, stage, "", term, "", e, g, j, 0.0, 0.0, 0.0)
    else:
        line = "%5d%5d%12s%-10s%2s%16.7E%1s%7.1f%7.1f%10.2E%10.2E%10.2E" % (
            i, stage, "", term, "", e, "", g, j, 0.0, 0.0, 0.0)
    items = ints(i, stage) + [("s6", term)] + reals([e, g, j, 0.0, 0.0, 0.0])
    return Record(line, items)


def levels(version, model=CARBON):
    count = ("%-44s%6d" if version >= 11 else "%-44s%5d") % (
        "Number of energy levels:", len(model))
    recs = [text("Energy levels"), text(count), text("-" * 60),
            text("  index stage term energy weight J"), text("-" * 60)]
    for i, lv in enumerate(model, 1):
        config = lv[5]
        recs.append(level_line(version, i, lv))
        recs += [Record(" %-100s" % config, [("s", config)])] * (2 if version >= 11 else 1)
        for values in lv[6:9]:
            recs.append(Record(free(ints(len(values)) + reals(values)),
                               ints(len(values)) + reals(values)))
        stark = lv[9]
        recs.append(Record("%5s%11.4E%11.4E%11.4E%11.4E" % ("", *stark),
                           reals(stark)))
    return recs


# ---------------------------------------------------------------- transitions
def rate_tables(version):
    recs = [text("Collisional and recombination rate coefficients")]
    for (u, l), first, second in BOUND_BOUND:
        recs.append(free_record(pair_items(version, u, l) + reals(first)))
        recs.append(free_record(pair_items(version, u, l) + reals(second)))
    recs.append(free_record(end_items(version) + reals([0.0] * 3)))
    for (u, l), *groups in BOUND_FREE:
        for values in groups:
            recs.append(free_record(pair_items(version, u, l) + reals(values)))
    recs.append(free_record(end_items(version) + reals([0.0] * 3)))
    return recs


def end_items(version):
    return ints(-1, -1) if version in (9, 11, 12, 13, 14) else ints(-1)


def radiative(version):
    recs = [text("Radiative transitions")]
    for (u, l), f in RADIATIVE:
        a = a_value(u, l, f)
        recs.append(radiative_record(version, u, l, f, a))
    recs.append(radiative_record(version, 0, 0, 0.0, 0.0))
    return recs


def radiative_record(version, u, l, f, a):
    if version >= 11:
        wl = 12398.42 / (energy(u) - energy(l)) if u else 0.0
        values = ints(u, l) + reals([f, a]) + ints(0, 0) + reals(
            [0.0, 0.0, 0.0, 0.0]) + ints(1000 * u + l if u else 0)
        if version >= 14:
            values += reals([wl, f, 1.02 * f, 0.0])
        return free_record(values)
    if version == 9:
        line = "%8d %8d %9.2E%9.2E%9d%9d%9.2E%9.2E%9.2E%9.2E" % (
            u, l, f, a, 0, 0, 0.0, 0.0, 0.0, 0.0)
        return Record(line, ints(u, l) + reals([f, a]) + ints(0, 0) +
                      reals([0.0] * 4))
    c = code(version, u, l) if u else 0
    if version <= 3:
        return Record("%9d%9.2E%9.2E" % (c, f, a), ints(c) + reals([f, a]))
    line = "%11d%9.2E%9.2E%9d%9d%9.2E%9.2E%9.2E%9.2E" % (
        c, f, a, 0, 0, 0.0, 0.0, 0.0, 0.0)
    return Record(line, ints(c) + reals([f, a]) + ints(0, 0) + reals([0.0] * 4))


def autoionisation(version):
    end = ints(0, 0) if version in (9, 11, 12, 13, 14) else ints(0)
    return [text("  Autoionization Rates:"),
            Record(free(end + reals([0.0, 0.0])), end + reals([0.0] * 5))]


# ---------------------------------------------------------------- photoionisation
def state_line(level):
    if level is None:
        return text("%10s%-6s%-84s" % ("", "", ""))
    lv = CARBON[level - 1]
    return text("%10s%-6s%-84s" % ("", lv[1], lv[5]))


def photoionisation(version):
    recs = [text("Photoionization cross sections"), text("-" * 60),
            text("  Z stage  shell  edge (eV)  cross sections (1e-18 cm^2)")]
    if version >= 13:
        recs.append(free_record(ints(len(PHOTOIONISATION))))
    if version >= 4:
        recs.append(free_record(ints(0, 0, 0, 0) + reals(
            [float(len(PIX_GRID))] + PIX_GRID)))
    for lower, upper, shell, sigma in PHOTOIONISATION:
        stage = CARBON[lower - 1][0]
        edge = energy(upper) - energy(lower)
        if version == 3:
            s0, beta, s = POWER_LAW
            line = "%2d%5d%6d%6d%8s%10.3E%10.3E%7.2f%7.2f" % (
                6, stage, 0, shell, "", edge, s0, beta, s)
            recs.append(text(line))
        else:
            recs.append(free_record(ints(6, stage, 0, shell) +
                                    reals([edge] + sigma)))
        recs += [state_line(lower), state_line(upper)]
    if version == 3:
        recs.append(text(" 0"))
    else:
        recs.append(free_record(ints(0, 0, 0, 0) + reals([0.0] * 4)))
    return recs


def collisions(version):
    pair = lambda u, l: pair_items(version, u, l)
    stop = lambda k: (ints(k, k) if version in (9, 11, 12, 13, 14) else ints(k))
    return [
        text("Electron impact cross sections"),
        free_record(ints(0) + reals(COLLISION_GRID)),
        free_record(pair(3, 1) + reals([0.33, 1.0, 0.5, 0.25])),
        free_record(pair(6, 1) + reals([0.5, 1.0, 0.5, 0.25])),
        free_record(stop(-1) + reals([0.0] * 4)),
        text("Electron impact cross sections, second block"),
        free_record(stop(-2) + reals([0.0] * 4)),
    ]


# ---------------------------------------------------------------- files
def carbon_file(version, binary=False):
    recs = header(version, binary_first=binary) + levels(version)
    if version <= 9:
        recs += radiative(version) + autoionisation(version)
        recs += rate_tables(version)
    else:
        recs += rate_tables(version) + radiative(version)
        recs += autoionisation(version)
    recs += photoionisation(version)
    if version >= 5:
        recs += collisions(version)
    return recs


EXIT_MODEL = [
    (5, "1S", -882.08, 1.0, 0.0, "1s(2)", [392.09], [0.071], [0.0],
     [1.2e-3, 2.5e-2, 3.1e-2, 1.0]),
    (5, "im1", -300.00, 6.0, 1.0, "1s(1)3p(1)", [490.10, 12.0],
     [0.040, 9.1], [0.0, 1.2], [5.0e-3, 9.0e-2, 1.1e-1, 1.0]),
    (5, "1P", -574.18, 3.0, 1.0, "1s(1)2p(1)", [490.10, 84.19],
     [0.040, 0.92], [0.0, 0.41], [2.4e-3, 4.8e-2, 5.6e-2, 1.0]),
    (6, "2S", -489.99, 2.0, 0.5, "1s(1)", [489.99], [0.028], [0.0],
     [1.0e-3, 2.0e-2, 2.4e-2, 1.0]),
]


def exit_channel_file():
    version = 8
    recs = header(version) + levels(version, EXIT_MODEL)
    recs += [text("Radiative transitions"),
             radiative_record(version, 3, 1, 0.69, 9.46e11),
             radiative_record(version, 0, 0, 0.0, 0.0)]
    recs.append(text("  Radiative Exit Channels"))
    recs.append(free_record(ints(1, 4)))
    channels = []
    for e in (5.0, 3.0, 3.0):
        channels += ints(2) + reals([e / HARTREE, 0.1, 0.0, 0.0, 1.0, 3.0])
    channels += ints(3) + reals([4.0 / HARTREE, 0.1, 0.0, 0.0, 1.0, 3.0])
    for k in range(0, len(channels), 7):
        recs.append(free_record(channels[k:k + 7]))
    recs.append(free_record(ints(0, 0)))
    recs.append(text("Collisional and recombination rate coefficients"))
    recs.append(free_record(ints(code(version, 3, 1)) + reals([2.5e-13, 6.1e-12, 4.3e-12])))
    recs.append(free_record(ints(code(version, 3, 1)) + reals([7.4e-12, 1.2e-11, 8.6e-12])))
    recs.append(free_record(ints(-1) + reals([0.0] * 3)))
    recs.append(free_record(ints(-1) + reals([0.0] * 3)))
    recs += [text("Photoionization cross sections"), text("-" * 60), text("-" * 60),
             free_record(ints(0, 0, 0, 0) + reals([3.0] + PIX_GRID)),
             free_record(ints(0, 0, 0, 0) + reals([0.0] * 4))]
    recs += [text("Electron impact cross sections"),
             free_record(ints(0) + reals(COLLISION_GRID)),
             free_record(ints(-1) + reals([0.0] * 4)),
             text("Electron impact cross sections, second block"),
             free_record(ints(-2) + reals([0.0] * 4))]
    return recs


def write_text(name, recs):
    with open(os.path.join(HERE, name), "w", newline="") as f:
        for r in recs:
            # A blank configuration keeps one blank: the files have no
            # empty lines.
            f.write((r.text.rstrip(" ") or " ") + "\n")


def binary_items(items):
    data = b""
    for kind, v in items:
        if kind == "i":
            data += struct.pack("<i", v)
        elif kind == "d":
            data += struct.pack("<d", v)
        elif kind == "s6":
            data += ("%-6s" % v)[:6].encode("ascii")
        else:
            data += ("%-100s" % v)[:TEXT].encode("ascii")
    return data


def write_binary(name, recs):
    with open(os.path.join(HERE, name), "wb") as f:
        for r in recs:
            if not r.items:
                continue
            data = binary_items(r.items)
            marker = struct.pack("<i", len(data))
            f.write(marker + data + marker)


def main():
    write_text("c14.dat", carbon_file(14))
    write_binary("c14.bin", carbon_file(14, binary=True))
    write_binary("c9.bin", carbon_file(9, binary=True))
    for version in (10, 9, 3):
        write_text("c%d.dat" % version, carbon_file(version))
    write_text("x8.dat", exit_channel_file())


if __name__ == "__main__":
    main()
