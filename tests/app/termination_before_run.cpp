// Linked with the program's own main: the set-up application sent a
// termination request by itself before its run exists, at the moment
// DIDEVOD_TERMINATION_AT names:
//
//   application   as its application object is made, before the window
//   first events  when the window first handles events, as a batch run
//                 reads its workspace: before the checks and reads of the
//                 run's start
//
// DIDEVOD_TERMINATION_SIGNAL is INT for SIGINT (Ctrl-C), SIGTERM otherwise.

#include <QCoreApplication>
#include <QTimer>

#include <csignal>

namespace {

void RequestTermination()
{
    std::raise(qEnvironmentVariable("DIDEVOD_TERMINATION_SIGNAL") == QLatin1String("INT") ? SIGINT : SIGTERM);
}

void RequestTerminationAtTheChosenMoment()
{
    if (qEnvironmentVariable("DIDEVOD_TERMINATION_AT") == QLatin1String("application"))
        RequestTermination();
    else
        QTimer::singleShot(0, QCoreApplication::instance(), RequestTermination);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(RequestTerminationAtTheChosenMoment)
