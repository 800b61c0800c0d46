// A program started by Qt's process start, which keeps every signal this
// program ignores ignored in it.
#include <QProcess>

void ProbeProgramStarted(QProcess& process)
{
    process.start(QStringLiteral("tool"), {});
}
