#include "app/netcdf_check_process.h"

#include "plot/program_start.h"

#include <QProcess>

#include <csignal>
#include <ctime>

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

// The processor time the child has used, in ms; 0 when the system cannot
// tell (the child has just ended).
qint64 ProcessorMs(pid_t child)
{
    clockid_t clock{};
    timespec used{};
    if (clock_getcpuclockid(child, &clock) != 0 || clock_gettime(clock, &used) != 0)
        return 0;
    return static_cast<qint64>(used.tv_sec) * 1000 + used.tv_nsec / 1000000;
}

// How much processor time the child has used since it last told of
// progress.
class ProgressWatch {
public:
    explicit ProgressWatch(pid_t child) : child_(child), progressAtMs_(ProcessorMs(child)) {}

    qint64 SinceProgressMs(QProcess& process)
    {
        const qint64 usedMs = ProcessorMs(child_);
        if (!process.readAllStandardError().isEmpty())
            progressAtMs_ = usedMs;
        return usedMs - progressAtMs_;
    }

private:
    pid_t child_;
    qint64 progressAtMs_;
};

}  // namespace

CheckProcessEnd RunCheckProcess(const QString& program, const QStringList& arguments, qint64 stallLimitMs,
                                const std::function<bool()>& cancelled)
{
    QProcess child;
    child.setProgram(program);
    child.setArguments(arguments);
    child.setStandardInputFile(QProcess::nullDevice());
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
    ProgressWatch progress(static_cast<pid_t>(child.processId()));
    while (!child.waitForFinished(kPollMs) && child.state() != QProcess::NotRunning) {
        if (cancelled())
            return KillAndCollect(child, CheckProcessEnd::Kind::cancelled);
        if (progress.SinceProgressMs(child) >= stallLimitMs)
            return KillAndCollect(child, CheckProcessEnd::Kind::stalled);
    }
    return EndOf(child);
}
