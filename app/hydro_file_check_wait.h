#pragma once

#include "engine/hydro/netcdf_file_check.h"

#include <QString>

#include <vector>

class QWidget;

// HydroFileRefusal with the check run on another thread while this thread's
// events go on. In a window a busy dialog over `parent` shows, after a short
// moment, with a Cancel button (a cancelled check refuses the file for this
// read only); until it shows no window takes user input, then only the
// dialog does, and a modal window opened meanwhile (a question a close of
// the window asks) takes it too. A close of the window by its window
// manager still reaches it.
// In batch mode no dialog shows and the event loop still answers a
// termination request. When the application quits meanwhile, the check is
// cancelled and this returns at once. When no thread can be started for the
// check, the file is refused with "Unable to start the hydro file check
// thread." (started_thread.h). `cancelledByUser`, when given, tells whether
// the user's Cancel of the dialog ended the check: the file is refused for
// this read all the same, and the refusal tells the user nothing new.
// `whereHeld` as for HydroFileRefusal.
QString HydroFileRefusalWhileWaiting(const QString& path, QWidget* parent, bool* cancelledByUser = nullptr,
                                     const std::vector<didevod::hydro::netcdf_field_read>& whereHeld = {});
