#include "app/netcdf_check_process.h"

#include <QElapsedTimer>
#include <QProcess>

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr int kPollMs = 50;

// Ends the child and collects it, so that nothing is left behind.
void KillAndCollect(QProcess& child)
{
    child.kill();
    child.waitForFinished(-1);
}

}  // namespace

CheckProcessEnd RunCheckProcess(const QString& program, const QStringList& arguments, qint64 timeLimitMs,
                                const std::function<bool()>& cancelled)
{
    QProcess child;
    child.setProgram(program);
    child.setArguments(arguments);
    child.setStandardInputFile(QProcess::nullDevice());
    child.setStandardOutputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    const pid_t parent = getpid();
    child.setChildProcessModifier([parent] {
        // Killed when the starting thread ends; a parent already gone before
        // the signal was armed is seen through the new parent.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
    });
    child.start();
    if (!child.waitForStarted())
        return {CheckProcessEnd::Kind::not_started, 0, child.errorString()};
    QElapsedTimer clock;
    clock.start();
    while (!child.waitForFinished(kPollMs) && child.state() != QProcess::NotRunning) {
        if (cancelled()) {
            KillAndCollect(child);
            return {CheckProcessEnd::Kind::cancelled, 0, {}};
        }
        if (clock.elapsed() >= timeLimitMs) {
            KillAndCollect(child);
            return {CheckProcessEnd::Kind::timed_out, 0, {}};
        }
    }
    if (child.exitStatus() != QProcess::NormalExit)
        return {CheckProcessEnd::Kind::crashed, 0, {}};
    return {CheckProcessEnd::Kind::exited, child.exitCode(), {}};
}
