#!/usr/bin/env python3
"""Writes the expected text dumps of the 3 x 2 grid of grid_3x2.txt
(node values x + 2y, data set name "g"): the ASCII table and the
comma-separated list go column by column, the Tecplot zone row by row."""
import os

here = os.path.dirname(os.path.abspath(__file__))
nodes = {(i, j): i + 2 * j for i in range(3) for j in range(2)}
aligned = lambda v: '%16.6e' % v
plain = lambda v: '%.6e' % v

with open(os.path.join(here, 'grid_3x2_table.txt'), 'w') as out:
    out.write('# g\n#   x    y    z\n')
    for i in range(3):
        for j in range(2):
            out.write(aligned(i) + aligned(j) + aligned(nodes[(i, j)]) + '\n')
with open(os.path.join(here, 'grid_3x2_tecplot.dat'), 'w') as out:
    out.write('variables = "x", "y", "z",\nzone, f=point, i=3, j=2, t="g"\n')
    for j in range(2):
        for i in range(3):
            out.write(aligned(i) + aligned(j) + aligned(nodes[(i, j)]) + '\n')
with open(os.path.join(here, 'grid_3x2.csv'), 'w') as out:
    out.write('g\nx, y, z\n')
    for i in range(3):
        for j in range(2):
            out.write(plain(i) + ',' + plain(j) + ',' + plain(nodes[(i, j)]) + '\n')
