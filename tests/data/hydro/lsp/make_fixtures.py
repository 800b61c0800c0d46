#!/usr/bin/env python3
"""Writes the particle-in-cell test files of this directory.

run.lsp       LSP file: 2 data sets (1.5 and 3.0 ns), a carbon ion, a thermal
              electron and a hot-electron species on a 2 x 2 cell grid
              (axes 1 and 3), 2 energy bins.
run_crlf.lsp  the same with CR LF line ends.
single_v1.lsp2, single_v2.lsp2
              one LSP-2 data set (100 ps) of format version 1 and 2: protons
              and carbon on a 5 x 1 x 5 grid with guard cells (2 x 2 zones),
              2 hot-electron bins.
concat.lsp2   two LSP-2 data sets (100 and 200 ps) in one file.

Run it from anywhere; the files are written beside this script.
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, lines, newline="\n"):
    with open(os.path.join(HERE, name), "w", newline="") as out:
        out.write(newline.join(lines) + newline)


# ---------------------------------------------------------------- LSP
def lsp_block(time_ns, scale):
    lines = [" Time (ns) = %.1f" % time_ns, "Species", "%2d" % 3]
    lines += [" %12.4f %2d%2d" % species for species in
              [(21874.66, 6, 0), (1.0, -1, 1), (1.0, -1, 0)]]
    lines += ["Grid", "2 1 2", "0.0 0.1 0.2", "0.0 1.0", "0.0 0.1 0.2"]
    lines += ["# Energy bins", "2", "0.0 100.0 1000.0"]
    for z in range(1, 5):
        ion_temperature = (150 + 10 * (z - 1)) * scale
        electron_temperature = (200 + 10 * (z - 1)) * scale
        lines += ["zone %d" % z,
                  "%.1fE+21 %.1f" % (z * scale, ion_temperature),
                  "1.0E+22 %.1f" % electron_temperature,
                  "%.1fE+18 %.1fE+17" % (1.0 * scale, 5.0 * scale)]
    return lines


def lsp_file():
    lines = ["%2d" % 1, "LSP test file, written by hand",
             "%-18s%4d" % ("Number of times:", 2),
             "%-12s%14.6f" % ("Time 1:", 1.5),
             "%-12s%14.6f" % ("Time 2:", 3.0),
             "Header line 6", "Header line 7"]
    return lines + lsp_block(1.5, 1) + lsp_block(3.0, 2)


# -------------------------------------------------------------- LSP-2
S1, S3, BINS = 5, 5, 2
COORDINATES = ["0.0", "50.0", "100.0", "150.0", "200.0"]  # micrometres


def zone_of(row, cell):
    """Zone number of a cell of the 5 x 5 grid, or 0 for a guard cell."""
    if 3 <= row <= 4 and 1 <= cell <= 2:
        return (row - 3) * 2 + cell
    return 0


def lsp2_common_header(scale):
    return ["Species", "2", "Masses (amu)", "1.00728 12.011",
            "Dimensions", "2", "Geometry", "1",
            "Grid sizes and bins", "%d 1 %d %d" % (S1, S3, BINS)]


def lsp2_fields(scale):
    lines = ["Axis 1 (um)"] + COORDINATES + ["Axis 3 (um)"] + COORDINATES
    lines += ["Bin centres (gamma beta)", "0.1", "0.3"]
    lines.append("Field 1: Ti n1 n2")
    for row in range(1, S3 + 1):
        for cell in range(1, S1 + 1):
            z = zone_of(row, cell)
            if z:
                lines.append("%.1f %.1fE+22 %.1fE+21"
                             % ((90 + 10 * z) * scale, 1.0 * scale, z * scale))
            else:
                lines.append("0.0 0.0 0.0")
    lines.append("Field 2: hot-electron densities")
    for row in range(1, S3 + 1):
        for cell in range(1, S1 + 1):
            z = zone_of(row, cell)
            if z:
                lines.append("%.1fE+17 %.1fE+16" % (z * scale, 2.0 * z * scale))
            else:
                lines.append("0.0 0.0")
    return lines


def lsp2_single(version):
    lines = ["Version:", str(version), "LSP-2 test data set"]
    if version == 2:
        lines += ["Extra header line 4", "Extra header line 5"]
    lines.append("100.0")
    return lines + lsp2_common_header(1) + lsp2_fields(1)


def lsp2_concatenated():
    lines = ["Concatenated", "1", "Two data sets", "2", "Times (ps)",
             "100.0", "200.0"]
    for time_ps, scale in ((100.0, 1), (200.0, 2)):
        lines += ["Version:", "1", "LSP-2 block", "%.1f" % time_ps]
        lines += lsp2_common_header(scale) + lsp2_fields(scale)
    return lines


def main():
    write("run.lsp", lsp_file())
    write("run_crlf.lsp", lsp_file(), newline="\r\n")
    write("single_v1.lsp2", lsp2_single(1))
    write("single_v2.lsp2", lsp2_single(2))
    write("concat.lsp2", lsp2_concatenated())


if __name__ == "__main__":
    main()
