#!/usr/bin/env python3
"""Writes the atomic-model fixtures of the atomic tests.

The carbon model below is a small piece of C V (helium-like), C VI
(hydrogen-like) and the bare nucleus C VII; energies are in eV relative to
the bare ion, so the ground state of C V lies at minus the sum of its two
ionisation energies (392.09 + 489.99 eV).  The files are fixed-column text;
every column range is written with printf-style formats so that it can be
checked against the reader's layout.

Run from any directory; the files are written beside this script.
Standard library only.
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))

DATA_FILE_NAME = "../../Z06_C/data/z06_c.dat"
ATOMIC_NUMBER = 6

# (stage, selected, pop group, spec group, energy eV, term, configuration)
CARBON_LEVELS = [
    (5, 1, 1, 1, -882.08, "1S", "1s(2)"),
    (5, 1, 2, 2, -583.12, "3S", "1s(1)2s(1)"),
    (5, 1, 2, 3, -574.18, "1P", "1s(1)2p(1)"),
    (6, 1, 3, 4, -489.99, "2S", "1s(1)"),
    (6, 1, 4, 5, -122.50, "2P", "2p(1)"),
    (7, 1, 5, 6, 0.0, "1S", ""),
]

# (group text, split index)
CARBON_POP_GROUPS = [
    ("1s(2)", 0),
    ("1s(1)2p(1)", 2),
    ("1s(1)", 0),
    ("2p(1)", 1),
    ("ionized", 3),
]
CARBON_SPEC_GROUPS = [
    ("1s(2)", 0),
    ("1s(1)2s(1)", 0),
    ("1s(1)2p(1)", 1),
    ("1s(1)", 0),
    ("2p(1)", 2),
    ("ionized", 3),
]

NUM_TRANSITIONS = 9
NUM_RADIATIVE = 8
NUM_IMPLICIT = 0


def header(fmt):
    return [
        "Atomic model file: carbon test model",
        "%-30s%3d" % ("ATM file format:", fmt),
        "-" * 40,
        "%-16s%s" % ("Data file:", DATA_FILE_NAME),
        "-" * 40,
        "%-16s%3d" % ("Atomic number:", ATOMIC_NUMBER),
        "Element: carbon",
        "Ion stages 5 to 7",
        "-" * 40,
    ]


def count_lines(fmt):
    counts = [("Number of energy levels:", len(CARBON_LEVELS))]
    if fmt >= 2:
        counts.append(("Number of transitions:", NUM_TRANSITIONS))
    if fmt >= 4:
        counts.append(("Number of radiative transitions:", NUM_RADIATIVE))
    if fmt >= 3:
        counts.append(("Number of implicit transitions:", NUM_IMPLICIT))
    return ["%-48s%8d" % (label, n) for label, n in counts]


def level_line(fmt, index, level):
    stage, selected, pop, spec, energy, term, config = level
    if fmt == 0:
        return "%5d%5d%6d%22.12E%2s%-10s%2s%s" % (
            index, stage, selected, energy, "", term, "", config)
    if fmt == 1:
        return "%5d%5d%6d%6d%22.12E%2s%-10s%2s%s" % (
            index, stage, selected, pop, energy, "", term, "", config)
    return "%5d%5d%6d%3s%6d%6s%6d%22.12E%2s%-10s%2s%s" % (
        index, stage, selected, "", pop, "", spec, energy, "", term, "",
        config)


def group_line(fmt, index, group):
    text, split = group
    if fmt == 5:
        return "%6d%6d%6d%4s%-120s" % (index, 0, split, "", text)
    return "%6d%6d%4s%-120s" % (index, 0, "", text)


def section(count_format, label, fmt, groups):
    lines = ["", "Group definitions follow"]
    lines.append(count_format % (label, len(groups)))
    lines += ["-" * 40, "  index  unused  text", "", "-" * 40]
    lines += [group_line(fmt, j, g) for j, g in enumerate(groups, 1)]
    return lines


def atm_lines(fmt, levels=CARBON_LEVELS, pop=CARBON_POP_GROUPS,
              spec=CARBON_SPEC_GROUPS):
    lines = header(fmt) + count_lines(fmt)
    lines += ["-" * 40, " index  ion   sel  groups  energy (eV)", "",
              "-" * 40]
    lines += [level_line(fmt, i, lv) for i, lv in enumerate(levels, 1)]
    if fmt == 1:
        lines += section("%-37s%8d", "Number of population groups:", fmt, pop)
    elif fmt >= 2:
        lines += section("%-65s%8d", "Number of population groups:", fmt, pop)
        lines += section("%-62s%8d", "Number of spectral groups:", fmt, spec)
    return lines


def write(name, lines, newline="\n"):
    with open(os.path.join(HERE, name), "w", newline="") as f:
        for line in lines:
            f.write(line.rstrip(" ") + newline)


def replaced(levels, index, **fields):
    names = ["stage", "selected", "pop", "spec", "energy", "term", "config"]
    row = dict(zip(names, levels[index - 1]))
    row.update(fields)
    out = list(levels)
    out[index - 1] = tuple(row[n] for n in names)
    return out


def main():
    for fmt in (0, 1, 2, 5):
        write("c%d.atm" % fmt, atm_lines(fmt))
    write("c5_crlf.atm", atm_lines(5), newline="\r\n")

    # The third spectral group says it is number 4.
    bad = atm_lines(5)
    first_spec_group = bad.index(group_line(5, 3, CARBON_SPEC_GROUPS[2]))
    bad[first_spec_group] = group_line(5, 4, CARBON_SPEC_GROUPS[2])
    write("c5_group_out_of_sequence.atm", bad)

    # A term symbol written right-adjusted behind three blanks.
    write("c5_term_shifted.atm",
          atm_lines(5, levels=replaced(CARBON_LEVELS, 2, term="   3P")))

    # Brace groups: one closed group inside a level configuration, one group
    # never closed, and a flagged spectral group text.
    levels = replaced(CARBON_LEVELS, 2, config="1s(1){core}2s(1)")
    levels = replaced(levels, 3, config="1s(1)2p(1){x")
    spec = list(CARBON_SPEC_GROUPS)
    spec[2] = ("1s(1)2p(1){J=1}", spec[2][1])
    write("c5_braces.atm", atm_lines(5, levels=levels, spec=spec))


if __name__ == "__main__":
    main()
