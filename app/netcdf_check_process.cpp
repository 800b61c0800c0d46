#include "app/netcdf_check_process.h"

#include "plot/program_start.h"

#include <QElapsedTimer>
#include <QProcess>

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr int kPollMs = 50;

// How the child ended, once it has.
CheckProcessEnd EndOf(QProcess& child)
{
    if (child.exitStatus() != QProcess::NormalExit)  // Qt gives the signal's number as the exit code
        return {CheckProcessEnd::Kind::signalled, 0, child.exitCode(), {}, child.readAllStandardOutput()};
    return {CheckProcessEnd::Kind::exited, child.exitCode(), 0, {}, child.readAllStandardOutput()};
}

// Ends the child and collects it, so that nothing is left behind. A child
// that another signal had already ended (Ctrl-C reaches the whole process
// group at once) keeps that end: the kernel keeps the first fatal signal a
// process receives.
CheckProcessEnd KillAndCollect(QProcess& child, CheckProcessEnd::Kind kind)
{
    child.kill();
    child.waitForFinished(-1);
    const CheckProcessEnd end = EndOf(child);
    if (end.kind == CheckProcessEnd::Kind::signalled && end.signal != SIGKILL)
        return end;
    return {kind, 0, 0, {}, {}};
}

}  // namespace

CheckProcessEnd RunCheckProcess(const QString& program, const QStringList& arguments, qint64 timeLimitMs,
                                const std::function<bool()>& cancelled)
{
    QProcess child;
    child.setProgram(program);
    child.setArguments(arguments);
    child.setStandardInputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    const pid_t parent = getpid();
    StartWithDefaultSignals(child, [parent] {
        // Killed when the starting thread ends; a parent already gone before
        // the signal was armed is seen through the new parent.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
    });
    child.start();
    if (!child.waitForStarted())
        return {CheckProcessEnd::Kind::not_started, 0, 0, child.errorString(), {}};
    QElapsedTimer clock;
    clock.start();
    while (!child.waitForFinished(kPollMs) && child.state() != QProcess::NotRunning) {
        if (cancelled())
            return KillAndCollect(child, CheckProcessEnd::Kind::cancelled);
        if (clock.elapsed() >= timeLimitMs)
            return KillAndCollect(child, CheckProcessEnd::Kind::timed_out);
    }
    return EndOf(child);
}
