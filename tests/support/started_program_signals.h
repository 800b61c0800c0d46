#pragma once

// What signals a program that the programs start gets: a shell script that
// records its own blocked and ignored signals (the SigBlk and SigIgn lines
// of its /proc status), and a starter that holds signals as our programs
// may hold them when they start one (ignored, blocked), for the tests that
// none of them is handed on.

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>

#include <csignal>
#include <string>

namespace didevod::test {

// The record of a program that got every signal at its default action and
// none blocked.
inline constexpr const char* kSignalsAtDefaults = "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n";

// The script, made in `folder`: it writes its record to `record` whole,
// through a file beside it, once started.
inline QString WriteSignalRecordingProgram(const QString& folder, const QString& record)
{
    const QString script = folder + QStringLiteral("/record_signals.sh");
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QStringLiteral("#!/bin/sh\ngrep -E '^Sig(Blk|Ign):' /proc/$$/status > '%1.part'\nmv '%1.part' '%1'\n")
                   .arg(record)
                   .toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

// The record once written; empty when none came within 10 s.
inline std::string WaitForSignalRecord(const QString& record)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        QFile file(record);
        if (file.open(QIODevice::ReadOnly))
            return file.readAll().toStdString();
        QThread::msleep(20);
    }
    return {};
}

// While it lives, this process ignores SIGHUP and SIGPIPE (as SIGXFSZ is
// ignored from the start of every program of ours) and blocks SIGUSR1 and
// SIGTERM.
class SignalsNotToHandOn {
public:
    SignalsNotToHandOn()
    {
        hangUp_ = std::signal(SIGHUP, SIG_IGN);
        pipe_ = std::signal(SIGPIPE, SIG_IGN);
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGUSR1);
        sigaddset(&blocked, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &blocked, &mask_);
    }
    ~SignalsNotToHandOn()
    {
        pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
        std::signal(SIGPIPE, pipe_);
        std::signal(SIGHUP, hangUp_);
    }
    SignalsNotToHandOn(const SignalsNotToHandOn&) = delete;
    SignalsNotToHandOn& operator=(const SignalsNotToHandOn&) = delete;

private:
    void (*hangUp_)(int) = nullptr;
    void (*pipe_)(int) = nullptr;
    sigset_t mask_{};
};

}  // namespace didevod::test
