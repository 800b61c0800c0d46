#!/usr/bin/env python3
"""Checks the layering of the product folders (allowed_includes.txt) on the
headers the compiler read for each product object, as Ninja keeps them from
the compiler's dependency lists: an include in angle brackets, a path
through "..", a macro or a header that includes another all name the file
read, whatever the spelling.

Run as
  check_compiled_includes.py --objects LIST --build-dir DIR --source-dir DIR
                             --table allowed_includes.txt [--ninja NINJA]
after a build with Ninja; prints every header a folder may not use and fails
when there is one.

The lists hold every header read, the ones the headers include too. So an
object may read what the folders it may use may use in turn (app reads the
engine's headers that display's do): the table is taken with the folders
each folder may use, and theirs, and so on. A folder's own header is
checked as part of the objects that read it: one that only another folder's
objects read may include what that folder may, which no object of its own
shows.
"""

import argparse
import os
import re
import sys

from compiled_objects import add_object_arguments, read_objects, run_tool


def read_table(table_file):
    """{folder: [folders and single headers it may use]}, in the table's order."""
    table = {}
    with open(table_file, encoding="utf-8") as rows:
        for row in rows:
            match = re.match(r"^([a-z0-9_/]+):(.*)$", row)
            if match:
                table[match.group(1)] = match.group(2).split()
    return table


def reachable(table):
    """{folder: every folder and header it may read}: its own, what it may
    use, and what those folders may read in turn."""
    closed = {}

    def close(folder):
        if folder not in closed:
            closed[folder] = {folder}
            for used in table[folder]:
                closed[folder] |= close(used) if used in table else {used}
        return closed[folder]

    for folder in table:
        close(folder)
    return closed


def folder_of(path, folders):
    """The table folder that holds a path: the longest that prefixes it."""
    holders = [folder for folder in folders if path.startswith(folder + "/")]
    return max(holders, key=len, default=None)


def headers_read(objects, build_dir, ninja):
    """{object path as the build names it: [files read, as absolute paths]}
    from Ninja's dependency log."""
    targets = [os.path.relpath(o.path, build_dir) for o in objects]
    output = run_tool([ninja, "-C", build_dir, "-t", "deps", *targets])
    read = {}
    current = None
    for line in output.splitlines():
        if line and not line[0].isspace():
            current, _, state = line.partition(": #deps")
            if "(VALID)" not in state:
                sys.exit(f"{current}: no valid dependency list ({state.strip()}): build first")
            read[current] = []
        elif line.strip():
            read[current].append(os.path.realpath(os.path.join(build_dir, line.strip())))
    return read


def violations(objects, table, build_dir, source_dir, ninja):
    """{object name: [(header, its folder)]} of headers an object's folder may not read."""
    allowed = reachable(table)
    source_dir = os.path.realpath(source_dir)
    generated = os.path.realpath(build_dir)
    read = headers_read(objects, build_dir, ninja)
    found = {}
    for obj in objects:
        owner = folder_of(obj.name, table)
        if owner is None:
            sys.exit(f"{obj.name}: its folder has no row in the table")
        for header in read[os.path.relpath(obj.path, build_dir)]:
            if not header.startswith(source_dir + "/") or header.startswith(generated + "/"):
                continue  # the system's and Qt's headers, and those the build generates
            relative = os.path.relpath(header, source_dir)
            target = folder_of(relative, table)
            if target is None or target in allowed[owner] or relative in allowed[owner]:
                continue
            found.setdefault(obj.name, []).append((relative, target))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    add_object_arguments(parser, layering=True)
    arguments = parser.parse_args()
    objects = read_objects(arguments.objects, arguments.build_dir)
    table = read_table(arguments.table)
    found = violations(objects, table, arguments.build_dir, arguments.source_dir, arguments.ninja)
    for name, headers in sorted(found.items()):
        for header, target in headers:
            print(f"{name}: {folder_of(name, table)} may not read {header} ({target})")
    if found:
        sys.exit(f"{len(found)} object(s) break the layering of {arguments.table}")
    print(f"The {len(objects)} product objects read only what {arguments.table} allows their folders.")


if __name__ == "__main__":
    main()
