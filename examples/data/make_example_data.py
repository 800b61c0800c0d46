#!/usr/bin/env python3
"""Writes the simulation files and tables of the example workspaces:

    python3 make_example_data.py [--out DIR]

DIR (default: the directory of this script) receives the files listed in
FILES below. Standard library only; the output is deterministic. The
EXODUS-II meshes are written as CDL text; `ncgen -o NAME.exo NAME.cdl`
turns each into the binary file that the workspaces name.

Units: EXODUS-II meshes in cm, eV and g/cm^3; the LSP file in cm, eV and
ions per cm^3; the LSP-2 file in its fixed units (micrometres, eV, ps,
particles per cm^3); photon energies in eV.
"""

import argparse
import math
import os

# ------------------------------------------------------------ EXODUS-II ---


def cdl_numbers(values, per_line=8, indent="     "):
    lines = []
    for i in range(0, len(values), per_line):
        lines.append(indent + ", ".join("%g" % v for v in values[i:i + per_line]))
    return (",\n").join(lines).lstrip()


def cdl_mesh(name, comment, title, coordinate_names, coordinates, connectivity, element_type, times,
             fields):
    """CDL text of an EXODUS-II mesh of one element block.

    coordinates: one list of node positions per dimension; connectivity: the
    node numbers (1-based) of every element; fields: (variable name, values
    per time, each one value per element)."""
    dims = len(coordinate_names)
    nodes = len(coordinates[0])
    elements = len(connectivity)
    per_element = len(connectivity[0])
    lines = ["netcdf %s {" % name]
    lines += ["// " + line for line in comment]
    lines += [
        "dimensions:",
        "\tlen_string = 33 ;",
        "\ttime_step = UNLIMITED ;",
        "\tnum_dim = %d ;" % dims,
        "\tnum_nodes = %d ;" % nodes,
        "\tnum_elem = %d ;" % elements,
        "\tnum_el_blk = 1 ;",
        "\tnum_el_in_blk1 = %d ;" % elements,
        "\tnum_nod_per_el1 = %d ;" % per_element,
        "\tnum_elem_var = %d ;" % len(fields),
        "variables:",
        "\tfloat time_whole(time_step) ;",
        "\tchar coor_names(num_dim, len_string) ;",
        "\tfloat coord(num_dim, num_nodes) ;",
        "\tint connect1(num_el_in_blk1, num_nod_per_el1) ;",
        "\t\tconnect1:elem_type = \"%s\" ;" % element_type,
        "\tchar name_elem_var(num_elem_var, len_string) ;",
    ]
    for k in range(1, len(fields) + 1):
        lines.append("\tfloat vals_elem_var%deb1(time_step, num_el_in_blk1) ;" % k)
    lines += ["", "// global attributes:", "\t:title = \"%s\" ;" % title, "data:"]
    lines.append(" time_whole = %s ;" % ", ".join("%g" % t for t in times))
    lines.append(" coor_names = %s ;" % ", ".join("\"%s\"" % c for c in coordinate_names))
    lines.append(" coord = %s ;" % cdl_numbers([x for axis in coordinates for x in axis]))
    lines.append(" connect1 = %s ;" % cdl_numbers([n for element in connectivity for n in element],
                                                  per_line=per_element, indent="            "))
    lines.append(" name_elem_var = %s ;" % ", ".join("\"%s\"" % f[0] for f in fields))
    for k, (_, per_time) in enumerate(fields, start=1):
        lines.append(" vals_elem_var%deb1 = %s ;" % (k, cdl_numbers(
            [v for values in per_time for v in values], per_line=elements if elements <= 8 else 8,
            indent="                     ")))
    lines.append("}")
    return "\n".join(lines) + "\n"


def line_mesh(edges):
    """Nodes and BAR2 elements of a 1-D mesh with the given node positions."""
    return [list(edges)], [[i, i + 1] for i in range(1, len(edges))]


def quad_mesh(first, second):
    """Nodes (numbered along the first axis first) and QUAD4 elements,
    counter-clockwise, of a lattice of the two node position lists."""
    n1 = len(first)
    coordinates = [[x for _ in second for x in first], [y for y in second for _ in first]]
    elements = []
    for j in range(len(second) - 1):
        for i in range(len(first) - 1):
            a = j * n1 + i + 1
            elements.append([a, a + 1, a + 1 + n1, a + n1])
    return coordinates, elements


def um(values):
    """Micrometres to cm."""
    return [v * 1e-4 for v in values]


def sphere_mesh():
    coordinates, elements = line_mesh(um([0, 10, 20, 30, 40, 50]))
    return cdl_mesh(
        "sphere_1d",
        ["Sphere of CH, 50 microns in radius in five 10-micron shells, uniform",
         "100 eV and 0.01 g/cm^3: its chords have the optical depths of a sphere."],
        "uniform CH sphere", ["r"], coordinates, elements, "BAR2", [0],
        [("te", [[100.0] * 5]), ("rho_ch", [[0.01] * 5])])


def tenuous_sphere_mesh():
    coordinates, elements = line_mesh(um([0, 100, 200, 300, 400, 500]))
    return cdl_mesh(
        "tenuous_sphere_1d",
        ["Sphere of CH, 500 microns in radius in five 100-micron shells, uniform",
         "100 eV and 2e-4 g/cm^3: thick in its carbon lines, and so tenuous that",
         "its populations take nanoseconds to relax."],
        "tenuous CH sphere", ["r"], coordinates, elements, "BAR2", [0],
        [("te", [[100.0] * 5]), ("rho_ch", [[2e-4] * 5])])


def foil_mesh():
    coordinates, elements = line_mesh(um([0, 5, 10, 15, 20]))
    return cdl_mesh(
        "foil_1d",
        ["Cold carbon foil, 20 microns thick in four zones, 40 eV and 0.05 g/cm^3:",
         "mostly helium-like, so that it absorbs in its helium-like lines."],
        "cold carbon foil", ["x"], coordinates, elements, "BAR2", [0],
        [("te", [[40.0] * 4]), ("rho_c", [[0.05] * 4])])


def heating_mesh():
    coordinates, elements = line_mesh(um([0, 10, 20, 30]))
    times = [0.0, 50e-12, 100e-12, 200e-12, 400e-12]
    temperatures = [20.0, 200.0, 200.0, 200.0, 200.0]
    return cdl_mesh(
        "heated_1d",
        ["Carbon layer, 30 microns thick in three zones at 0.002 g/cm^3, heated",
         "from 20 to 200 eV between its first two data sets (0 and 50 ps) and",
         "held there to 400 ps: its ionisation lags behind the temperature."],
        "suddenly heated carbon", ["x"], coordinates, elements, "BAR2", times,
        [("te", [[t] * 3 for t in temperatures]), ("rho_c", [[0.002] * 3 for _ in times])])


def rz_layer_mesh():
    radii = um([0, 15, 30])
    heights = um([-25, -15, -5, 5, 15, 25])
    coordinates, elements = quad_mesh(radii, heights)
    rows = [0.005, 0.01, 0.02, 0.01, 0.005]
    density = [rho for rho in rows for _ in range(len(radii) - 1)]
    return cdl_mesh(
        "rz_layer",
        ["Carbon cylinder in R-Z, 30 microns in radius and 50 microns long, two",
         "zones in r by five in z, 60 eV; its density peaks at z = 0 (0.005,",
         "0.01, 0.02, 0.01 and 0.005 g/cm^3 along z)."],
        "carbon layer in R-Z", ["r", "z"], coordinates, elements, "QUAD4", [0],
        [("te", [[60.0] * len(density)]), ("rho_c", [density])])


def xy_mesh():
    edges = um([-15, -5, 5, 15])
    coordinates, elements = quad_mesh(edges, edges)
    return cdl_mesh(
        "xy_square",
        ["Square aluminium column in X-Y, 30 microns on a side in 3 x 3 zones,",
         "uniform 1000 eV and 0.01 g/cm^3."],
        "aluminium column in X-Y", ["x", "y"], coordinates, elements, "QUAD4", [0],
        [("te", [[1000.0] * 9]), ("rho_al", [[0.01] * 9])])


def wedge_mesh():
    # A quarter disk in two rings of two sectors each, one of four pie slices.
    radii = um([5, 15, 30])
    angles = [0.0, math.pi / 4, math.pi / 2]
    x = [r * math.cos(a) for a in angles for r in radii]
    y = [r * math.sin(a) for a in angles for r in radii]
    _, elements = quad_mesh(radii, angles)
    coordinates = [[round(v, 12) for v in x], [round(v, 12) for v in y]]
    return cdl_mesh(
        "pie_wedge",
        ["Quarter of an aluminium ring in X-Y, from 5 to 30 microns in radius, two",
         "rings of two 45-degree sectors; four copies make the whole ring.",
         "Uniform 1000 eV and 0.01 g/cm^3."],
        "aluminium ring quarter", ["x", "y"], coordinates, elements, "QUAD4", [0],
        [("te", [[1000.0] * 4]), ("rho_al", [[0.01] * 4])])


def crystal_target_mesh():
    coordinates, elements = quad_mesh(um([-50, 50]), um([-150, -50, 50, 150]))
    return cdl_mesh(
        "crystal_target",
        ["Carbon rod in X-Y, 100 microns wide in x and 300 microns long in y in",
         "three zones, 40 eV; the zone above y = 50 microns is twenty times denser",
         "(0.2 g/cm^3) than the others: an absorber off the axis of the imaging."],
        "carbon rod with an off-axis absorber", ["x", "y"], coordinates, elements, "QUAD4", [0],
        [("te", [[40.0] * 3]), ("rho_c", [[0.01, 0.01, 0.2]])])


# ------------------------------------------------------------------ LSP ---

CARBON_MASS_IN_ELECTRON_MASSES = 21874.66


def lsp_file():
    """Two data sets of a carbon plasma in R-Z (cells along axes 1 and 3):
    2 x 2 cells of 20 microns, 100 eV, 5e20 carbon ions per cm^3, thermal
    electrons, and hot electrons in three bins (0.1-1, 1-10, 10-50 keV),
    2.56e20 per cm^3 in all (twice that in the second data set), in the
    upper row of cells only."""
    times = [0.5, 1.0]
    lines = ["%2d" % 1, "Example LSP file: carbon with hot electrons",
             "%-18s%4d" % ("Number of times:", len(times))]
    lines += ["%-12s%14.6f" % ("Time %d:" % (i + 1), t) for i, t in enumerate(times)]
    lines += ["Header line", "Header line"]
    for k, time in enumerate(times):
        lines += [" Time (ns) = %.1f" % time, "Species", "%2d" % 3,
                  " %12.4f %2d%2d" % (CARBON_MASS_IN_ELECTRON_MASSES, 6, 0),
                  " %12.4f %2d%2d" % (1.0, -1, 1),
                  " %12.4f %2d%2d" % (1.0, -1, 0),
                  "Grid", "2 1 2", "0.0 0.002 0.004", "0.0 1.0", "0.0 0.002 0.004",
                  "# Energy bins", "3", "100.0 1000.0 10000.0 50000.0"]
        hot = 1.6e20 * (k + 1)
        for zone in range(1, 5):
            upper = zone > 2
            lines += ["zone %d" % zone, "5.0E+20 100.0", "3.0E+21 100.0",
                      "%.3E %.3E %.3E" % ((hot, hot / 2, hot / 10) if upper else (0.0, 0.0, 0.0))]
    return "\n".join(lines) + "\n"


def lsp2_file():
    """One LSP-2 data set (200 ps) of the same carbon plasma in R-Z: 2 x 2
    zones of 20 microns inside the grid's three guard cells per axis,
    100 eV, 5e20 carbon ions per cm^3, and hot electrons in three bins (bin
    centres 0.2, 0.4, 0.6 of momentum per m_e c: 2.5 to 113 keV), 2e20 per
    cm^3 in all, in the upper row only."""
    s1, s3, bins = 5, 5, 3
    coordinates = ["%.1f" % (20.0 * i) for i in range(s1)]

    def zone_of(row, cell):
        if 3 <= row <= 4 and 1 <= cell <= 2:
            return (row - 3) * 2 + cell
        return 0

    lines = ["Version:", "1", "Example LSP-2 file: carbon with hot electrons", "200.0",
             "Species", "1", "Masses (amu)", "12.011", "Dimensions", "2", "Geometry", "1",
             "Grid sizes and bins", "%d 1 %d %d" % (s1, s3, bins),
             "Axis 1 (um)"] + coordinates + ["Axis 3 (um)"] + coordinates
    lines += ["Bin centres (gamma beta)", "0.2", "0.4", "0.6", "Field 1: Ti n(C)"]
    for row in range(1, s3 + 1):
        for cell in range(1, s1 + 1):
            lines.append("100.0 5.0E+20" if zone_of(row, cell) else "0.0 0.0")
    lines.append("Field 2: hot-electron densities")
    for row in range(1, s3 + 1):
        for cell in range(1, s1 + 1):
            zone = zone_of(row, cell)
            lines.append("1.6E+20 3.2E+19 8.0E+18" if zone > 2 else "0.0 0.0 0.0")
    return "\n".join(lines) + "\n"


# --------------------------------------------------------------- tables ---

# Planck intensity in the engine's unit, eV cm^-2 s^-1 sr^-1 Hz^-1:
# PLANCK_FACTOR E^3 / (exp(E/T) - 1), E and T in eV.
PLANCK_FACTOR = 1.3007854740001047e8


def planck(energy, temperature):
    return PLANCK_FACTOR * energy ** 3 / math.expm1(energy / temperature)


def kramers_mass_attenuation(energy, k_edge, scale):
    """cm^2/g of a light filter: scale (1 keV / E)^3, six times higher above
    the K edge."""
    mu = scale * (1000.0 / energy) ** 3
    return mu * 6.0 if energy >= k_edge else mu


def filter_table(title, k_edge, scale, areal_density):
    """Transmission exp(-mu rho x) of a filter, every 5 eV from 100 to 3000
    eV; the K edge is placed on a point and a point just below it."""
    energies = [100.0 + 5.0 * i for i in range(581)]
    below = k_edge * (1.0 - 1e-6)
    energies = sorted(set(energies + [below, k_edge]))
    lines = ["# " + title,
             "# transmission exp(-mu rho x), rho x = %g g/cm^2" % areal_density,
             "# photon energy (eV)   transmission"]
    for e in energies:
        mu = kramers_mass_attenuation(e, k_edge, scale)
        lines.append("%.6f %.8e" % (e, math.exp(-mu * areal_density)))
    return "\n".join(lines) + "\n"


def backlighter_spectrum():
    """A broad backlighter spectrum falling as 1/E, 1.2e17 erg/cm^2/s/ster/eV
    at 100 eV (about the Planck intensity at 150 eV there), every 20 eV from
    100 to 1000 eV."""
    lines = ["# Example backlighter spectrum: 1.2e17 (100 eV / E)",
             "# photon energy (eV), intensity (erg/cm^2/s/ster/eV)"]
    for i in range(46):
        e = 100.0 + 20.0 * i
        lines.append("%.1f %.6e" % (e, 1.2e17 * 100.0 / e))
    return "\n".join(lines) + "\n"


def emitter_spectrum():
    """A 150 eV Planck spectrum per unit wavelength on 241 wavelengths from 5
    to 125 Angstrom (about 100 eV to 2.5 keV), in the emitter file's units
    (the reader multiplies by 4 x 6.242e11 and turns per Angstrom into per
    Hz)."""
    temperature = 150.0
    lines = ["# Example opaque-emitter spectrum: 150 eV Planckian per unit wavelength",
             "# wavelength (Angstrom), intensity per unit wavelength"]
    for i in range(241):
        wavelength = 5.0 + 0.5 * i
        energy = 12398.0 / wavelength
        # The reader's conversion undone: B_nu c / lambda^2 / (4 x 6.242e11).
        value = planck(energy, temperature) * 2.9978364e18 / wavelength ** 2 / (4.0 * 6.242e11)
        lines.append("%.1f %.8e" % (wavelength, value))
    return "\n".join(lines) + "\n"


def vovuro_flux():
    """Incident flux on the outer surface from a 120 eV Planckian hohlraum
    wall at 0.5 ns rising to 150 eV at 1.5 ns, in W/cm^2/eV."""
    energies = [10.0 * 1.2 ** i for i in range(30)]
    lines = ["Example Vovuro incident-flux file", "%-30s%10d" % ("Number of photon energies:", len(energies))]
    for time, temperature in ((0.5e-9, 120.0), (1.5e-9, 150.0)):
        lines += ["#  INCIDENT SPECTRUM: %28s%12.4E" % ("", time),
                  "  Incident flux on the boundary", "  example view factor run",
                  "  ------------------------------", "  photon energy      flux",
                  "  (eV)               (W/cm^2/eV)"]
        for e in energies:
            # The flux pi B of an isotropic Planck field, in W/cm^2/eV, as
            # the reader turns it back: F 6.2415e18 / (pi 2.418e14).
            lines.append("%.6e %.6e" % (e, planck(e, temperature) * 759637103640480.0 / 6.2415e18))
        lines.append("")
    return "\n".join(lines)


FILES = {
    "sphere_1d.cdl": sphere_mesh,
    "tenuous_sphere_1d.cdl": tenuous_sphere_mesh,
    "foil_1d.cdl": foil_mesh,
    "heated_1d.cdl": heating_mesh,
    "rz_layer.cdl": rz_layer_mesh,
    "xy_square.cdl": xy_mesh,
    "pie_wedge.cdl": wedge_mesh,
    "crystal_target.cdl": crystal_target_mesh,
    "carbon_hot_electrons.lsp": lsp_file,
    "carbon_hot_electrons.lsp2": lsp2_file,
    "be_filter.txt": lambda: filter_table("beryllium-like filter, K edge at 500 eV", 500.0, 40.0, 5e-3),
    "mylar_filter.txt": lambda: filter_table("carbon-like filter, K edge at 284 eV", 284.0, 400.0, 1e-3),
    "backlighter_falling.txt": backlighter_spectrum,
    "emitter_planck_150ev.txt": emitter_spectrum,
    "vovuro_hohlraum.txt": vovuro_flux,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.dirname(os.path.abspath(__file__)),
                        help="directory to write (default: beside this script)")
    out = parser.parse_args().out
    os.makedirs(out, exist_ok=True)
    for name, make in FILES.items():
        with open(os.path.join(out, name), "w", encoding="ascii", newline="\n") as stream:
            stream.write(make())


if __name__ == "__main__":
    main()
