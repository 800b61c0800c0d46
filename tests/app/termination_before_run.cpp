// Linked with the program's own main: the set-up application sent a
// termination request by itself before its run exists, at the moment
// DIDEVOD_TERMINATION_AT names:
//
//   application   as its application object is made, before the window
//   first events  when the window first handles events, as a batch run
//                 reads its workspace: before the checks and reads of the
//                 run's start
//   start held    as at first events, and the window's thread then held
//                 for ever: nothing of the program can end its start
//
// DIDEVOD_TERMINATION_SIGNAL is INT for SIGINT (Ctrl-C), SIGTERM otherwise.
// It prints "requesting_termination" as it sends the request, for the stop
// benchmark (tests/app/sigterm_to_exit_bench.py), which times the end from
// there.

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>

#include <unistd.h>

namespace {

void RequestTermination()
{
    std::puts("requesting_termination");
    std::fflush(stdout);
    std::raise(qEnvironmentVariable("DIDEVOD_TERMINATION_SIGNAL") == QLatin1String("INT") ? SIGINT : SIGTERM);
}

// A signal's handler runs and returns to the wait.
[[noreturn]] void RequestTerminationAndHold()
{
    RequestTermination();
    for (;;)
        pause();
}

void RequestTerminationAtTheChosenMoment()
{
    const QString at = qEnvironmentVariable("DIDEVOD_TERMINATION_AT");
    if (at == QLatin1String("application"))
        RequestTermination();
    else if (at == QLatin1String("start held"))
        QTimer::singleShot(0, QCoreApplication::instance(), RequestTerminationAndHold);
    else
        QTimer::singleShot(0, QCoreApplication::instance(), RequestTermination);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(RequestTerminationAtTheChosenMoment)
