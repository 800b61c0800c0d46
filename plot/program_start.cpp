#include "plot/program_start.h"

#include <QObject>
#include <QProcess>
#include <QStringList>

#include <csignal>
#include <set>

#include <unistd.h>

namespace {

// In the child, between its fork and its exec. SIGKILL and SIGSTOP cannot
// be changed, and the C library refuses the signals it keeps for itself:
// both keep their dispositions, which are the defaults anyway.
void ResetSignals()
{
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    for (int number = 1; number < NSIG; ++number)
        sigaction(number, &defaults, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

// The programs started on their own that still run. Qt kills a program when
// its QProcess is deleted: these are deleted only once their program has
// ended, and never at this program's end (the set is never destroyed).
std::set<QProcess*>& RunningOnTheirOwn()
{
    static auto* running = new std::set<QProcess*>;
    return *running;
}

}  // namespace

void StartWithDefaultSignals(QProcess& process, std::function<void()> inChild)
{
    process.setChildProcessModifier([inChild = std::move(inChild)] {
        ResetSignals();
        if (inChild)
            inChild();
    });
}

// Qt's detached start runs no modifier in the child (Qt 6.4): the program
// starts as a child of ours instead, which the event loop collects when it
// ends, and which outlives us as a detached one does.
bool StartProgramOnItsOwn(const QString& program, const QStringList& arguments)
{
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    StartWithDefaultSignals(*process, [] { setsid(); });
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    RunningOnTheirOwn().insert(process);
    QObject::connect(process, &QProcess::finished, process, [process] {
        RunningOnTheirOwn().erase(process);
        process->deleteLater();
    });
    return true;
}
