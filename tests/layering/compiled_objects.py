"""The object files the compiler made of the product folders, for the checks
that read what the compiler made rather than how the sources spell it.

The build writes the list of the product's objects (tests/layering/
CMakeLists.txt); each object is named by the source it was made from, as
the sources' folder names it: plot/started_thread.cpp, and
plot/didevod_plot_autogen/mocs_compilation.cpp for the meta-object code of a
library's classes. A probe object (tests/layering/probes) may pose as one of
a product folder, to be checked as that folder's are.
"""

import os
import subprocess
import sys
from dataclasses import dataclass


@dataclass(frozen=True)
class CompiledObject:
    path: str  # the object file, as the build names it
    name: str  # the source it was made from: folder/file.cpp


def object_source_name(path, build_dir):
    """folder/file.cpp for build/<folder>/CMakeFiles/<target>.dir/file.cpp.o."""
    relative = os.path.relpath(path, build_dir)
    folder, _, inside = relative.partition("/CMakeFiles/")
    source = inside.split("/", 1)[1]
    return f"{folder}/{source[: -len('.o')]}"


def read_objects(list_file, build_dir, posing_as=None):
    """The objects of the list the build wrote; with `posing_as`, each named
    as if its source lay in that product folder."""
    with open(list_file, encoding="utf-8") as listed:
        paths = [os.path.normpath(line.strip()) for line in listed if line.strip()]
    objects = []
    for path in paths:
        name = object_source_name(path, build_dir)
        if posing_as:
            name = f"{posing_as}/{os.path.basename(name)}"
        objects.append(CompiledObject(path, name))
    missing = [obj.path for obj in objects if not os.path.exists(obj.path)]
    if missing:
        sys.exit(f"{len(missing)} object file(s) not built yet, such as {missing[0]}: build first")
    return objects


def add_object_arguments(parser, *, layering=False):
    """The command line's list of objects and build folder; with `layering`,
    the source folder and table the include check reads too."""
    parser.add_argument("--objects", required=True, help="the list of object files the build wrote")
    parser.add_argument("--build-dir", required=True)
    if layering:
        parser.add_argument("--source-dir", required=True)
        parser.add_argument("--table", required=True)
        parser.add_argument("--ninja", default="ninja")


def run_tool(command):
    """The tool's standard output; ends the check with its error when it fails."""
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"{command[0]} failed ({result.returncode}): {result.stderr.strip()}")
    return result.stdout
