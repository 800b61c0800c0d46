#pragma once

// A read of the hydro file that the set-up window asks for outside a run's
// start: for a page, a dialog or a display window that needs the file.
// It is the start's read (run_start_read.h): off the window's thread, whose
// events go on, looking at the abort request as it goes, with a dialog
// "Reading the hydro file" whose Cancel stops it; the program ending
// meanwhile stops it too. Unlike a start's, the read is its own: an abort
// request left from before (an Abort All pressed while no run was active)
// neither stops it nor is lost, and the request that stopped it ends with
// it, so that the next run does not see it.
//
// One such read at a time: one asked for while another runs (from the
// events that go on meanwhile) is not started and returns as stopped.
// `parent`, the window that asks and that the dialog shows over, no longer
// wants what is read once the program hides it (its close): that stops the
// read as the Cancel does, and the read returns as stopped whatever it read.
// A display window destroyed meanwhile stops its read through its draw
// (SelectionDraws), which then leaves the window alone.

#include "app/run_start_read.h"

RunStartRead ReadHydroFileForWindow(const std::function<int()>& read, const QString& fileName, QWidget* parent);

// True while such a read runs off the window's thread: the engine's readers
// are that read's. The window's thread's to ask.
bool WindowReadsHydroFile();
