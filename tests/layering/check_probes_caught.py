#!/usr/bin/env python3
"""Runs every check of check_object_symbols.py and check_compiled_includes.py
on the probe objects (tests/layering/probes), each posing as an object of
plot/, and fails unless each check reports exactly the probes listed for it
below: every way around a rule is caught, and the lines each rule must let
pass are let pass.

Run as
  check_probes_caught.py --objects LIST --build-dir DIR --source-dir DIR
                         --table allowed_includes.txt [--nm NM] [--readelf READELF]
                         [--ninja NINJA]
"""

import argparse
import os
import sys

import check_compiled_includes
import check_object_symbols
from compiled_objects import add_object_arguments, read_objects

# The checks that must report each probe; none for a probe that must pass.
EXPECTED = {
    "thread_in_place.cpp": {"thread_starts"},
    "thread_emplaced.cpp": {"thread_starts"},
    "thread_after_a_string_with_slashes.cpp": {"thread_starts"},
    "thread_in_a_block_comment.cpp": set(),
    "pool_started.cpp": {"thread_starts", "qt_pool"},
    "qfile_write_truncate.cpp": {"file_writes"},
    "qfile_iodevicebase_write_only.cpp": {"file_writes"},
    "qfile_made_by_new.cpp": {"file_writes"},
    "qfile_made_unique.cpp": {"file_writes"},
    "fopen_mode_variable.cpp": {"file_writes"},
    "open_flags_on_next_line.cpp": {"file_writes"},
    "image_saved.cpp": {"file_writes"},
    "file_copied.cpp": {"file_writes"},
    "program_started.cpp": {"program_starts"},
    "netcdf_called.cpp": {"netcdf_calls"},
    "frame_size.cpp": {"window_frames"},
    "frame_geometry.cpp": {"window_frames"},
    "frame_of_the_platform_window.cpp": set(),
    "dialog_executed.cpp": {"dialog_runs"},
    "question_asked.cpp": {"dialog_runs"},
    "folder_chosen_directly.cpp": {"dialog_runs"},
    "menu_executed.cpp": {"dialog_runs"},
    "menu_popped_up.cpp": {"dialog_runs"},
    "drag_executed.cpp": {"dialog_runs"},
    "dialogs_through_the_entry.cpp": set(),
    "include_in_angle_brackets.cpp": {"layering"},
    "include_through_parent_folder.cpp": {"layering"},
    "include_through_own_folder.cpp": {"layering"},
    "include_allowed.cpp": set(),
}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    add_object_arguments(parser, layering=True)
    parser.add_argument("--nm", default="nm")
    parser.add_argument("--readelf", default="readelf")
    arguments = parser.parse_args()
    probes = read_objects(arguments.objects, arguments.build_dir, posing_as="plot")
    unlisted = {os.path.basename(p.name) for p in probes} ^ set(EXPECTED)
    if unlisted:
        sys.exit(f"probes built but not listed here, or listed but not built: {sorted(unlisted)}")

    undefined = check_object_symbols.undefined_symbols(probes, arguments.nm)
    reported = {rule: check_object_symbols.violations(
                    check, probes, check_object_symbols.referred_symbols(check, probes, undefined, arguments.readelf))
                for rule, check in check_object_symbols.RULES.items()}
    reported["layering"] = check_compiled_includes.violations(
        probes, check_compiled_includes.read_table(arguments.table), arguments.build_dir, arguments.source_dir,
        arguments.ninja)

    wrong = 0
    for rule, found in sorted(reported.items()):
        caught = {os.path.basename(name) for name in found}
        expected = {probe for probe, rules in EXPECTED.items() if rule in rules}
        for probe in sorted(expected - caught):
            print(f"{rule}: does not catch probes/{probe}")
        for probe in sorted(caught - expected):
            print(f"{rule}: reports probes/{probe}, which it must let pass: {found['plot/' + probe]}")
        wrong += len(expected ^ caught)
        print(f"{rule}: catches {len(caught & expected)} of {len(expected)} probes made for it")
    if wrong:
        sys.exit(f"{wrong} probe(s) reported wrongly")


if __name__ == "__main__":
    main()
