#include "plot/toolkit_bus_thread.h"

#include "plot/started_thread.h"
#include "plot/thread_handover.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <cstdio>

namespace {

// In the thread-sanitizer build: the bus thread runs Qt's code only (no code
// of ours uses Qt's D-Bus module but this start), and hands its work to the
// window's thread under locks of Qt and GLib, which the sanitizer cannot see
// (neither is built with it). The thread's work until now is handed over to
// this thread, and from then on its memory accesses are not looked at;
// every other thread's stay looked at. A connection to no bus, whose
// interface object Qt makes on its bus thread, reaches that thread; Qt's
// round trip there to make it is not looked at on this thread either.
void LeaveBusThreadUnseen()
{
#if defined(__SANITIZE_THREAD__)
    const QString name = QStringLiteral("didevod-bus-thread-unseen");
    QObject* onBusThread = nullptr;
    {
        const ThreadAccessesUnseen unseen;
        onBusThread = QDBusConnection::connectToBus(QStringLiteral("no bus address"), name).interface();
    }
    if (onBusThread != nullptr)
        CallHandedOverAndWait(onBusThread, [] { thread_local const ThreadAccessesUnseen unseen; });
    QDBusConnection::disconnectFromBus(name);
#endif
}

}  // namespace

bool KeepToolkitBusThread()
{
    if (!SystemGivesAThread())
        return false;
    const long before = ThreadsOfTheProcess();
    // Makes Qt's connection manager, which starts its thread, and asks for
    // no bus: a name never connected has nothing to disconnect.
    QDBusConnection::disconnectFromBus(QStringLiteral("didevod-no-connection"));
    if (ThreadsOfTheProcess() <= before)
        return false;
    LeaveBusThreadUnseen();
    return true;
}

bool PrepareToolkitBus()
{
    if (KeepToolkitBusThread())
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(ThreadNotStartedText(QStringLiteral("D-Bus"))));
    return false;
}
