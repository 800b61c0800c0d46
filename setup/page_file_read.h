#pragma once

#include <functional>

class MainWindowServices;
class SetupPage;

// ShowPage of a page that needs the simulation file: reads the file first
// (once per file name: the main window's file-read mark), then runs `load`
// (working copy and widgets from the current parameter set) and shows the
// page. Returns 0, or the read's non-zero code when the file could not be
// read or a run holds the readers; the page then loads nothing and stays
// hidden.
//
// A successful first read refreshes the host, which may enter this page's
// ShowPage once more from inside the read (`load` must give the same
// widgets when run twice) or move on to another page; in that case this
// page loads nothing, stays hidden and returns 0.
int ShowPageAfterFileRead(MainWindowServices& mainWindow, SetupPage& page, const std::function<void()>& load);
