#pragma once

// The reads of the simulation file at the start of a run (the sector
// check's, the start's own): each looks at the abort request as it goes
// (abort_polled_reads, the request left pending for the start), so that a
// stop of the start ends it within a piece: Abort All, a termination
// request, the Cancel of its dialog, the application quitting. The start's
// writes to the run directory leave the window to its events as the reads do.

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace didevod::hydro {
class netcdf_openings_handover;
}

struct RunStartRead {
    int status = 0;        // what the read returned
    bool stopped = false;  // a stop ended it: what it read is incomplete
};

// Runs `read`, reads of `fileName` through the engine's queries. Without a
// GUI it runs on the calling thread, whose termination request raises the
// abort request at once. In a window it runs on a thread of its own while
// the window's events go on (busy_wait.h: after a moment a dialog over
// `parent` whose Cancel stops the read); a box the read shows is shown by
// the window's thread. When no thread can be started for the read, a
// warning says so and the start is stopped as the dialog's Cancel stops it.
// Within a RunStartOpenings the read takes over the openings of the file
// that the start's reads before it left, and leaves its own for the next one
// and the run; otherwise they are closed as it ends.
RunStartRead ReadForRunStart(const std::function<int()>& read, const QString& fileName, QWidget* parent);

// A read made as a start's, outside any start (a window's), its dialog
// captioned `title`: the openings it makes are its own, closed as it ends.
RunStartRead ReadAsRunStartReads(const std::function<int()>& read, const QString& fileName, QWidget* parent,
                                 const QString& title);

// While one lives (through a run's start, on the thread that starts runs),
// the start's reads of its hydro file leave their openings
// (engine/hydro/netcdf_openings.h) in it for the run's thread to keep: a
// netCDF-4 file read at the start and unchanged since is opened once for
// the start and its run. What no run took is closed with it.
class RunStartOpenings {
public:
    RunStartOpenings();
    ~RunStartOpenings();
    RunStartOpenings(const RunStartOpenings&) = delete;
    RunStartOpenings& operator=(const RunStartOpenings&) = delete;

private:
    std::unique_ptr<didevod::hydro::netcdf_openings_handover> openings_;
    didevod::hydro::netcdf_openings_handover* outer_;
};

// Hands the openings of the start in progress on to `run`, the handover of
// the run's thread, before that thread starts; none outside a start.
void HandOnRunStartOpenings(didevod::hydro::netcdf_openings_handover& run);

// Runs `write`, the start's writes to the run directory of `runName` (its
// preparation and the workspace copy, whose sync to the disk may last long
// on a busy one), and returns its status. Without a GUI it runs on the
// calling thread. In a window it runs on a thread of its own as a read does
// (a box it shows, such as the question whether to overwrite the run, is
// shown by the window's thread); the dialog's Cancel, which cannot cut a
// write short, stops the start once the write has ended. When no thread can
// be started for it, a warning says so, the start is stopped and 1 returned.
int WriteForRunStart(const std::function<int()>& write, const QString& runName, QWidget* parent);

// True while a run's start reads on a thread other than the caller's: the
// engine's readers are that read's then.
bool RunStartReadsElsewhere();
